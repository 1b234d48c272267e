// The camera rig: following the runner and its clamp to the street, the occluder test, the scripted
// moves behind the animator triggers, the special views and their gate, and the death look-at.
#include "run/CameraFollow.h"

#include "CameraRigFixture.h"

namespace runtest {
namespace {

class CameraFollowTest : public CameraRigFixture {};

// Compares component by component, so a quaternion and its negative count as different although
// they describe the same rotation.
void ExpectSameRotation(const glm::quat& a, const glm::quat& b) {
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(a[i], b[i], 1e-6f);
}

glm::vec3 PelvisPosition(const engine::Rigidbody* pelvis) { return pelvis->GetGameObject().GetTransform().Position(); }

TEST_F(CameraFollowTest, FollowsBehindTheRunnerAndClampsToTheStreet) {
    BuildWithRig();
    StartRunWithCamera();
    EXPECT_FLOAT_EQ(mRig->yoffset, 4.0f);
    // Each runner x, and where the rig must stand sideways.
    const struct {
        float runnerX;
        float rigX;
    } cases[] = {{0.0f, 0.0f}, {4.0f, 4.0f}, {-9.0f, -9.0f}, {9.9f, 9.5f}, {-9.9f, -9.5f}, {2.0f, 2.0f}};
    for (const auto& c : cases) {
        // The height and the distance run are kept, so the step is purely sideways.
        glm::vec3 p = mRunner->GetTransform().Position();
        mRunner->GetTransform().SetPosition({c.runnerX, p.y, p.z});
        Frame();
        const glm::vec3 pelvis = PelvisPosition(mPelvis);
        const glm::vec3 rig = mRigObject->GetTransform().Position();
        EXPECT_NEAR(pelvis.x, c.runnerX, 0.3f);
        // Clamped from where the pelvis really is, which may differ from the runner's x by up to
        // 0.3. At 9.9 the rig stops at 9.5, while at -9 it follows fully.
        EXPECT_FLOAT_EQ(rig.x, engine::Mathf::Clamp(pelvis.x, -9.5f, 9.5f)) << "runner x " << c.runnerX;
        EXPECT_GE(rig.x, -9.5f);
        EXPECT_LE(rig.x, 9.5f);
        // Smoothed in z from run start: behind the runner's follow point, never ahead of it.
        EXPECT_LE(rig.z, pelvis.z - mRig->distanceFromCameraCenter + 1e-3f);
        // The smoothing may leave the rig up to 4 units further back than its follow point, but
        // not more.
        EXPECT_GT(rig.z, pelvis.z - mRig->distanceFromCameraCenter - 4.0f);
    }

    // The ground level rises: the rig follows smoothly, not in one jump. (The runner is held, or
    // it would report its own ground level every frame.)
    mRunner->SetEnabled(false);
    // The target height is 3 + yoffset 4 = 7. One frame must leave the rig between 4 and 6, on its
    // way but not there.
    mRig->SetGroundLevel(3.0f);
    Frame();
    const float afterOne = mRigObject->GetTransform().Position().y;
    EXPECT_GT(afterOne, 4.0f);
    EXPECT_LT(afterOne, 6.0f);
    Seconds(2.5f);
    EXPECT_NEAR(mRigObject->GetTransform().Position().y, 7.0f, 0.01f);

    // Without vertical movement the rig keeps its height whatever the ground does.
    mRig->enableMovementY = false;
    // With vertical movement on, this would take the rig down to -5 + 4 = -1.
    mRig->SetGroundLevel(-5.0f);
    Seconds(1.0f);
    EXPECT_NEAR(mRigObject->GetTransform().Position().y, 7.0f, 0.01f);
}

TEST_F(CameraFollowTest, GetNewCameraPositionClampsXAndKeepsDistance) {
    BuildWithRig();
    engine::GameObject& probe = mWorld.CreateObject("Probe");
    // The height comes from ylevel plus yoffset, not from the target. With a yoffset of 4, the
    // target (-12, 0, 50) gives (-9.5, 5.5, 48).
    mRig->ylevel = 1.5f;
    const glm::vec3 targets[] = {{0.0f, 1.0f, 10.0f}, {-12.0f, 0.0f, 50.0f}, {100.0f, 7.0f, -3.0f}};
    for (const glm::vec3& t : targets) {
        probe.GetTransform().SetPosition(t);
        const glm::vec3 p = mRig->GetNewCameraPosition(probe.GetTransform());
        EXPECT_FLOAT_EQ(p.x, engine::Mathf::Clamp(t.x, -9.5f, 9.5f));
        EXPECT_FLOAT_EQ(p.y, 1.5f + mRig->yoffset);
        EXPECT_FLOAT_EQ(p.z, t.z - 2.0f);
    }
}

TEST_F(CameraFollowTest, HidesTheFirstSolidObstacleBetweenCameraAndRunner) {
    BuildWithRig();
    // Hold the runner still so the line of sight stays put.
    mBody->SetIsKinematic(true);
    Frame();
    const glm::vec3 rig = mRigObject->GetTransform().Position();
    const glm::vec3 pelvis = PelvisPosition(mPelvis);
    const glm::vec3 dir = glm::normalize(pelvis - rig);
    // The boxes are placed from this midpoint: subtracting along dir moves towards the camera,
    // adding moves towards the runner.
    const glm::vec3 middle = 0.5f * (rig + pelvis);
    // Nearest first along the line: a trigger and a ground box (neither counts), then a rail and a
    // platform (both do), and a deadly box beside the line.
    engine::GameObject& trigger = BuildBox("Trigger", 8, middle - 0.9f * dir, {0.3f, 0.3f, 0.3f}, true);
    engine::GameObject& ground = BuildBox("Ground", 23, middle - 0.5f * dir, {0.3f, 0.3f, 0.3f});
    engine::GameObject& rail = BuildBox("Rail", 21, middle, {0.3f, 0.3f, 0.3f});
    engine::GameObject& platform = BuildBox("Platform", 24, middle + 0.5f * dir, {0.3f, 0.3f, 0.3f});
    // On the same layer as the trigger, but 1.5 to the side and so off the line. It stays because
    // it is not in the way, the trigger because it is not solid.
    engine::GameObject& beside = BuildBox("Deadly", 8, middle + glm::vec3(-1.5f, 0.0f, 0.0f), {0.3f, 0.3f, 0.3f});
    Frame();
    EXPECT_TRUE(trigger.ActiveSelf());
    EXPECT_TRUE(ground.ActiveSelf());
    EXPECT_FALSE(rail.ActiveSelf()) << "the first solid hit is hidden";
    EXPECT_TRUE(platform.ActiveSelf()) << "one per frame";
    EXPECT_TRUE(beside.ActiveSelf());
    // With the rail inactive, the platform is now the first solid hit.
    Frame();
    EXPECT_FALSE(platform.ActiveSelf()) << "the next frame hides the one behind";
    EXPECT_TRUE(beside.ActiveSelf());
    EXPECT_TRUE(ground.ActiveSelf());
    EXPECT_TRUE(trigger.ActiveSelf());
}

TEST_F(CameraFollowTest, ScriptedMovesFireTheirTriggers) {
    BuildWithRig();
    EXPECT_TRUE(mAnimator->IsInState("Intro"));
    // Damping in z is off during the intro and comes on with the run.
    EXPECT_FALSE(mRig->enableCameraDampZ);
    StartRunWithCamera();
    EXPECT_TRUE(mRig->enableCameraDampZ);
    Seconds(0.5f);

    // Death: following stops, the rig plays its death move and the look-at takes over.
    mRig->SetDeathCam();
    EXPECT_FALSE(mRig->followEnabled);
    EXPECT_TRUE(mLookAt->Enabled());
    EXPECT_TRUE(FramesUntil([&] { return mAnimator->IsInState("Death"); }, 30));
    const glm::vec3 stopped = mRigObject->GetTransform().Position();
    Seconds(1.0f);
    // Exact equality: with following off, nothing may move the rig object. The death move acts on
    // the pivot, as the next check shows.
    EXPECT_EQ(mRigObject->GetTransform().Position(), stopped);
    EXPECT_GT(mRig->Pivot()->LocalPosition().y, 1.0f) << "the death move lifts the pivot";

    // A continue: back to play, the main camera exactly at its stored pose, the rig at the runner.
    mRig->SetPlayCam();
    EXPECT_TRUE(mRig->followEnabled);
    EXPECT_FALSE(mLookAt->Enabled());
    // No frame has run since SetPlayCam, so the camera pose and the rig position must be set at
    // once and not blended.
    EXPECT_EQ(mMain->GetTransform().LocalPosition(), mRig->cameraOrigLocalPosition);
    ExpectSameRotation(mMain->GetTransform().LocalRotation(), mRig->cameraOrigLocalRotation);
    EXPECT_EQ(mRigObject->GetTransform().Position(), mRig->GetNewCameraPosition(mRunner->GetTransform()));
    // The animator passes through Restore before it is back in Follow, so the two states are
    // awaited in that order.
    EXPECT_TRUE(FramesUntil([&] { return mAnimator->IsInState("Restore"); }, 30));
    EXPECT_TRUE(FramesUntil([&] { return mAnimator->IsInState("Follow"); }, 90));

    // A fall into a hole.
    mRig->SetDropHoleCam();
    EXPECT_FALSE(mRig->followEnabled);
    EXPECT_TRUE(FramesUntil([&] { return mAnimator->IsInState("DropHole"); }, 30));

    // A won run only stops following.
    mRig->SetPlayCam();
    // Following was just switched on again by SetPlayCam, so its being off afterwards is the work
    // of SetWinCam.
    mRig->SetWinCam();
    EXPECT_FALSE(mRig->followEnabled);
}

TEST_F(CameraFollowTest, DeathLookAtLocksOnToTheBodyBelowThePelvis) {
    for (const bool instant : {true, false}) {
        SCOPED_TRACE(instant ? "instant" : "blended");
        // The rig is built in the first pass and used again in the second, which also shows that
        // the look-at can start afresh.
        if (mRigObject == nullptr) BuildWithRig();
        if (!mAnimator->IsInState("Follow")) StartRunWithCamera();
        Seconds(0.5f);
        mLookAt->instant = instant;
        // The angle between the camera's view direction and the line to a point 4 units below the
        // pelvis.
        auto offAngle = [&] {
            const glm::vec3 aim = PelvisPosition(mPelvis) - glm::vec3(0.0f, 4.0f, 0.0f);
            const engine::Transform& cam = mMain->GetTransform();
            return engine::VectorMath::Angle(cam.Forward(), aim - cam.Position());
        };
        const float before = offAngle();
        // The camera must start clearly off target, or the small angles below would prove nothing.
        EXPECT_GT(before, 5.0f);
        mRig->SetDeathCam();
        EXPECT_EQ(mLookAt->target.Get(), &mPelvis->GetGameObject());
        // The blend clock is back at zero on each death, including the second pass, where an
        // earlier look-at has already run.
        EXPECT_FLOAT_EQ(mLookAt->dt, 0.0f);
        Frame();
        if (instant) {
            EXPECT_LT(offAngle(), 0.2f);
        } else {
            EXPECT_GT(offAngle(), 1.0f) << "a blend, not a jump";
            // Long enough for the blend to finish. dt has then counted past 1, yet the camera
            // still holds its aim on the body.
            Seconds(1.2f);
            EXPECT_LT(offAngle(), 0.2f);
            EXPECT_GT(mLookAt->dt, 1.0f);
        }
        mRig->SetPlayCam();
        ExpectSameRotation(mMain->GetTransform().LocalRotation(), mRig->cameraOrigLocalRotation);
        // The next pass needs the animator back in Follow before it triggers another death.
        ASSERT_TRUE(FramesUntil([&] { return mAnimator->IsInState("Follow"); }, 120));
    }
}

class CameraSpecialViewTest : public CameraRigFixture {
protected:
    void SetUp() override {
        BuildWithRig();
        StartRunWithCamera();
        mWind = mRig->fxPowerupWind.Get();
        ASSERT_NE(mWind, nullptr);
        // The tests expect the field of view to return to exactly this value.
        ASSERT_FLOAT_EQ(mRig->defaultCameraFov, 60.0f);
    }
    engine::Transform& Pivot() { return *mRig->Pivot(); }
    engine::ParticleSystem* mWind = nullptr;
};

TEST_F(CameraSpecialViewTest, TrampolineWidensAndPullsBackThenReturns) {
    mRig->SetTrampolineCamera(true);
    EXPECT_FLOAT_EQ(mRig->cameraDampVelocityY, 0.2f);
    // The animator also moves the pivot, so it stays off while the special view is moving it.
    EXPECT_FALSE(mAnimator->Enabled());
    EXPECT_TRUE(mWind->IsPlaying());
    Seconds(1.0f);
    EXPECT_FLOAT_EQ(mMain->fieldOfView, 100.0f);
    EXPECT_FLOAT_EQ(Pivot().LocalPosition().z, -2.0f);
    // The trampoline view pulls back without lifting, unlike the power-up and blast views.
    EXPECT_FLOAT_EQ(Pivot().LocalPosition().y, 0.0f);

    mRig->SetTrampolineCamera(false);
    EXPECT_FLOAT_EQ(mRig->cameraDampVelocityY, 0.3f);
    EXPECT_FALSE(mWind->IsPlaying());
    Seconds(0.5f);
    EXPECT_FALSE(mAnimator->Enabled()) << "the animator waits for the pivot to come back";
    // 1.1 s since the switch-off, just past the one second that the way back takes.
    Seconds(0.6f);
    EXPECT_FLOAT_EQ(mMain->fieldOfView, 60.0f);
    EXPECT_FLOAT_EQ(Pivot().LocalPosition().z, 0.0f);
    EXPECT_TRUE(mAnimator->Enabled());
}

TEST_F(CameraSpecialViewTest, SwitchingOffHalfwayCancelsTheWayIn) {
    mRig->SetTrampolineCamera(true);
    Seconds(0.5f);
    const float halfway = Pivot().LocalPosition().z;
    // Between the start at 0 and the goal at -2, so the way in is really under way when it is
    // cancelled.
    EXPECT_LT(halfway, -0.3f);
    EXPECT_GT(halfway, -1.7f);
    mRig->SetTrampolineCamera(false);
    float lowest = halfway;
    for (int i = 0; i < 70; ++i) {
        Frame();
        // The lowest point over the whole return is kept, because a way in still running could
        // pull the pivot towards -2 for a while and leave no trace in the final pose.
        lowest = std::min(lowest, Pivot().LocalPosition().z);
    }
    EXPECT_GE(lowest, halfway - 1e-4f) << "the way in no longer pulls the pivot back";
    EXPECT_FLOAT_EQ(Pivot().LocalPosition().z, 0.0f);
    EXPECT_FLOAT_EQ(mMain->fieldOfView, 60.0f);
}

TEST_F(CameraSpecialViewTest, PowerupLiftsAndTiltsRelativelyAndGatesTheOtherViews) {
    mRig->SetPowerupCamera(true);
    EXPECT_TRUE(mRig->isPowerupCamera);
    EXPECT_FALSE(mAnimator->Enabled());
    EXPECT_TRUE(mWind->IsPlaying());
    Seconds(1.0f);
    EXPECT_FLOAT_EQ(mMain->fieldOfView, 100.0f);
    EXPECT_FLOAT_EQ(Pivot().LocalPosition().y, 12.0f);
    EXPECT_FLOAT_EQ(Pivot().LocalPosition().z, -2.0f);
    EXPECT_NEAR(PivotTilt(), 6.0f, 1e-3f);

    // While the power-up view is on, the trampoline and blast views do nothing at all.
    const glm::vec3 pose = Pivot().LocalPosition();
    // Switching off has to be ignored too: it would otherwise stop the wind and bring the pivot
    // back in the middle of the power-up.
    for (const bool on : {true, false}) {
        mRig->SetTrampolineCamera(on);
        mRig->SetBlastCamera(on);
        EXPECT_FLOAT_EQ(mRig->cameraDampVelocityY, 0.3f);
        EXPECT_TRUE(mWind->IsPlaying());
        Seconds(1.0f);
        EXPECT_EQ(Pivot().LocalPosition(), pose);
        EXPECT_NEAR(PivotTilt(), 6.0f, 1e-3f);
        EXPECT_FLOAT_EQ(mMain->fieldOfView, 100.0f);
        EXPECT_FALSE(mAnimator->Enabled());
    }

    // A second start after the first has settled turns another 6 degrees; the stop takes 6 back.
    mRig->SetPowerupCamera(true);
    // The height and distance go to fixed values, so a repeat leaves them alone, but the tilt is
    // added to what is there: 6 + 6 = 12.
    Seconds(1.0f);
    EXPECT_NEAR(PivotTilt(), 12.0f, 1e-3f);
    mRig->SetPowerupCamera(false);
    EXPECT_FALSE(mWind->IsPlaying());
    EXPECT_TRUE(mRig->isPowerupCamera) << "until the pivot is back";
    // The flag stays set during the way back, so the gate on the other views holds until the pivot
    // has returned.
    ASSERT_TRUE(FramesUntil([&] { return !mRig->isPowerupCamera; }, 70));
    // One stop undoes one start, 12 - 6 = 6, so the extra start leaves its 6 degrees behind.
    EXPECT_NEAR(PivotTilt(), 6.0f, 1e-3f);
    EXPECT_FLOAT_EQ(Pivot().LocalPosition().y, 0.0f);
    EXPECT_FLOAT_EQ(Pivot().LocalPosition().z, 0.0f);
    EXPECT_FLOAT_EQ(mMain->fieldOfView, 60.0f);
    EXPECT_TRUE(mAnimator->Enabled());
}

TEST_F(CameraSpecialViewTest, BlastSnapsUpFastAndEasesBack) {
    mRig->SetBlastCamera(true);
    EXPECT_FALSE(mAnimator->Enabled());
    EXPECT_FALSE(mWind->IsPlaying()) << "the blast has no wind";
    // The pivot has finished its move by now while the field of view is still widening, so the two
    // run on separate times.
    Seconds(0.2f);
    EXPECT_FLOAT_EQ(Pivot().LocalPosition().y, 12.0f);
    EXPECT_FLOAT_EQ(Pivot().LocalPosition().z, -2.0f);
    // The blast tilts by 12 degrees, twice as far as one power-up start.
    EXPECT_NEAR(PivotTilt(), 12.0f, 1e-3f);
    EXPECT_LT(mMain->fieldOfView, 100.0f) << "the field of view takes half a second";
    Seconds(0.3f);
    EXPECT_FLOAT_EQ(mMain->fieldOfView, 100.0f);

    mRig->SetBlastCamera(false);
    Seconds(0.5f);
    // Half a second in, the pivot is still above 1. The way back is much slower than the 0.2 s
    // snap up.
    EXPECT_GT(Pivot().LocalPosition().y, 1.0f);
    Seconds(0.6f);
    EXPECT_FLOAT_EQ(Pivot().LocalPosition().y, 0.0f);
    EXPECT_FLOAT_EQ(Pivot().LocalPosition().z, 0.0f);
    EXPECT_NEAR(PivotTilt(), 0.0f, 1e-3f);
    EXPECT_FLOAT_EQ(mMain->fieldOfView, 60.0f);
    EXPECT_TRUE(mAnimator->Enabled());
}

TEST_F(CameraSpecialViewTest, RunnerReachesTheRigThroughItsCameraInterface) {
    // The cast gives the address of the rig's interface part, so this compares the same object
    // even where that part does not lie at its start.
    ASSERT_EQ(mRunner->cameraShake(), static_cast<IRunCamera*>(mRig));
    mRunner->StartPowerup();
    Frame();
    // Starting the power-up on the runner must reach the rig's view and the shake without the test
    // calling either one.
    EXPECT_TRUE(mRig->isPowerupCamera);
    EXPECT_TRUE(mShake->IsShaking());
}

} // namespace
} // namespace runtest
