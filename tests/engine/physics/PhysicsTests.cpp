// The engine's physics service end to end: components read from a scene file, the step hooked into
// the frame, contacts delivered, poses written back.
#include "engine/app/Engine.h"
#include "engine/components/Collision.h"
#include "engine/components/Physics.h"
#include "engine/components/Rigidbody.h"
#include "engine/components/SphereCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/scene/World.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// The scene loader creates this component, so the count is static to let the test read it without
// an instance. It outlives a test, which is why SetUp sets it back to zero.
struct HitCounter : engine::Component {
    static inline int Hits = 0;
    void OnCollisionEnter(const engine::Collision&) override { ++Hits; }
};

class PhysicsInEngine : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running side by side out of each other's files.
        mRoot = fs::temp_directory_path() / ("splotchly_physics_" + std::to_string(::getpid()));
        fs::remove_all(mRoot);
        fs::create_directories(mRoot / "assets/Scenes");
        fs::create_directories(mRoot / "data");
        // The temporary stream is closed at the end of this statement, so the scene is on disk
        // before the engine reads it. The ground is 1 high and centred at y = -0.5, which puts its
        // top at y = 0.
        std::ofstream(mRoot / "assets/Scenes/Drop.json") << R"({"objects": [
            {"name": "Ground", "layer": 23, "position": [0, -0.5, 0],
             "components": [{"type": "BoxCollider", "fields": {"size": [20, 1, 20]}}]},
            {"name": "Ball", "layer": 11, "position": [0, 3, 0],
             "components": [
                {"type": "Rigidbody", "fields": {"mass": 2, "drag": 0.5, "constraints": 112}},
                {"type": "SphereCollider", "fields": {"radius": 0.5,
                    "material": {"bounciness": 0.25, "bounceCombine": "Maximum"}}},
                {"type": "HitCounter"}]}]})";
        HitCounter::Hits = 0;
    }
    void TearDown() override { fs::remove_all(mRoot); }
    fs::path mRoot;
};

} // namespace

TEST_F(PhysicsInEngine, SceneBodiesFallAndLandFrameByFrame) {
    engine::CommandLine options;
    options.Headless = true;
    options.DataDir = mRoot / "data";
    engine::Engine engine(options);
    ASSERT_TRUE(engine.Init(mRoot / "assets"));
    // The scene names this type, so it is registered before the scene is opened.
    engine.Types().Register<HitCounter>("HitCounter");
    engine.OpenFirstScene("Drop");
    engine.Step();
    engine::World& world = engine.GetWorld();
    ASSERT_EQ(world.Service<engine::Physics>(), &engine.GetPhysics());
    engine::GameObject* ball = world.Find("Ball");
    ASSERT_NE(ball, nullptr);
    auto* body = ball->GetComponent<engine::Rigidbody>();
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->Mass(), 2.0f);
    EXPECT_EQ(body->Drag(), 0.5f);
    EXPECT_EQ(body->Constraints(), engine::RigidbodyConstraints::FreezeRotation);
    const auto* sphere = ball->GetComponent<engine::SphereCollider>();
    EXPECT_EQ(sphere->Material().BounceCombine, engine::CombineMode::Maximum);
    EXPECT_EQ(engine.GetPhysics().Backend().Layer(sphere->PhysicsId()), 11);
    const float y0 = ball->GetTransform().Position().y;
    for (int i = 0; i < 10; ++i) engine.Step();
    EXPECT_LT(ball->GetTransform().Position().y, y0) << "one step per frame moves it";
    for (int i = 0; i < 180; ++i) engine.Step();
    // A ball of radius 0.5 on a surface at y = 0 rests with its centre at 0.5.
    EXPECT_NEAR(ball->GetTransform().Position().y, 0.5f, 0.05f);
    EXPECT_GE(HitCounter::Hits, 1);
    // No step while the game is paused by a time scale of 0.
    engine.GetTime().SetTimeScale(0.0f);
    ball->GetTransform().SetPosition({0, 5, 0});
    for (int i = 0; i < 5; ++i) engine.Step();
    // Exact equality is meant: one physics step would add some fall, and writing back the body's
    // old pose would return the ball to about 0.5.
    EXPECT_EQ(ball->GetTransform().Position().y, 5.0f);
}
