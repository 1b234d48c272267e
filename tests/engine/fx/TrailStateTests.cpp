#include "engine/fx/TrailState.h"

#include <gtest/gtest.h>

#include "engine/fx/ParticleDraw.h"

namespace engine {
namespace {

TrailSettings Settings() {
    TrailSettings settings;
    settings.Lifetime = 1.0f;
    settings.MinVertexDistance = 0.5f;
    settings.StartWidth = 2.0f;
    settings.EndWidth = 0.0f;
    settings.MaxPoints = 8;
    return settings;
}

TEST(TrailStateTests, PointsAreLaidByDistanceAndAgeOut) {
    TrailState trail(Settings());
    // Moving 0.25 m per 0.1 s: a point every other step.
    for (int i = 0; i < 8; ++i) {
        trail.Update(0.1f, {0.0f, 0.0f, 0.25f * static_cast<float>(i)});
    }
    ASSERT_EQ(trail.Points().size(), 4u);
    EXPECT_EQ(trail.Points()[1].Position.z, 0.5f);
    EXPECT_NEAR(trail.Age(trail.Points()[0]), 0.7f, 1e-5f);
    EXPECT_NEAR(trail.Age(trail.Points()[3]), 0.1f, 1e-5f);

    // Standing still: nothing new, and the oldest points pass their lifetime.
    trail.Update(0.35f, {0.0f, 0.0f, 1.75f});
    EXPECT_EQ(trail.Points().size(), 3u);
    trail.Update(1.0f, {0.0f, 0.0f, 1.75f});
    EXPECT_EQ(trail.Points().size(), 1u) << "only the point laid at this update's head remains";
}

TEST(TrailStateTests, StoppingEmissionDropsTheHeadAndLetsPointsExpire) {
    TrailState trail(Settings());
    for (int i = 0; i < 4; ++i) {
        trail.Update(0.1f, {static_cast<float>(i), 0.0f, 0.0f});
    }
    trail.SetEmitting(false);
    trail.Update(0.1f, {10.0f, 0.0f, 0.0f});
    EXPECT_FALSE(trail.HasHead());
    EXPECT_EQ(trail.Points().back().Position.x, 3.0f);
    trail.Update(1.0f, {10.0f, 0.0f, 0.0f});
    EXPECT_TRUE(trail.Points().empty());
}

TEST(TrailStateTests, CapacityDropsTheOldestPoint) {
    TrailState trail(Settings());
    for (int i = 0; i < 20; ++i) {
        trail.Update(0.01f, {static_cast<float>(i), 0.0f, 0.0f});
    }
    ASSERT_EQ(trail.Points().size(), 8u);
    EXPECT_EQ(trail.Points().front().Position.x, 12.0f);
}

TEST(TrailStateTests, RibbonNarrowsAndFadesWithAge) {
    TrailState trail(Settings());
    trail.Update(0.0f, {0, 0, 0});
    trail.Update(0.5f, {0, 0, 1});
    trail.Update(0.25f, {0, 0, 1.2f}); // head only: closer than the minimum distance
    MeshData mesh;
    // Seen from above, so the ribbon spreads along x.
    BuildTrailMesh(trail, {0, 10, 0.5f}, mesh);
    ASSERT_TRUE(mesh.IsValid());
    ASSERT_EQ(mesh.Positions.size(), 6u);
    EXPECT_EQ(mesh.Indices.size(), 12u);
    // Oldest point is 0.75 s old: half width 0.25; the head is new: half width 1.
    EXPECT_NEAR(std::abs(mesh.Positions[0].x - mesh.Positions[1].x), 0.5f, 1e-4f);
    EXPECT_NEAR(std::abs(mesh.Positions[4].x - mesh.Positions[5].x), 2.0f, 1e-4f);
    EXPECT_NEAR(mesh.Colors[0].a, 0.25f, 1e-4f);
    EXPECT_NEAR(mesh.Colors[4].a, 1.0f, 1e-4f);
    EXPECT_NEAR(mesh.Bounds.Max.z, 1.2f, 1e-4f);

    TrailState lone(Settings());
    BuildTrailMesh(lone, {0, 10, 0}, mesh);
    EXPECT_TRUE(mesh.Positions.empty());
}

} // namespace
} // namespace engine
