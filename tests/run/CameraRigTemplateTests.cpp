// The content behind the run cameras: the rig template's wiring and the runner template's animator,
// whose states follow the bools the runner's presentation sets.
#include "CameraRigFixture.h"

#include "engine/components/AudioListener.h"
#include "run/CameraDisableFog.h"
#include "run/CameraSkybox.h"

namespace runtest {
namespace {

// These tests check authored templates rather than component logic: the camera rig's references
// and hierarchy, and the runner animator's state graph. The first builds the whole run through the
// fixture, so the references can be compared with the live cameras, then starts a run to see the
// sky camera track them. The second instantiates the runner template on its own and drives its
// animator by hand, with no run in progress. A failure here points at the template content as
// readily as at the code that loads it.
class CameraRigTemplateTest : public CameraRigFixture {};

TEST_F(CameraRigTemplateTest, RigIsWiredAsTheRunExpects) {
    BuildWithRig();
    EXPECT_EQ(mRig, CameraFollow::instance);
    EXPECT_TRUE(mMain->GetGameObject().CompareTag("MainCamera"));
    EXPECT_EQ(mRender.MainCamera(), mMain);
    auto* listener = mMain->GetComponent<engine::AudioListener>();
    ASSERT_NE(listener, nullptr);
    EXPECT_TRUE(listener->IsActiveAndEnabled());
    // Together with the next line this fixes the chain rig, pivot, main camera. Each level can
    // then be moved or turned separately, and the camera inherits both.
    EXPECT_EQ(mRig->Pivot(), mMain->GetTransform().Parent());
    EXPECT_EQ(mRig->Pivot()->Parent(), &mRigObject->GetTransform());
    EXPECT_EQ(mRig->lookatCamera.Get(), mLookAt);
    EXPECT_FALSE(mLookAt->Enabled()) << "the look-at waits for a death";
    EXPECT_EQ(mRig->MainCameraShake(), mShake);
    EXPECT_NE(CameraToneMapping::instance, nullptr);
    EXPECT_EQ(CameraToneMapping::instance->GetComponent<engine::Camera>(), mMain);
    ASSERT_NE(mRig->fxPowerupWind.Get(), nullptr);
    EXPECT_FALSE(mRig->fxPowerupWind->IsPlaying());

    engine::Camera* sky = mRig->skyboxCamera.Get();
    ASSERT_NE(sky, nullptr);
    EXPECT_LT(sky->depth, mMain->depth) << "the sky is drawn first";
    EXPECT_NE(sky->GetComponent<CameraDisableFog>(), nullptr);
    auto* skybox = sky->GetComponent<CameraSkybox>();
    ASSERT_NE(skybox, nullptr);
    ASSERT_NE(skybox->fogPlane.Get(), nullptr);
    EXPECT_FALSE(skybox->fogPlane->ActiveSelf()) << "no city environment says it has one";
    EXPECT_EQ(sky->cullingMask & mMain->cullingMask, 0) << "each draws its own layers";

    // The sky camera keeps in step with the rig and the run camera.
    StartRunWithCamera();
    // The wait gives the rig time to move and turn, so that the comparison is not just between two
    // starting poses. Position must match exactly, while rotation is allowed rounding error.
    Seconds(0.5f);
    EXPECT_EQ(sky->GetTransform().Position(), mRigObject->GetTransform().Position());
    EXPECT_TRUE(engine::VectorMath::Approximately(sky->GetTransform().Rotation(), mMain->GetTransform().Rotation()));
}

TEST_F(CameraRigTemplateTest, RunnerAnimatorFollowsItsBools) {
    engine::GameObject* runner = mTemplates.Instantiate("Objects/Runner");
    ASSERT_NE(runner, nullptr);
    engine::Animator* animator = runner->GetComponentInChildren<engine::Animator>();
    ASSERT_NE(animator, nullptr);
    ASSERT_TRUE(animator->HasController());
    for (const char* bone : {"Root/Pelvis/LegL", "Root/Pelvis/LegR", "Root/Pelvis/Chest", "Root/Pelvis/Chest/ArmL",
                             "Root/Pelvis/Chest/ArmR", "Root/Pelvis/Chest/Head"}) {
        EXPECT_NE(animator->Bone(bone), nullptr) << bone;
    }
    Frame();
    EXPECT_TRUE(animator->IsInState("Run"));
    // The legs swing while running.
    const glm::quat legBefore = animator->Bone("Root/Pelvis/LegL")->LocalRotation();
    // The pose is compared over several frames because being in the Run state does not by itself
    // show that the clip reaches the bones.
    Frames(9);
    EXPECT_FALSE(engine::VectorMath::Approximately(animator->Bone("Root/Pelvis/LegL")->LocalRotation(), legBefore));

    // The rows run in order, each starting from the state the row before it reached. Row five sets
    // both Jump and Railing while on the rail and expects Jump, so a jump wins there; row eight
    // sets Falling and Railing while falling and expects Railing.
    const struct {
        bool jump;
        bool falling;
        bool railing;
        const char* state;
    } steps[] = {
        {true, true, false, "Jump"},     {false, true, false, "Falling"}, {false, false, false, "Run"},
        {false, false, true, "Railing"}, {true, false, true, "Jump"},     {false, false, false, "Run"},
        {false, true, false, "Falling"}, {false, true, true, "Railing"},  {false, false, false, "Run"},
    };
    for (const auto& step : steps) {
        animator->SetBool("Jump", step.jump);
        animator->SetBool("Falling", step.falling);
        animator->SetBool("Railing", step.railing);
        // Waiting for the transition to finish as well makes each row start from a settled state,
        // not halfway through a blend.
        EXPECT_TRUE(FramesUntil([&] { return animator->IsInState(step.state) && !animator->IsInTransition(); }, 30))
            << "expected " << step.state << ", in " << animator->CurrentStateName();
    }
}

} // namespace
} // namespace runtest
