#pragma once

#include <array>
#include <initializer_list>

#include <glm/vec4.hpp>

namespace engine {

// Colour over a 0..1 parameter from up to kMaxKeys keys, linear between keys and held beyond the
// first and last. Fixed storage, so evaluating and copying never allocate.
class ColorGradient {
public:
    static constexpr int kMaxKeys = 8;
    struct Key {
        float Time = 0.0f;
        glm::vec4 Color{1.0f};
    };

    ColorGradient() = default;
    explicit ColorGradient(const glm::vec4& constant);
    // Keys beyond kMaxKeys are dropped; keys are sorted by time.
    ColorGradient(std::initializer_list<Key> keys);

    glm::vec4 Evaluate(float t) const;
    int KeyCount() const { return mCount; }

private:
    std::array<Key, kMaxKeys> mKeys{};
    int mCount = 0;
};

} // namespace engine
