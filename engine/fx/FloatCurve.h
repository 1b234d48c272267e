#pragma once

#include <array>
#include <initializer_list>

namespace engine {

// A float over a 0..1 parameter from up to kMaxKeys (time, value) keys, linear between keys and held
// beyond the ends; no keys means 1 (a neutral multiplier). Fixed storage.
class FloatCurve {
public:
    static constexpr int kMaxKeys = 8;
    struct Key {
        float Time = 0.0f;
        float Value = 1.0f;
    };

    FloatCurve() = default;
    FloatCurve(std::initializer_list<Key> keys);

    float Evaluate(float t) const;

private:
    std::array<Key, kMaxKeys> mKeys{};
    int mCount = 0;
};

} // namespace engine
