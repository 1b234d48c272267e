#include "StreetGame.h"

#include "engine/components/MeshRenderer.h"
#include "street/SpawnPoint.h"

#include <gtest/gtest.h>

namespace {

using streettest::StreetGame;

TEST(SpawnPointTest, TutorialMarkerPulsesThenFadesOnceTheRunnerIsNear) {
    StreetGame game("spawnpoint");
    ASSERT_TRUE(game.Initialised());
    engine::World& world = game.World();
    engine::GameObject& runner = world.CreateObject("Runner");
    runner.SetTag("Player");
    // Stays inactive until the marker is assigned, so the spawn point already knows its image when
    // it starts.
    engine::GameObject& object = world.CreateObject("SpawnPoint", nullptr, false);
    object.GetTransform().SetPosition({0.0f, 0.0f, 40.0f});
    engine::GameObject& marker = world.CreateObject("Marker", &object.GetTransform());
    auto* image = marker.AddComponent<engine::MeshRenderer>();
    auto* point = object.AddComponent<SpawnPoint>();
    point->tutorialImage.Reset(image);
    EXPECT_TRUE(point->isTutorial());
    object.SetActive(true);

    // Pulses: grows to 1.1 within the first loop, and is back at rest after the pause.
    float largest = 1.0f;
    for (int i = 0; i < 12; ++i) {
        game.Engine().Step();
        largest = std::max(largest, marker.GetTransform().LocalScale().x);
    }
    EXPECT_NEAR(largest, SpawnPoint::kPulseScale, 0.02f);
    EXPECT_TRUE(point->tutorialImageVisible);

    // Still 10.5 m away: visible; 9.5 m: hidden, then faded out over 0.75 s.
    runner.GetTransform().SetPosition({0.0f, 0.0f, 29.5f});
    game.Engine().Step();
    EXPECT_TRUE(point->tutorialImageVisible);
    runner.GetTransform().SetPosition({0.0f, 0.0f, 30.5f});
    game.Engine().Step();
    // The flag drops at once when the distance falls below 10 m; the alpha follows over time.
    EXPECT_FALSE(point->tutorialImageVisible);
    // A condition that stays false makes StepUntil run all its frames. 20 frames are about 0.33 s,
    // so the 0.75 s fade is still under way.
    game.StepUntil([] { return false; }, 20);
    // The colour is optional and must hold a value before its alpha is read.
    ASSERT_TRUE(image->color.has_value());
    EXPECT_GT(image->color->a, 0.0f);
    EXPECT_LT(image->color->a, 1.0f);
    // Now about 1 s has passed since the marker was hidden, so the fade is over.
    game.StepUntil([] { return false; }, 40);
    EXPECT_FLOAT_EQ(image->color->a, 0.0f);
}

TEST(SpawnPointTest, PointIsTheWorldXAndZ) {
    StreetGame game("spawnpoint2");
    ASSERT_TRUE(game.Initialised());
    engine::GameObject& parent = game.World().CreateObject("Room");
    parent.GetTransform().SetPosition({1.0f, 2.0f, 100.0f});
    engine::GameObject& object = game.World().CreateObject("SpawnPoint", &parent.GetTransform());
    object.GetTransform().SetLocalPosition({-3.0f, 0.0f, 12.0f});
    auto* point = object.AddComponent<SpawnPoint>();
    // The parent's offset is added and the height dropped: x = 1 - 3 = -2, z = 100 + 12 = 112.
    EXPECT_EQ(point->point(), glm::vec2(-2.0f, 112.0f));
    // No tutorial image was assigned, and that is what makes a point a tutorial one.
    EXPECT_FALSE(point->isTutorial());
}

} // namespace
