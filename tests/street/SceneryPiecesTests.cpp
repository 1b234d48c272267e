/*
 * Tests the small scenery parts that read their settings from a BackgroundScroller, and the
 * horizon, which follows the runner. The usual order is to create the scroller with its
 * environment, then the part, and then to step frames so that the part starts and reacts.
 * Environments are passed around as copies, which lets a test switch one feature off without
 * changing the loaded asset. Where a test needs a second environment it builds another engine with
 * its own world.
 */
#include "SceneryFixture.h"

#include "engine/components/MeshFilter.h"
#include "engine/components/MeshRenderer.h"
#include "engine/components/ParticleSystem.h"
#include "engine/log/LogCapture.h"
#include "run/CameraSkybox.h"
#include "street/BackgroundScroller.h"
#include "street/Cloud.h"
#include "street/HorizonController.h"
#include "street/SideWalkGroundBlock.h"
#include "street/Sky.h"

#include <gtest/gtest.h>

namespace {

using streettest::SceneryGame;

// The sky, clouds, horizon and ground blocks under a scroller that holds the given environment.
class SceneryPiecesTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(game.Initialised()); }

    // The object is created inactive and switched on last, so the environment is already in place
    // when the scroller comes alive.
    void Scroller(const DataLevelEnv& env) {
        engine::GameObject& object = game.World().CreateObject("Scroller", nullptr, false);
        object.AddComponent<BackgroundScroller>()->SetEnvironment(env);
        object.SetActive(true);
    }
    // Returns a copy that the caller may change. If the asset is missing the result is a default
    // environment, so the tests assert the field they depend on.
    DataLevelEnv Env(const char* name) {
        const DataLevelEnv* env = game.Assets().Load<DataLevelEnv>(std::string("LevelEnvs/") + name);
        return env != nullptr ? *env : DataLevelEnv{};
    }
    // Builds an inactive sky with one mesh below it. The caller activates it after the scroller
    // exists. Layer 30 and the offset are distinctive values that the tests can look for on the
    // object that replaces the mesh.
    Sky& AddSky() {
        engine::GameObject& root = game.World().CreateObject("Sky", nullptr, false);
        engine::GameObject& mesh = game.World().CreateObject("SkyMesh", &root.GetTransform());
        mesh.SetLayer(30);
        mesh.GetTransform().SetLocalPosition({5.0f, 50.0f, 400.0f});
        mesh.AddComponent<engine::MeshFilter>();
        auto* renderer = mesh.AddComponent<engine::MeshRenderer>();
        auto* sky = root.AddComponent<Sky>();
        sky->mesh.Reset(renderer);
        return *sky;
    }

    SceneryGame game{"pieces"};
};

TEST_F(SceneryPiecesTest, SkyTakesTheCityModelOrGoes) {
    const DataLevelEnv env = Env("Env3");
    ASSERT_FALSE(env.sky.IsEmpty());
    Scroller(env);
    Sky& sky = AddSky();
    // Kept for comparing addresses later; it is not read again, because the object it points to
    // gets replaced.
    engine::GameObject* old = &sky.mesh->GetGameObject();
    engine::LogCapture log;
    sky.GetGameObject().SetActive(true);
    game.Step(2);
    EXPECT_TRUE(log.Contains(Sky::kLogUpdate));
    ASSERT_TRUE(sky.mesh.Exists());
    EXPECT_NE(&sky.mesh->GetGameObject(), old);
    // The old mesh must be gone, not just hidden behind the new one.
    EXPECT_EQ(game.World().Find("Sky/SkyMesh"), nullptr);
    engine::Transform* copy = sky.GetTransform().GetChild(0);
    // The new child carries the name of the sky asset, but takes its layer and local position from
    // the mesh it replaced.
    EXPECT_EQ(copy->GetGameObject().Name(), engine::Resources::AssetName(env.sky.Path()));
    EXPECT_EQ(copy->GetGameObject().Layer(), 30);
    EXPECT_FLOAT_EQ(copy->LocalPosition().z, 400.0f);
}

TEST_F(SceneryPiecesTest, SkyWithoutACityModelIsRemoved) {
    DataLevelEnv env = Env("Env1");
    // Clearing the reference in the copy makes the test independent of whether Env1 names a sky.
    env.sky = {};
    Scroller(env);
    Sky& sky = AddSky();
    sky.GetGameObject().SetActive(true);
    game.Step(2);
    // The mesh reference empties and the child goes, while the Sky component itself stays usable.
    EXPECT_FALSE(sky.mesh.Exists());
    EXPECT_EQ(sky.GetTransform().ChildCount(), 0);
}

TEST_F(SceneryPiecesTest, CloudsDriftAndWrapOnlyWhereTheCityHasThem) {
    DataLevelEnv env = Env("Env1");
    ASSERT_TRUE(env.hasClouds);
    Scroller(env);
    engine::GameObject& skyCamera = game.World().CreateObject("SkyCamera");
    skyCamera.AddComponent<engine::Camera>();
    skyCamera.AddComponent<CameraSkybox>();
    engine::GameObject& cloudObject = game.World().CreateObject("Cloud");
    // x = 240 is 10 m short of the wrap at 250, so the cloud gets there within the test.
    cloudObject.GetTransform().SetPosition({240.0f, 90.0f, 500.0f});
    Cloud& cloud = *cloudObject.AddComponent<Cloud>();
    game.Step();
    // The distance is the gap in z to the sky camera at the first frame: 500 - 0.
    EXPECT_FLOAT_EQ(cloud.distance, 500.0f);
    EXPECT_FLOAT_EQ(cloud.startPosition.x, Cloud::kRestartX);
    const float scale = cloudObject.GetTransform().LocalScale().x;
    // The scale is checked against its limits, not against one exact value.
    EXPECT_GE(scale, Cloud::kScaleMin);
    EXPECT_LE(scale, Cloud::kScaleMax);
    // The sky camera moves with the rig; the cloud keeps coming closer at 8 m/s on top of that.
    skyCamera.GetTransform().SetPosition({0.0f, 0.0f, 100.0f});
    game.Step(60);
    const glm::vec3 p = cloudObject.GetTransform().Position();
    EXPECT_NEAR(p.z, 100.0f + 500.0f - cloud.localZ, 1e-3f);
    // 61 frames have run, one before the camera moved and 60 after: 8 * 61 / 60 is about 8.13 m,
    // which puts the cloud at about z = 591.87.
    EXPECT_NEAR(cloud.localZ, 8.0f * 61.0f * streettest::StreetGame::kFrame, 0.05f);
    // 240 + 6 m/s: past 250 after about 1.7 s, then back at the far left with its height.
    game.Step(60);
    EXPECT_LT(cloudObject.GetTransform().Position().x, 0.0f);
    EXPECT_FLOAT_EQ(cloudObject.GetTransform().Position().y, 90.0f);
    // Without a restart localZ would be 8 * 121 / 60, about 16.1 m. The wrap comes after some 100
    // frames and sets it back, so about 21 frames or 2.8 m have built up since.
    EXPECT_LT(cloud.localZ, 8.0f);

    // The fixture's scroller already holds an environment with clouds, so the opposite case gets
    // an engine of its own.
    SceneryGame other{"piecesnoclouds"};
    env.hasClouds = false;
    engine::GameObject& scroller = other.World().CreateObject("Scroller", nullptr, false);
    scroller.AddComponent<BackgroundScroller>()->SetEnvironment(env);
    scroller.SetActive(true);
    engine::GameObject& hidden = other.World().CreateObject("Cloud");
    hidden.AddComponent<Cloud>();
    other.Step();
    EXPECT_FALSE(hidden.ActiveSelf());
}

TEST_F(SceneryPiecesTest, GroundBlocksHideInSkyWorlds) {
    for (const bool skyWorld : {false, true}) {
        // A new engine for each pass. Apart from skyWorld the environment keeps its defaults, so
        // that flag alone explains a different result.
        SceneryGame local{skyWorld ? "blocksky" : "blockstreet"};
        DataLevelEnv env;
        env.skyWorld = skyWorld;
        engine::GameObject& scroller = local.World().CreateObject("Scroller", nullptr, false);
        scroller.AddComponent<BackgroundScroller>()->SetEnvironment(env);
        scroller.SetActive(true);
        engine::GameObject& block = local.World().CreateObject("Block");
        block.AddComponent<SideWalkGroundBlock>();
        local.Step();
        EXPECT_EQ(block.ActiveSelf(), !skyWorld);
    }
}

TEST_F(SceneryPiecesTest, HorizonKeepsItsLeadAndPlaysFireworks) {
    engine::GameObject* runner = game.Loader().Instantiate("Objects/Runner");
    ASSERT_NE(runner, nullptr);
    engine::GameObject& horizonObject = game.World().CreateObject("Horizon");
    horizonObject.GetTransform().SetPosition({0.0f, 0.0f, 320.0f});
    engine::GameObject& fireworks = game.World().CreateObject("Fireworks", &horizonObject.GetTransform(), false);
    auto* particles = fireworks.AddComponent<engine::ParticleSystem>();
    // With this off and the object inactive, PlayFireworks has to do both: activate the object and
    // start the particles.
    particles->playOnAwake = false;
    HorizonController& horizon = *horizonObject.AddComponent<HorizonController>();
    horizon.psSuccess.Reset(particles);
    game.Step();
    // The runner stood at 0 when the horizon started.
    EXPECT_FLOAT_EQ(horizon.zdiff, -320.0f);
    runner->GetTransform().SetPosition({0.0f, 0.0f, 55.0f});
    game.Step();
    // With the runner at 55 the horizon belongs at about 375. The runner's z is read back, since
    // its own components ran in the same frame.
    EXPECT_NEAR(horizonObject.GetTransform().Position().z, runner->GetTransform().Position().z + 320.0f, 1e-3f);
    horizon.PlayFireworks();
    EXPECT_TRUE(fireworks.ActiveSelf());
    EXPECT_TRUE(particles->IsPlaying());
}

} // namespace
