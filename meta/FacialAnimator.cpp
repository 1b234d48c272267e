/*
 * Turns two pieces of state into a moving face: the wanted mouth, which the setters only store,
 * and a countdown to the next blink. Update swaps the mouth picture when the wanted state differs
 * from the shown one, then runs the countdown and blinks both eyes in the same frame. Rolling eyes
 * and photo poses stop the countdown first so that no blink cuts into them, and StartBlinkRoutine
 * brings it back.
 */
#include "meta/FacialAnimator.h"

#include "engine/components/MeshRenderer.h"
#include "engine/components/RenderSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "meta/DataFacePoses.h"
#include "meta/EyeAnimator.h"
#include "meta/MouthCache.h"

namespace {

constexpr float kBlinkMinSeconds = 1.0f;
constexpr float kBlinkMaxSeconds = 5.0f;
constexpr int32_t kBlinkSeed = 0x5eed;

void BlinkIfActive(EyeAnimator* eye) {
    if (eye != nullptr && eye->GetGameObject().ActiveInHierarchy()) eye->SetBlink();
}

} // namespace

void FacialAnimator::DeclareFields(engine::FieldSet<FacialAnimator>& fields) {
    fields.Add("rendererMouth", &FacialAnimator::rendererMouth)
        .Add("eyeLeft", &FacialAnimator::eyeLeft)
        .Add("eyeRight", &FacialAnimator::eyeRight)
        .Add("mouthState", &FacialAnimator::mouthState);
}

void FacialAnimator::Awake() {
    // The seed is fixed, so each face draws the same series of gaps on every run.
    mBlinkRandom.InitState(kBlinkSeed);
}

void FacialAnimator::Start() {
    // ShowMouth replaces the renderer's shared material, so a second read would take a mouth's
    // material for the base one.
    if (mMaterialTaken) return;
    mMaterialTaken = true;
    if (engine::MeshRenderer* mouth = rendererMouth.Get()) materialMouth = mouth->SharedMaterial();
    // The first frame shows the wanted picture even when it equals the initial one.
    ShowMouth(mouthState);
}

void FacialAnimator::OnEnable() {
    StartBlinkRoutine();
    mouthState = MouthState::Happy;
}

void FacialAnimator::OnDisable() {
    StopBlinkRoutine();
}

glm::vec2 FacialAnimator::MouthOffset(MouthState state) {
    const int index = static_cast<int>(state);
    // The atlas is filled row by row with two columns: index 3 gives column 3 % 2 = 1 and row 3 /
    // 2 = 1, so the offset is (0.5, -0.333).
    return {index % 2 == 1 ? 0.5f : 0.0f, static_cast<float>(index / 2) * -0.333f};
}

void FacialAnimator::ShowMouth(MouthState state) {
    // Recorded before the checks, so Update does not try again every frame when the renderer or
    // material is missing.
    currectMouthState = state;
    engine::MeshRenderer* mouth = rendererMouth.Get();
    auto* system = GetWorld().Service<engine::RenderSystem>();
    if (mouth == nullptr || system == nullptr || !materialMouth.IsValid()) return;
    engine::RenderDevice& device = system->Device();
    const engine::MaterialId material = MouthCache::GetMaterial(device, state, materialMouth);
    const engine::Material* values = device.GetMaterial(material);
    if (values == nullptr) return;
    mouth->SetSharedMaterial(material);
    const glm::vec2 offset = MouthOffset(state);
    device.SetMaterialTextureScaleOffset(material, {values->TextureScaleOffset.x, values->TextureScaleOffset.y,
                                                    offset.x, offset.y});
}

void FacialAnimator::Update() {
    if (mouthState != currectMouthState) ShowMouth(mouthState);
    if (!mBlinking) return;
    // The first Update after a start only opens the eyes and draws a gap of 1 to 5 seconds; that
    // frame's time is not taken off it.
    if (mWaitingFirstFrame) {
        mWaitingFirstFrame = false;
        OpenEyes();
        mNextBlinkSeconds = mBlinkRandom.Range(kBlinkMinSeconds, kBlinkMaxSeconds);
        return;
    }
    mNextBlinkSeconds -= GetTime().deltaTime();
    // A long frame causes one blink at most: the overshoot is dropped and the next gap is drawn
    // whole.
    if (mNextBlinkSeconds > 0.0f) return;
    BlinkIfActive(eyeLeft.Get());
    BlinkIfActive(eyeRight.Get());
    mNextBlinkSeconds = mBlinkRandom.Range(kBlinkMinSeconds, kBlinkMaxSeconds);
}

void FacialAnimator::StartBlinkRoutine() {
    mBlinking = true;
    mWaitingFirstFrame = true;
}

void FacialAnimator::StopBlinkRoutine() {
    mBlinking = false;
    mWaitingFirstFrame = false;
}

void FacialAnimator::OpenEyes() {
    if (EyeAnimator* eye = eyeLeft.Get()) eye->SetOpen();
    if (EyeAnimator* eye = eyeRight.Get()) eye->SetOpen();
}

void FacialAnimator::SetEyesRolling() {
    StopBlinkRoutine();
    OpenEyes();
    if (EyeAnimator* eye = eyeLeft.Get()) eye->SetRolling(true);
    if (EyeAnimator* eye = eyeRight.Get()) eye->SetRolling(false);
}

void FacialAnimator::SetEyesNormal() {
    // Opens the eyes now; the restarted loop would do so only in its next Update.
    OpenEyes();
    StartBlinkRoutine();
}

void FacialAnimator::StartPhotoPose(int poseIndex) {
    StopBlinkRoutine();
    // Index -1, an index past the end or no pose data all leave the eyes open, with blinking still
    // stopped until StopPhotoPose.
    const bool posed = poseIndex != -1 && poses != nullptr && poseIndex >= 0 &&
                       poseIndex < static_cast<int>(poses->facePoses.size());
    if (!posed) {
        OpenEyes();
        return;
    }
    const FacePose& pose = poses->facePoses[static_cast<size_t>(poseIndex)];
    if (EyeAnimator* eye = eyeLeft.Get()) eye->SetRotations(pose.left);
    if (EyeAnimator* eye = eyeRight.Get()) eye->SetRotations(pose.right);
}
