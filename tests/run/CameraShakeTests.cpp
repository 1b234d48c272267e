// The main camera's shake: the presets' lengths, strengths and fade, the gate on the runner's
// state, and a new shake replacing a running one.
#include "run/CameraShake.h"

#include "CameraRigFixture.h"

#include <functional>

namespace runtest {
namespace {

// The shake is measured from outside: a test starts one on the main camera, steps frames until it
// reports its end, and compares the camera's local position with the resting pose stored in the
// shake. Starting a shake also runs its first frame, so an offset is visible before any frame has
// been stepped. The rig and the runner are built before each test, because the shake consults the
// runner's state and can also be started through the rig.
class CameraShakeTest : public CameraRigFixture {
protected:
    void SetUp() override { BuildWithRig(); }

    // Frames until the shake has ended, with the largest offset seen from the resting pose.
    int RunShake(float& largest, float& zDrift) {
        largest = 0.0f;
        zDrift = 0.0f;
        int frames = 0;
        // The cap of 600 frames turns a shake that never ends into a failed length check instead
        // of a hang. The offset is read before each step, so the one applied by the starting call
        // is counted too.
        while (mShake->IsShaking() && frames < 600) {
            const glm::vec3 p = mMain->GetTransform().LocalPosition() - mShake->initialPos;
            largest = std::max({largest, std::abs(p.x), std::abs(p.y)});
            zDrift = std::max(zDrift, std::abs(p.z));
            Frame();
            ++frames;
        }
        return frames;
    }
};

TEST_F(CameraShakeTest, PresetsRunForTheirTimeAndEndAtRest) {
    const glm::vec3 rest = mMain->GetTransform().LocalPosition();
    ASSERT_EQ(mShake->initialPos, rest);
    ASSERT_NE(rest.x, std::round(rest.x)) << "the noise needs off-grid start coordinates to move";
    const struct {
        const char* name;
        std::function<void(CameraShake&)> shake;
        float duration;
        float magnitude;
        bool fades;
    } presets[] = {
        {"minor", [](CameraShake& s) { s.ShakeMinor(); }, 0.1f, 0.4f, true},
        {"small", [](CameraShake& s) { s.ShakeSmall(); }, 0.2f, 0.4f, true},
        {"big", [](CameraShake& s) { s.ShakeBig(); }, 0.3f, 0.4f, true},
        {"huge", [](CameraShake& s) { s.ShakeHuge(); }, 1.0f, 0.6f, false},
        {"power-up start", [](CameraShake& s) { s.Shake(2.0f, 0.6f, true); }, 2.0f, 0.6f, true},
    };
    for (const auto& preset : presets) {
        SCOPED_TRACE(preset.name);
        preset.shake(*mShake);
        EXPECT_TRUE(mShake->IsShaking());
        EXPECT_NE(mMain->GetTransform().LocalPosition(), rest) << "moves at once";
        float largest = 0.0f;
        float zDrift = 0.0f;
        const int frames = RunShake(largest, zDrift);
        // The expected length is the number of whole frames that cover the duration. The
        // comparison allows one frame either way, since the first runs inside the starting call
        // and the division may round up or down.
        const int expected = static_cast<int>(std::ceil(preset.duration / kFrame));
        EXPECT_NEAR(frames, expected, 1);
        EXPECT_GT(largest, 0.01f);
        // The bound grows with the magnitude: 5 x 0.4 = 2.0 units for the first three presets and
        // 5 x 0.6 = 3.0 for the last two. The small extra term only absorbs rounding.
        EXPECT_LE(largest, 5.0f * preset.magnitude + 1e-4f);
        EXPECT_FLOAT_EQ(zDrift, 0.0f);
        EXPECT_EQ(mMain->GetTransform().LocalPosition(), rest);
        if (preset.fades) {
            // The fade falls in steps of one frame over the duration, so it need not land exactly
            // on zero.
            EXPECT_NEAR(mShake->currentFadeTime, 0.0f, 0.06f);
        } else {
            // A shake without fading leaves the value at full strength right to its end.
            EXPECT_FLOAT_EQ(mShake->currentFadeTime, 1.0f);
        }
    }
}

TEST_F(CameraShakeTest, NothingShakesOnceTheRunnerIsDeadOrDone) {
    const struct {
        RocketController::State state;
        bool shakes;
    } cases[] = {{RocketController::State::Running, true},
                 {RocketController::State::Dropped, true},
                 {RocketController::State::Dead, false},
                 {RocketController::State::Completed, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.state));
        // The state is written directly, which avoids having to play out a death or a finish.
        mRunner->state = c.state;
        mShake->ShakeBig();
        EXPECT_EQ(mShake->IsShaking(), c.shakes);
        // In the living states this replaces the 0.3 s shake with one of 0.5 s. In the other two
        // nothing may start by this route either.
        mRig->Shake(0.5f, 0.6f, false);
        EXPECT_EQ(mShake->IsShaking(), c.shakes) << "through the rig";
        // 0.6 s outlasts the 0.5 s shake, so the next case begins at rest and a shake seen there
        // cannot be left over from this one.
        Seconds(0.6f);
        EXPECT_FALSE(mShake->IsShaking());
        EXPECT_EQ(mMain->GetTransform().LocalPosition(), mShake->initialPos);
    }
}

TEST_F(CameraShakeTest, ANewShakeRestartsAtFullStrength) {
    mShake->ShakeBig();
    Frames(10);
    ASSERT_TRUE(mShake->IsShaking());
    EXPECT_LT(mShake->currentFadeTime, 0.6f);
    mShake->ShakeSmall();
    // Its first frame runs at once, from full strength.
    EXPECT_NEAR(mShake->currentFadeTime, 1.0f - kFrame / 0.2f, 1e-4f);
    float largest = 0.0f;
    float zDrift = 0.0f;
    // The replacement runs its own 0.2 s, not what was left of the first.
    EXPECT_NEAR(RunShake(largest, zDrift), static_cast<int>(std::ceil(0.2f / kFrame)), 1);
    EXPECT_EQ(mMain->GetTransform().LocalPosition(), mShake->initialPos);
}

} // namespace
} // namespace runtest
