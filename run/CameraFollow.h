#pragma once

#include "core/Singleton.h"
#include "engine/assets/FieldSet.h"
#include "engine/scene/Ref.h"
#include "engine/tween/Ease.h"
#include "run/IRunCamera.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <cstdint>

namespace engine {
class Animator;
class Camera;
class GameObject;
class ParticleSystem;
class Transform;
class TweenManager;
}
class CameraLookAt;
class CameraShake;
class RocketController;

// The camera rig of a run: follows the runner from behind and above, clamped to the street's width,
// hides obstacles between camera and runner, plays its scripted moves (start, death, drop, restore)
// through the animator on its object, and widens and lifts the view for the trampoline, power-up
// and blast. The run camera sits under a pivot child that the special views move; the run camera is
// the scene's main camera. The runner and its power-up reach the rig through IRunCamera.
class CameraFollow : public Singleton<CameraFollow>, public IRunCamera {
public:
    // Layers 8, 21 and 24: deadly obstacles, rails and platforms may hide the runner.
    static constexpr uint32_t InsideFilterMask = 18874624;
    static constexpr float kStreetHalfWidth = 9.5f;
    static constexpr float kOccluderRayLength = 7.0f;
    static constexpr float kWideFov = 100.0f;
    static constexpr float kTrampolineDampY = 0.2f;
    static constexpr float kNormalDampY = 0.3f;
    static constexpr float kViewSeconds = 1.0f;
    static constexpr float kViewLift = 12.0f;
    static constexpr float kViewBack = -2.0f;
    static constexpr float kPowerupTilt = 6.0f;
    static constexpr float kBlastTilt = 12.0f;
    static constexpr float kBlastInSeconds = 0.2f;
    static constexpr float kBlastFovSeconds = 0.5f;

    // Animator triggers of the rig's moves.
    static constexpr const char* kTriggerStart = "Start";
    static constexpr const char* kTriggerDead = "Dead";
    static constexpr const char* kTriggerDropHole = "DropHole";
    static constexpr const char* kTriggerRestore = "Restore";

    engine::Ref<engine::Camera> renderCamera;
    engine::Ref<engine::Camera> skyboxCamera;
    engine::Ref<RocketController> targetPlayer;
    engine::Ref<engine::GameObject> targetObject;
    engine::Ref<CameraLookAt> lookatCamera;
    glm::vec3 cameraOrigLocalPosition{0.0f};
    glm::quat cameraOrigLocalRotation{1.0f, 0.0f, 0.0f, 0.0f};
    float distanceFromCameraCenter = 2.0f;
    bool enableMovementY = true;
    bool enableCameraDampZ = false;
    float cameraDampVelocityY = 0.3f;
    float cameraDampVelocityZ = 0.1f;
    engine::Ref<engine::ParticleSystem> fxPowerupWind;
    float defaultCameraFov = 60.0f;
    float ylevel = 0.0f;
    float yoffset = 0.0f;
    bool followEnabled = true;
    bool isPowerupCamera = false;

    static void DeclareFields(engine::FieldSet<CameraFollow>& fields);

    void Start() override;
    void LateUpdate() override;

    // Run start: z smoothing on and the start move.
    void SetGameStartCam();
    void SetDeathCam();
    void SetDropHoleCam();
    void SetWinCam();
    // After a continue: back to following the runner, the main camera at its stored pose.
    void SetPlayCam();
    void SetTrampolineCamera(bool enabled) override;
    void SetPowerupCamera(bool enabled) override;
    void SetBlastCamera(bool enabled);

    // (x clamped to the street, height above the ground level or the rig's own, target z − distance).
    [[nodiscard]] glm::vec3 GetNewCameraPosition(const engine::Transform& target) const;
    // The run camera's field of view from `from` to `to` over seconds (ease-in-out sine); the tween
    // belongs to the pivot, so the special views' cancel stops it.
    void UpdateFov(float from, float to, float seconds);
    void UpdateFovToDefault(float seconds);

    // IRunCamera: the runner's shakes go to the main camera's shake.
    void Shake(float duration, float magnitude, bool useFadeOut) override;
    void ShakeBig() override;
    void SetGroundLevel(float y) override { ylevel = y; }
    void SetTonePowerup(bool enabled) override;

    // The run camera's parent, which the special views move; nullptr without a run camera.
    [[nodiscard]] engine::Transform* Pivot() const;
    [[nodiscard]] engine::Animator* RigAnimator() const;
    [[nodiscard]] CameraShake* MainCameraShake() const;

private:
    void AcquireTarget();
    void Follow(float deltaTime);
    void HideOccluder(const glm::vec3& from);
    void SetAnimatorEnabled(bool enabled);
    void SetTrigger(const char* trigger);
    void SetWind(bool on);
    void CancelPivotTweens();
    // Pivot moves on the pivot's tween key.
    void TweenPivotY(float to, float seconds, engine::Ease ease);
    void TweenPivotZ(float to, float seconds, engine::Ease ease, bool enableAnimatorAtEnd, bool clearPowerupAtEnd);
    void TurnPivot(float degrees, float seconds, engine::Ease ease);
    engine::TweenManager* Tweens() const;

    float mVelocityY = 0.0f;
    float mVelocityZ = 0.0f;
    bool mStarted = false;
};
