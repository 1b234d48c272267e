/*
 * Stores each layer's partners as one 32-bit row and writes both rows of a pair, so either side
 * gives the same answer.
 */
#include "engine/physics/LayerMatrix.h"

namespace engine {

void LayerMatrix::SetIgnore(int a, int b, bool ignore) {
    if (!IsLayer(a) || !IsLayer(b)) return;
    const uint32_t bitA = 1u << a;
    const uint32_t bitB = 1u << b;
    if (ignore) {
        mCollides[static_cast<std::size_t>(a)] &= ~bitB;
        mCollides[static_cast<std::size_t>(b)] &= ~bitA;
    } else {
        mCollides[static_cast<std::size_t>(a)] |= bitB;
        mCollides[static_cast<std::size_t>(b)] |= bitA;
    }
}

// Each shift brings a's next layer to bit 0; the loop ends once no layers are left.
bool LayerMatrix::AnyCollide(uint32_t a, uint32_t b) const {
    for (int layer = 0; layer < kLayerCount && a != 0; ++layer, a >>= 1) {
        if ((a & 1u) != 0 && (mCollides[static_cast<std::size_t>(layer)] & b) != 0) return true;
    }
    return false;
}

} // namespace engine
