#pragma once

#include "engine/assets/FieldSet.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

class RocketController;

// The death look-at: while enabled it turns the main camera towards the runner's fallen body,
// locking on over about a second (or at once when instant). Sits on the main camera, disabled
// until the rig's death view switches it on.
class CameraLookAt : public engine::Component {
public:
    // The camera aims this far below the body, so the body sits high in the frame.
    static constexpr float kTargetLowering = 4.0f;

    engine::Ref<RocketController> targetPlayer;
    bool instant = false;
    // The runner's pelvis, taken when enabled.
    engine::Ref<engine::GameObject> target;
    // Blend factor towards the target rotation; grows by the frame time from 0.
    float dt = 0.0f;

    static void DeclareFields(engine::FieldSet<CameraLookAt>& fields);

    void OnEnable() override;
    void LateUpdate() override;

    // The runner's ragdoll pelvis, or the runner's own object when it has no ragdoll; nullptr without a runner.
    [[nodiscard]] static engine::GameObject* FindPelvis(RocketController* runner);
};
