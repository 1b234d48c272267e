// The bumper: its push for a contact impulse, and one push of the runner that runs into it.
#include "run/Bumper.h"

#include "RunnerFixture.h"

#include "engine/components/Collision.h"

#include <cmath>
#include <limits>

namespace runtest {
namespace {

class BumperTests : public RunnerFixture {};

// The expected push is 500 times the impulse direction without its upward part, plus 500 times
// forceVectorZ along z. For (-3, 0, -4), of length 5, that gives -300 and -400, and a share of 1
// turns the -400 into 100. An impulse that is zero or not finite leaves just the forward share.
TEST_F(BumperTests, PushesAlongTheContactImpulsePlusItsForwardShareAndNeverUp) {
    struct Case {
        const char* name;
        glm::vec3 impulse;
        float forceVectorZ;
        glm::vec3 push;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const Case cases[] = {
        {"sideways and back", {-3.0f, 0.0f, -4.0f}, 0.0f, {-300.0f, 0.0f, -400.0f}},
        {"with a forward share", {-3.0f, 0.0f, -4.0f}, 1.0f, {-300.0f, 0.0f, 100.0f}},
        {"upward impulse pushes only forward", {0.0f, 7.0f, 0.0f}, 0.5f, {0.0f, 0.0f, 250.0f}},
        {"the length does not matter", {0.0f, 0.0f, -0.001f}, 0.0f, {0.0f, 0.0f, -500.0f}},
        {"zero impulse", {0.0f, 0.0f, 0.0f}, 0.5f, {0.0f, 0.0f, 250.0f}},
        {"zero impulse, no share", {0.0f, 0.0f, 0.0f}, 0.0f, {0.0f, 0.0f, 0.0f}},
        {"broken impulse", {nan, 0.0f, inf}, 0.5f, {0.0f, 0.0f, 250.0f}},
    };
    // PushFor needs no scene object: the result follows from the impulse and forceVectorZ.
    Bumper bumper;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bumper.forceVectorZ = c.forceVectorZ;
        const glm::vec3 push = bumper.PushFor(c.impulse);
        EXPECT_NEAR(push.x, c.push.x, 1e-3f);
        // Compared exactly, unlike x and z, because no upward push at all is allowed.
        EXPECT_EQ(push.y, 0.0f);
        EXPECT_NEAR(push.z, c.push.z, 1e-3f);
    }
}

TEST_F(BumperTests, PushesTheRunnerThatRunsIntoItOnceAndSwellsBack) {
    Build();
    StartRunning();
    // Far enough ahead that the bumper gets its first frame before the runner arrives.
    const float z = mRunner->GetTransform().Position().z + 12.0f;
    // A round post a little to the runner's right: the contact pushes the runner left and back,
    // and the forward share turns the back into forward.
    engine::GameObject& post = mWorld.CreateObject("Bumper");
    post.GetTransform().SetPosition({0.6f, 0.9f, z});
    post.AddComponent<engine::SphereCollider>()->SetRadius(0.5f);
    auto* bumper = post.AddComponent<Bumper>();
    bumper->forceVectorZ = 1.0f;
    Frame();
    // The resting scale is known after the first frame. It is what the swelling later returns to.
    EXPECT_EQ(bumper->scale, glm::vec3(1.0f));
    // armed drops when the runner's contact spends the bumper, so the checks below see the moment
    // of the push.
    ASSERT_TRUE(FramesUntil([&] { return !bumper->armed; }, 120));
    EXPECT_TRUE(mRunner->isSliding);
    EXPECT_FLOAT_EQ(mBody->Drag(), 0.7f);
    EXPECT_EQ(mRunner->state, RocketController::State::Running);
    const glm::vec3 swollen = post.GetTransform().LocalScale();
    // The post swells sideways and lengthwise by the same amount, and its height stays.
    EXPECT_GT(swollen.x, 1.3f);
    EXPECT_FLOAT_EQ(swollen.y, 1.0f);
    EXPECT_FLOAT_EQ(swollen.x, swollen.z);
    Frames(4);
    EXPECT_LT(mBody->Velocity().x, -1.0f);
    // By now both the slide and the swelling must have run out.
    Frames(62);
    EXPECT_FALSE(mRunner->isSliding);
    EXPECT_NEAR(post.GetTransform().LocalScale().x, 1.0f, 1e-4f);

    // Spent: another runner contact pushes nothing.
    engine::Collision again;
    again.OtherCollider = mRunner->GetComponent<engine::Collider>();
    again.OtherObject = &mRunner->GetGameObject();
    again.Impulse = {1.0f, 0.0f, 0.0f};
    // The contact is built by hand with a sideways impulse that would push if the bumper were
    // still armed.
    bumper->OnCollisionEnter(again);
    EXPECT_FALSE(mRunner->isSliding);
}

} // namespace
} // namespace runtest
