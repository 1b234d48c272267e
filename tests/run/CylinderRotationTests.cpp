// Props that wake as the runner comes near, on the flat test street: the rolling cylinder starts
// rolling toward the runner at its distance, the distance activator lets its body fall, and a spike
// ball bursts against an immortal runner.
#include "run/CylinderRotation.h"
#include "run/RigidbodyDistanceActivator.h"
#include "run/SpikeBall.h"

#include "RunnerFixture.h"

namespace runtest {
namespace {

// Each test places a body ahead of the runner, adds the component under test and lets real frames
// and physics decide the outcome. The distance tests first step frames with the runner waiting, to
// show that the body holds still, and then start the run and wait for the component's own flag to
// change. Positions are relative to the runner's z, so the distances hold wherever the street
// places it.
class CylinderRotationTests : public RunnerFixture {
protected:
    float RunnerZ() const { return mRunner->GetTransform().Position().z; }
    engine::Rigidbody& Body(const std::string& name, int layer, const glm::vec3& at, float radius) {
        engine::GameObject& object = mWorld.CreateObject(name);
        object.SetLayer(layer);
        object.GetTransform().SetPosition(at);
        auto* body = object.AddComponent<engine::Rigidbody>();
        object.AddComponent<engine::SphereCollider>()->SetRadius(radius);
        return *body;
    }
};

TEST_F(CylinderRotationTests, RollsTowardTheRunnerOnceItComesWithinItsDistance) {
    Build();
    // The barrel starts 40 ahead with a start distance of 30, so the runner has to cover about 10
    // units first. At x = 6 it lies off to the side.
    engine::Rigidbody& barrel = Body("Barrel", 8, {6.0f, 0.6f, RunnerZ() + 40.0f}, 0.6f);
    auto* rolling = barrel.GetGameObject().AddComponent<CylinderRotation>();
    rolling->startDistance = 30.0f;
    rolling->velocityMin = 5.0f;
    rolling->velocityMax = 7.0f;
    Frames(2);
    EXPECT_FLOAT_EQ(barrel.MaxAngularVelocity(), CylinderRotation::kMaxAngularSpeed);
    EXPECT_EQ(rolling->WorldPushDirection(), glm::vec3(0.0f, 0.0f, -1.0f));
    Frames(20);
    EXPECT_FALSE(rolling->spawned);
    EXPECT_LT(std::abs(barrel.Velocity().z), 0.1f);
    StartRunning();
    ASSERT_TRUE(FramesUntil([&] { return rolling->spawned; }, 600));
    // The barrel must not wake early; the one unit of slack covers movement between the wake-up
    // and this check.
    EXPECT_GE(RunnerZ(), barrel.Position().z - rolling->startDistance - 1.0f);
    EXPECT_GE(rolling->velocity, 5.0f);
    EXPECT_LE(rolling->velocity, 7.0f);
    Frames(40);
    // The runner heads towards positive z, so a negative speed means rolling to meet it.
    EXPECT_LT(barrel.Velocity().z, -2.0f);
    EXPECT_LE(glm::length(barrel.Velocity()), rolling->velocity + 1.0f);
}

TEST_F(CylinderRotationTests, TheDistanceActivatorHoldsItsBodyUntilTheRunnerIsNear) {
    Build();
    engine::Rigidbody& rock = Body("Rock", 8, {6.0f, 4.0f, RunnerZ() + 60.0f}, 0.5f);
    auto* activator = rock.GetGameObject().AddComponent<RigidbodyDistanceActivator>();
    activator->activateDistance = 40.0f;
    // Without the activator the rock would fall from y = 4 during these frames.
    Frames(30);
    EXPECT_TRUE(rock.IsKinematic());
    EXPECT_FLOAT_EQ(rock.Position().y, 4.0f);
    StartRunning();
    ASSERT_TRUE(FramesUntil([&] { return activator->state == RigidbodyDistanceActivator::State::Active; }, 600));
    EXPECT_LE(rock.Position().z, RunnerZ() + activator->activateDistance + 1.0f);
    EXPECT_FALSE(rock.IsKinematic());
    Frames(30);
    // A drop of more than one unit shows that gravity has really taken over, beyond the kinematic
    // flag being cleared.
    EXPECT_LT(rock.Position().y, 3.0f);
}

TEST_F(CylinderRotationTests, ASpikeBallBurstsAgainstAnImmortalRunnerOnly) {
    for (bool immortal : {false, true}) {
        SCOPED_TRACE(immortal ? "immortal" : "mortal");
        Build();
        // The shield's cooldown, without an active shield, is enough to make the runner immortal
        // here.
        mShield->cooldown = immortal;
        engine::Rigidbody& ball = Body("SpikeBall", 8, {0.0f, 0.5f, RunnerZ() + 12.0f}, 0.5f);
        ball.GetGameObject().SetTag("Spikeball");
        auto* spikes = ball.GetGameObject().AddComponent<SpikeBall>();
        StartRunning();
        // The result is not asserted, because in the mortal case all 120 frames are expected to
        // pass without a burst.
        FramesUntil([&] { return spikes->exploded; }, 120);
        EXPECT_EQ(spikes->exploded, immortal);
        EXPECT_FLOAT_EQ(ball.MaxAngularVelocity(), SpikeBall::kMaxAngularSpeed);
        // The loop builds the street twice in one world, so everything is destroyed between
        // rounds. Running the end of the frame completes the removal before the next build.
        std::vector<engine::GameObject*> roots = mWorld.RootObjects();
        for (engine::GameObject* root : roots) mWorld.Destroy(*root);
        mWorld.RunEndOfFrame();
    }
}

} // namespace
} // namespace runtest
