/*
 * Checks PlayerAnimator on a bare runner object that carries the hero template as its child. The
 * component is added first, the hero is placed under it, and two frames pass before the loader and
 * its animator are read. Speed and flags are tested by direct calls without stepping, while the
 * spin is sampled frame by frame.
 */
#include "run/PlayerAnimator.h"

#include "HeroGame.h"
#include "engine/components/Animator.h"
#include "meta/CharacterLoader.h"

namespace herotest {
namespace {

class PlayerAnimatorTest : public HeroGame {
protected:
    void SetUp() override {
        ASSERT_TRUE(mReady);
        engine::GameObject& runner = World().CreateObject("Runner");
        mPlayer = runner.AddComponent<PlayerAnimator>();
        mHero = mEngine->Templates().Instantiate("Characters/hero", &runner.GetTransform());
        ASSERT_NE(mHero, nullptr);
        Step(2);
        mAnimator = mPlayer->characterLoader()->GetAnimator();
        ASSERT_NE(mAnimator, nullptr);
    }
    PlayerAnimator* mPlayer = nullptr;
    engine::GameObject* mHero = nullptr;
    engine::Animator* mAnimator = nullptr;
};

// Playback follows the body's speed: a body speed of 9 converges to normal speed; a jump plays at 1.
TEST_F(PlayerAnimatorTest, PlaybackSpeedFollowsTheBodySpeed) {
    mAnimator->SetSpeed(3.0f);
    // The gap to the target shrinks by a tenth on each call, so after 200 calls almost nothing of
    // the initial 2 is left.
    for (int i = 0; i < 200; ++i) mPlayer->UpdateAnimationSpeed(9.0f);
    EXPECT_NEAR(mAnimator->Speed(), 1.0f, 1e-3f);
    // 27 is three times 9, so the target is 3 and one call moves the speed from 1 to 1.2.
    mPlayer->UpdateAnimationSpeed(27.0f);
    EXPECT_NEAR(mAnimator->Speed(), 1.0f + 0.1f * (3.0f - 1.0f), 1e-4f) << "one tenth of the way each call";
    mPlayer->SetJump(true);
    EXPECT_FLOAT_EQ(mAnimator->Speed(), 1.0f);
    EXPECT_TRUE(mAnimator->GetBool("Jump"));
    mPlayer->SetGrounded(false);
    EXPECT_TRUE(mAnimator->GetBool("Falling"));
    mPlayer->SetRailing(true);
    EXPECT_TRUE(mAnimator->GetBool("Railing"));
}

// The trampoline spin: the animator's object turns 1080 degrees about up in one second.
TEST_F(PlayerAnimatorTest, TheTrampolineSpinTurnsTheModelThreeTimes) {
    mPlayer->SetTrampJump();
    float turned = 0.0f;
    float last = mAnimator->GetTransform().LocalEulerAngles().y;
    // At 60 frames a second the spin takes 60 frames; the spare ones show that it stops.
    for (int i = 0; i < 70; ++i) {
        Step();
        const float now = mAnimator->GetTransform().LocalEulerAngles().y;
        // The angle wraps at 360, so each difference is brought back into half a turn either way:
        // from 350 to 8 gives -342, which becomes 18. This works as long as one frame turns the
        // model by less than 180 degrees.
        float delta = now - last;
        while (delta > 180.0f) delta -= 360.0f;
        while (delta < -180.0f) delta += 360.0f;
        turned += delta;
        last = now;
    }
    EXPECT_NEAR(turned, 1080.0f, 1.0f);
}

} // namespace
} // namespace herotest
