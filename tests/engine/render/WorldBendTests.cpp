#include "engine/render/WorldBend.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(WorldBendTests, OffsetMatchesTheCurveFollowersOfTheGame) {
    // Strengths 0.18 and 0.18 reach the shaders as 0.0018; 10 m ahead moves 0.0576 left and down.
    const WorldBend bend{0.0018f, 0.0018f, kDefaultCurveScale};
    const glm::vec2 ahead = BendOffset(10.0f, bend);
    EXPECT_NEAR(ahead.x, -0.0576f, 1e-6f);
    EXPECT_NEAR(ahead.y, -0.0576f, 1e-6f);
    // Squared distance: behind the camera bends the same way, and there is no offset at the camera.
    EXPECT_EQ(BendOffset(-10.0f, bend), ahead);
    EXPECT_EQ(BendOffset(0.0f, bend), glm::vec2(0.0f));
    const glm::vec3 bent = BendPoint({1.0f, 2.0f, 15.0f}, {0.0f, 0.0f, 5.0f}, bend);
    EXPECT_NEAR(bent.x, 1.0f - 0.0576f, 1e-6f);
    EXPECT_NEAR(bent.y, 2.0f - 0.0576f, 1e-6f);
    EXPECT_EQ(bent.z, 15.0f);
}

TEST(WorldBendTests, BentBoundsHoldEveryBentPointOfTheBox) {
    const glm::vec3 camera{0.0f, 1.0f, 5.0f};
    const WorldBend bends[] = {{0.01f, 0.02f, 0.32f}, {-0.01f, -0.005f, 0.32f}, {0.0f, 0.0f, 0.32f}};
    // One box straddles the camera's z, one is entirely ahead.
    const Aabb boxes[] = {Aabb{{-1, 0, -3}, {2, 1, 12}}, Aabb{{-1, 0, 40}, {1, 3, 80}}};
    for (const WorldBend& bend : bends) {
        for (const Aabb& box : boxes) {
            const Aabb grown = BendBounds(box, camera, bend);
            for (int i = 0; i <= 20; ++i) {
                const float z = box.Min.z + (box.Max.z - box.Min.z) * static_cast<float>(i) / 20.0f;
                for (const glm::vec3 corner : {glm::vec3(box.Min.x, box.Min.y, z), glm::vec3(box.Max.x, box.Max.y, z)}) {
                    const glm::vec3 p = BendPoint(corner, camera, bend);
                    EXPECT_TRUE(grown.Contains(p + glm::vec3(0, 0, 0)))
                        << "bend " << bend.StrengthX << " point " << p.x << "," << p.y << "," << p.z;
                }
            }
        }
    }
}

} // namespace
} // namespace engine
