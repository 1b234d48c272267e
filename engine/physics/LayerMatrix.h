#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace engine {

// Which of the 32 layers collide with which: symmetric, everything collides by default.
class LayerMatrix {
public:
    static constexpr int kLayerCount = 32;

    LayerMatrix() { mCollides.fill(0xFFFFFFFFu); }

    // Out-of-range layers are ignored.
    void SetIgnore(int a, int b, bool ignore);
    bool Collides(int a, int b) const {
        return IsLayer(a) && IsLayer(b) && (mCollides[static_cast<std::size_t>(a)] >> b & 1u) != 0;
    }
    // The layers layer collides with, one bit each.
    uint32_t Mask(int layer) const { return IsLayer(layer) ? mCollides[static_cast<std::size_t>(layer)] : 0u; }
    // True when some layer of set a collides with some layer of set b (bit sets of layers).
    bool AnyCollide(uint32_t a, uint32_t b) const;

    static bool IsLayer(int layer) { return layer >= 0 && layer < kLayerCount; }

private:
    std::array<uint32_t, kLayerCount> mCollides{};
};

} // namespace engine
