// The timed power-up on the runner: its 10 s, the blink in the last 3 s, the 1 s of protection
// after a natural end, restarts, stops and extensions.
#include "run/PlayerPowerupController.h"

#include "RunnerFixture.h"
#include "engine/log/LogCapture.h"

#include <gtest/gtest.h>

#include <vector>

namespace runtest {
namespace {

class PowerupTests : public RunnerFixture {
protected:
    // The event is static and outlives the fixture, so the listener is registered under this
    // object's address and has to be removed in TearDown; otherwise a later event would call into
    // a destroyed test.
    void SetUp() override {
        Build();
        (void)PlayerPowerupController::OnPowerupActivate.Add(this, [this](bool on) { mEvents.push_back(on); });
    }
    void TearDown() override { PlayerPowerupController::OnPowerupActivate.RemoveAll(this); }

    // Frames for the given game seconds.
    void Seconds(double seconds) { Frames(static_cast<int>(seconds / kFrame + 0.5)); }

    // The flags in the order they were sent: true for a start or restart, false for an end.
    std::vector<bool> mEvents;
};

TEST_F(PowerupTests, RunsTenSecondsBlinksInTheLastThreeThenProtectsForOne) {
    engine::LogCapture log;
    ASSERT_EQ(IRunPowerup::current, mPowerup);
    mRunner->StartPowerup();
    EXPECT_TRUE(log.Contains("Start powerup"));
    EXPECT_TRUE(mPowerup->isActive);
    EXPECT_FLOAT_EQ(mPowerup->timeLeft, 10.0f);
    EXPECT_EQ(mEvents, std::vector<bool>{true});
    EXPECT_TRUE(mLook->powerupShading);
    EXPECT_TRUE(mCamera->powerupCamera);
    EXPECT_EQ(mCamera->shakes, 1);
    Seconds(0.5);
    EXPECT_NEAR(mRunner->GetTransform().LocalScale().x, 1.5f, 1e-4f);
    EXPECT_TRUE(mRunner->isImmortal());

    // 6.9 s have now run, leaving 3.1 s, just before the blink; the next 0.2 s bring it to 2.9 s,
    // just inside.
    Seconds(6.4);
    EXPECT_FALSE(mPowerup->isBlink());
    EXPECT_TRUE(mLook->renderersEnabled);
    Seconds(0.2);
    ASSERT_TRUE(mPowerup->isBlink());
    // The blink toggles every 0.2 s, hiding first.
    std::vector<bool> visible;
    for (int i = 0; i < 60; ++i) {
        Frame();
        // Only changes are stored, so hidden, hidden, shown becomes {false, true} and the size
        // counts the phases seen.
        if (visible.empty() || visible.back() != mLook->renderersEnabled) visible.push_back(mLook->renderersEnabled);
    }
    EXPECT_GE(visible.size(), 4u);
    EXPECT_FALSE(visible.front());

    ASSERT_TRUE(FramesUntil([&] { return !mPowerup->isActive; }, 200));
    EXPECT_TRUE(log.Contains("Stop powerup"));
    EXPECT_EQ(mEvents, (std::vector<bool>{true, false}));
    // The end can fall in a hidden phase, so it has to switch the renderers back on.
    EXPECT_TRUE(mLook->renderersEnabled);
    EXPECT_FALSE(mCamera->powerupCamera);
    EXPECT_TRUE(mPowerup->isCooldown());
    EXPECT_TRUE(mRunner->isImmortal());
    Seconds(0.9);
    EXPECT_TRUE(mPowerup->isCooldown());
    Seconds(0.2);
    EXPECT_FALSE(mPowerup->isCooldown());
    EXPECT_FALSE(mRunner->isImmortal());
    Seconds(0.5);
    EXPECT_NEAR(mRunner->GetTransform().LocalScale().x, 1.0f, 1e-4f);
}

TEST_F(PowerupTests, ARestartResetsToTenAndAStartInTheCooldownWaitsForIt) {
    mRunner->StartPowerup();
    Seconds(4.0);
    mRunner->StartPowerup();
    EXPECT_FLOAT_EQ(mPowerup->timeLeft, 10.0f);
    // The restart sends a second true with no false between, so listeners must cope with two
    // starts in a row.
    EXPECT_EQ(mEvents, (std::vector<bool>{true, true}));

    ASSERT_TRUE(FramesUntil([&] { return mPowerup->isCooldown(); }, 700));
    // The start comes 0.5 s into the 1 s cooldown. At 0.9 s the time left is still the full 10; at
    // 1.9 s about 0.9 s has been used, leaving roughly 9.1.
    Seconds(0.5);
    mRunner->StartPowerup();
    Seconds(0.4);
    EXPECT_FLOAT_EQ(mPowerup->timeLeft, 10.0f);
    Seconds(1.0);
    EXPECT_FALSE(mPowerup->isCooldown());
    EXPECT_LT(mPowerup->timeLeft, 10.0f);
    EXPECT_GT(mPowerup->timeLeft, 9.0f);
}

TEST_F(PowerupTests, ExtendingAddsTimeAndStopsTheBlinkAStopHasNoCooldown) {
    // With no power-up running, an extension is dropped rather than saved for the next start.
    mPowerup->ExtendTimeLeft(10.0f);
    EXPECT_FALSE(mPowerup->isActive);
    EXPECT_EQ(mPowerup->timeLeft, 0.0f);

    mRunner->StartPowerup();
    Seconds(8.0);
    ASSERT_TRUE(mPowerup->isBlink());
    // The run state extends through its slot, as it does when the paint target is met.
    const float left = mPowerup->timeLeft;
    IRunPowerup::current->ExtendTimeLeft(10.0f);
    // About 2 s were left, so the sum is near 12, far outside the last 3 s in which it blinks.
    EXPECT_FLOAT_EQ(mPowerup->timeLeft, left + 10.0f);
    EXPECT_FALSE(mPowerup->isBlink());
    EXPECT_TRUE(mLook->renderersEnabled);
    // Gives a toggle left over from the blink time to hide the runner again.
    Frames(30);
    EXPECT_TRUE(mLook->renderersEnabled);

    IRunPowerup::current->StopPowerup();
    EXPECT_FALSE(mPowerup->isActive);
    EXPECT_FALSE(mPowerup->isCooldown());
    EXPECT_EQ(mEvents, (std::vector<bool>{true, false}));
    // Stopping twice must not send a second false.
    mPowerup->StopPowerup();
    EXPECT_EQ(mEvents.size(), 2u);
}

TEST_F(PowerupTests, NoPowerupStartsOnADeadRunner) {
    mRunner->state = RocketController::State::Dead;
    mRunner->StartPowerup();
    EXPECT_FALSE(mPowerup->isActive);
    EXPECT_TRUE(mEvents.empty());
}

} // namespace
} // namespace runtest
