#pragma once

#include "engine/assets/FieldSet.h"
#include "engine/random/Random.h"
#include "engine/render/RenderIds.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "run/IHeroFace.h"

namespace engine {
class MeshRenderer;
}

class EyeAnimator;
struct DataFacePoses;

// The face of a head: the mouth picture from the 2 x 3 mouth atlas and the two eyes, which blink
// at random intervals, roll when the runner is knocked out, or hold a photo pose. Sits on a head.
class FacialAnimator : public engine::Component, public IHeroFace {
public:
    using MouthState = HeroMouthState;

    engine::Ref<engine::MeshRenderer> rendererMouth;
    engine::Ref<EyeAnimator> eyeLeft;
    engine::Ref<EyeAnimator> eyeRight;
    engine::MaterialId materialMouth;
    const DataFacePoses* poses = nullptr;
    MouthState mouthState = MouthState::Happy;
    MouthState currectMouthState = MouthState::Happy;

    static void DeclareFields(engine::FieldSet<FacialAnimator>& fields);

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    void SetMouthHappy() { mouthState = MouthState::Happy; }
    void SetMouthSad() { mouthState = MouthState::Sad; }
    void SetMouthGrin() { mouthState = MouthState::Grin; }
    void StartPhotoPose(int poseIndex);
    void StopPhotoPose() { StartBlinkRoutine(); }
    void StartBlinkRoutine();
    void StopBlinkRoutine();
    [[nodiscard]] bool IsBlinking() const { return mBlinking; }
    // Seconds until the next blink of the running blink loop.
    [[nodiscard]] float NextBlinkSeconds() const { return mNextBlinkSeconds; }

    // The "_MainTex" offset of a mouth state's atlas cell.
    [[nodiscard]] static glm::vec2 MouthOffset(MouthState state);

    // IHeroFace
    void SetMouth(HeroMouthState state) override { mouthState = state; }
    void SetEyesRolling() override;
    void SetEyesNormal() override;

private:
    void OpenEyes();
    void ShowMouth(MouthState state);

    // Blinking as a timer, not a routine: nothing is allocated per blink.
    bool mBlinking = false;
    bool mWaitingFirstFrame = false;
    float mNextBlinkSeconds = 0.0f;
    bool mMaterialTaken = false;
    // The faces' own draws, so blinking never moves the game's random streams.
    engine::Random mBlinkRandom;
};
