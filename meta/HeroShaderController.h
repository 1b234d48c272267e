#pragma once

#include "engine/assets/FieldSet.h"
#include "engine/render/RenderIds.h"
#include "engine/scene/Component.h"

// The power-up look of a hero model: drives the torso material's "_BlendPhase" (below 0 plain,
// 0 the power-up look, 0..1..0 while it blinks). Sits on a hero model; the model loader hands it the
// torso's material. The blink loop is a timer, so shading never allocates.
class HeroShaderController : public engine::Component {
public:
    engine::MaterialId material;
    float blendTime = 1.0f;
    float blinkWaitTime = 1.5f;
    bool blendEnabled = false;
    bool blinkActive = false;
    float time = 0.0f;

    static void DeclareFields(engine::FieldSet<HeroShaderController>& fields);

    void Start() override;
    void Update() override;

    void SetMaterial(engine::MaterialId value);
    void StartPowerup();
    void StopPowerup();

    // The value "_BlendPhase" gets this frame.
    [[nodiscard]] float BlendPhase() const;

private:
    void Write(float phase);

    bool mRoutineRunning = false;
    float mRoutineSeconds = 0.0f; // time into the current on-and-off cycle
};
