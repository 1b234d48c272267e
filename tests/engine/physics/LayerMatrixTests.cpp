/*
 * Checks a standalone LayerMatrix: ignoring a pair works in either argument order and can be
 * undone, and layers outside the valid range leave the in-range rows as they were.
 */
#include "engine/physics/LayerMatrix.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(LayerMatrixTests, IgnoreIsSymmetricAndReversible) {
    LayerMatrix m;
    EXPECT_TRUE(m.Collides(11, 23));
    m.SetIgnore(11, 23, true);
    EXPECT_FALSE(m.Collides(11, 23));
    EXPECT_FALSE(m.Collides(23, 11));
    EXPECT_TRUE(m.Collides(11, 11));
    EXPECT_FALSE(m.AnyCollide(1u << 11, 1u << 23));
    // Layer 0 still collides with 23, and one colliding pair is enough.
    EXPECT_TRUE(m.AnyCollide(1u << 11 | 1u << 0, 1u << 23));
    m.SetIgnore(23, 11, false);
    EXPECT_TRUE(m.Collides(11, 23));
}

TEST(LayerMatrixTests, OutOfRangeLayersNeverCollideAndChangeNothing) {
    LayerMatrix m;
    m.SetIgnore(-1, 3, true);
    m.SetIgnore(3, 32, true);
    EXPECT_TRUE(m.Collides(3, 3));
    EXPECT_FALSE(m.Collides(32, 3));
    EXPECT_EQ(m.Mask(40), 0u);
    EXPECT_EQ(m.Mask(3), 0xFFFFFFFFu);
}

} // namespace
} // namespace engine
