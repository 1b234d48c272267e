// The trampoline pad met by the runner on the flat test street: one throw, then its inner part
// springs up and settles back.
#include "run/Trampoline.h"

#include "RunnerFixture.h"

namespace runtest {
namespace {

// Puts a trampoline pad in the runner's path and steps frames until the contact happens, then
// follows the throw and the pad's child part over time. The frame counts add up from that contact,
// so extra frames in between would shift the later height checks. Where a real contact can't be
// used, the tests call the pad's trigger handler themselves.
class TrampolineTests : public RunnerFixture {
protected:
    // The distance counts from where the runner is now, so call it after the runner has been
    // placed.
    Trampoline& PadAhead(float metres) {
        const float z = mRunner->GetTransform().Position().z + metres;
        engine::GameObject& pad = BuildBox("Trampoline", 0, {0.0f, 0.3f, z}, {2.4f, 0.6f, 2.4f}, true);
        engine::GameObject& inner = mWorld.CreateObject("Inner", &pad.GetTransform());
        auto* trampoline = pad.AddComponent<Trampoline>();
        trampoline->modelInner.Reset(&inner);
        return *trampoline;
    }
    float InnerY(const Trampoline& pad) const { return pad.modelInner->GetTransform().LocalPosition().y; }
};

TEST_F(TrampolineTests, ThrowsTheRunnerOnceAndSpringsItsInnerPartUpAndBack) {
    Build();
    StartRunning();
    Trampoline& pad = PadAhead(12.0f);
    ASSERT_TRUE(FramesUntil([&] { return mCamera->trampolineOn > 0; }, 120));
    // A spent pad switches its collider off, which is why the second contact below is made by
    // hand.
    EXPECT_FALSE(pad.GetComponent<engine::BoxCollider>()->Enabled());
    EXPECT_EQ(mRunner->trampolineForce, pad.jumpImpulse);
    float highest = 0.0f;
    float innerHighest = 0.0f;
    // Both peaks are sampled per frame, because the heights have already dropped or settled by the
    // end of the loop.
    for (int i = 0; i < 30; ++i) { // 0.5 s: the spring has played out
        Frame();
        highest = std::max(highest, mRunner->GetTransform().Position().y);
        innerHighest = std::max(innerHighest, InnerY(pad));
    }
    EXPECT_GT(highest, 3.0f);
    EXPECT_GT(innerHighest, 0.7f);
    EXPECT_NEAR(InnerY(pad), Trampoline::kSpringHeight, 0.1f);
    Frames(60); // 1.5 s after the contact: halfway back
    EXPECT_GT(InnerY(pad), 0.0f);
    EXPECT_LT(InnerY(pad), Trampoline::kSpringHeight);
    Frames(40);
    EXPECT_NEAR(InnerY(pad), 0.0f, 1e-4f);

    // Spent: another runner contact throws nothing.
    ASSERT_TRUE(FramesUntil([&] { return !mCamera->trampolineCamera; }, 600));
    // Calling the handler directly bypasses the disabled collider and shows that the pad itself
    // refuses; the count stays at the 1 from the first throw.
    pad.OnTriggerEnter(*mRunner->GetComponent<engine::Collider>());
    EXPECT_FALSE(mRunner->trampolineTrigger);
    EXPECT_EQ(mCamera->trampolineOn, 1);
}

TEST_F(TrampolineTests, OnlyTheRunnersLayerSetsItOff) {
    Build();
    engine::GameObject& rival = BuildBox("Rival", 22, {0.0f, 0.5f, 30.0f}, glm::vec3(0.5f));
    Trampoline& pad = PadAhead(30.0f);
    Frame();
    pad.OnTriggerEnter(*rival.GetComponent<engine::Collider>());
    // A collider still enabled means the pad has not been used up by the rival.
    EXPECT_TRUE(pad.GetComponent<engine::BoxCollider>()->Enabled());
    EXPECT_FALSE(mRunner->trampolineTrigger);
}

} // namespace
} // namespace runtest
