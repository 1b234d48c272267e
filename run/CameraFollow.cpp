/*
 * Keeps the camera rig behind the runner in LateUpdate and lays scripted and special views over
 * that motion. Following moves the rig's own transform, while the special views tween the field of
 * view and the render camera's parent, called the pivot here. Start captures the height, camera
 * pose and field of view that later calls return to. The view tweens all have the pivot as their
 * target, so a view change can kill the running ones together before it starts its own.
 * isPowerupCamera shuts out the trampoline and blast views until the power-up view has eased out.
 */
#include "run/CameraFollow.h"

#include "engine/components/Animator.h"
#include "engine/components/Camera.h"
#include "engine/components/Collider.h"
#include "engine/components/ParticleSystem.h"
#include "engine/components/Physics.h"
#include "engine/math/Mathf.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "engine/tween/TweenManager.h"
#include "run/CameraLookAt.h"
#include "run/CameraShake.h"
#include "run/CameraToneMapping.h"
#include "run/RocketController.h"

#include <limits>

namespace {
constexpr float kNoSpeedLimit = std::numeric_limits<float>::infinity();
} // namespace

void CameraFollow::DeclareFields(engine::FieldSet<CameraFollow>& fields) {
    fields.Add("renderCamera", &CameraFollow::renderCamera)
        .Add("skyboxCamera", &CameraFollow::skyboxCamera)
        .Add("targetPlayer", &CameraFollow::targetPlayer)
        .Add("distanceFromCameraCenter", &CameraFollow::distanceFromCameraCenter)
        .Add("enableMovementY", &CameraFollow::enableMovementY)
        .Add("enableCameraDampZ", &CameraFollow::enableCameraDampZ)
        .Add("cameraDampVelocityY", &CameraFollow::cameraDampVelocityY)
        .Add("cameraDampVelocityZ", &CameraFollow::cameraDampVelocityZ)
        .Add("fxPowerupWind", &CameraFollow::fxPowerupWind)
        .Add("followEnabled", &CameraFollow::followEnabled);
}

void CameraFollow::Start() {
    // A second pass would record an already moved rig and camera as the resting values.
    if (mStarted) return;
    mStarted = true;
    // Must be read before the rig is placed below, since GetNewCameraPosition adds it to ylevel
    // when vertical movement is on.
    yoffset = GetTransform().Position().y;
    AcquireTarget();
    if (engine::GameObject* target = targetObject.Get()) {
        GetTransform().SetPosition(GetNewCameraPosition(target->GetTransform()));
    }
    engine::Camera* main = renderCamera.Get();
    if (main == nullptr) {
        if (engine::GameObject* tagged = GetWorld().FindWithTag("MainCamera")) main = tagged->GetComponent<engine::Camera>();
        renderCamera.Reset(main);
    }
    if (main != nullptr) {
        lookatCamera.Reset(main->GetComponent<CameraLookAt>());
        // Taken before any view has changed the camera: SetPlayCam restores this pose, and the
        // views ease back to this field of view.
        cameraOrigLocalPosition = main->GetTransform().LocalPosition();
        cameraOrigLocalRotation = main->GetTransform().LocalRotation();
        defaultCameraFov = main->fieldOfView;
    }
}

void CameraFollow::AcquireTarget() {
    // The runner comes first because the pelvis is searched for from it. References that already
    // exist are kept, so a target set in the scene is not replaced.
    if (!targetPlayer.Exists()) targetPlayer.Reset(RocketController::instance);
    if (!targetObject.Exists()) targetObject.Reset(CameraLookAt::FindPelvis(targetPlayer.Get()));
}

void CameraFollow::LateUpdate() {
    if (!followEnabled) return;
    // The runner may come after the rig (a scene that builds the street first).
    if (!targetObject.Exists()) AcquireTarget();
    Follow(GetTime().deltaTime());
}

void CameraFollow::Follow(float deltaTime) {
    engine::GameObject* target = targetObject.Get();
    if (target == nullptr) return;
    engine::Transform& transform = GetTransform();
    const glm::vec3 p = GetNewCameraPosition(target->GetTransform());
    const glm::vec3 current = transform.Position();
    float z = p.z;
    if (enableCameraDampZ) {
        // mVelocityZ is SmoothDamp's own state and has to survive from frame to frame.
        // cameraDampVelocityZ is passed as the smoothing time, not as a speed: a larger value
        // makes the rig lag more.
        z = engine::Mathf::SmoothDamp(current.z, p.z, mVelocityZ, cameraDampVelocityZ, kNoSpeedLimit, deltaTime);
    }
    float y = p.y;
    if (enableMovementY) {
        y = engine::Mathf::SmoothDamp(current.y, p.y, mVelocityY, cameraDampVelocityY, kNoSpeedLimit, deltaTime);
    }
    const glm::vec3 next(p.x, y, z);
    // Checked from the position the rig is about to take, so whatever blocks the view there is
    // already hidden when the rig arrives.
    HideOccluder(next);
    transform.SetPosition(next);
}

glm::vec3 CameraFollow::GetNewCameraPosition(const engine::Transform& target) const {
    const glm::vec3 t = target.Position();
    // With vertical movement off this returns the rig's present height, so Follow leaves y as it
    // is.
    const float y = enableMovementY ? ylevel + yoffset : GetTransform().Position().y;
    // The rig follows x only as far as the street's edges and trails in z: with a distance of 6, a
    // target at z = 50 puts it at 44.
    return {engine::Mathf::Clamp(t.x, -kStreetHalfWidth, kStreetHalfWidth), y, t.z - distanceFromCameraCenter};
}

void CameraFollow::HideOccluder(const glm::vec3& from) {
    engine::Physics* physics = GetWorld().Service<engine::Physics>();
    engine::GameObject* target = targetObject.Get();
    if (physics == nullptr || target == nullptr) return;
    const glm::vec3 toward = target->GetTransform().Position() - from;
    // With the target practically at the ray's origin there is no direction to cast in, and
    // normalising a zero vector would give NaN.
    if (glm::dot(toward, toward) < 1e-8f) return;
    engine::RaycastHit hit;
    // One hit is handled per call, so several blockers in a row take several frames to clear. The
    // whole object is deactivated, not just its drawing.
    if (physics->Raycast(from, glm::normalize(toward), hit, kOccluderRayLength, InsideFilterMask,
                         engine::QueryTriggers::Ignore) &&
        hit.HitCollider != nullptr) {
        // It stays hidden: the room that owns it is recycled long before the camera comes back.
        hit.HitCollider->GetGameObject().SetActive(false);
    }
}

// ---------------------------------------------------------------- scripted moves

void CameraFollow::SetGameStartCam() {
    // From here on z is damped whatever the scene set, so the rig eases after the runner instead
    // of holding an exact distance.
    enableCameraDampZ = true;
    SetTrigger(kTriggerStart);
}

void CameraFollow::SetDeathCam() {
    // Leaves the rig where it is. SetPlayCam is the way back: it turns following on again and the
    // look-at off.
    followEnabled = false;
    SetTrigger(kTriggerDead);
    if (CameraLookAt* look = lookatCamera.Get()) look->SetEnabled(true);
}

void CameraFollow::SetDropHoleCam() {
    followEnabled = false;
    SetTrigger(kTriggerDropHole);
}

void CameraFollow::SetWinCam() { followEnabled = false; }

void CameraFollow::SetPlayCam() {
    SetTrigger(kTriggerRestore);
    if (CameraLookAt* look = lookatCamera.Get()) look->SetEnabled(false);
    followEnabled = true;
    if (engine::Camera* main = renderCamera.Get()) {
        main->GetTransform().SetLocalPosition(cameraOrigLocalPosition);
        main->GetTransform().SetLocalRotation(cameraOrigLocalRotation);
    }
    if (RocketController* runner = targetPlayer.Get()) {
        // A jump, not an easing. It is measured from the runner's own transform, whereas Follow
        // goes back to targetObject on the next update.
        GetTransform().SetPosition(GetNewCameraPosition(runner->GetTransform()));
    }
    // The stored velocities belong to the motion before the jump; kept, they would push the rig
    // off its new place in the next frames.
    mVelocityY = 0.0f;
    mVelocityZ = 0.0f;
}

void CameraFollow::SetTrigger(const char* trigger) {
    if (engine::Animator* animator = RigAnimator()) animator->SetTrigger(trigger);
}

// ---------------------------------------------------------------- special views

void CameraFollow::SetTrampolineCamera(bool enabled) {
    // While the power-up view holds the pivot, requests to switch this view on or off are dropped.
    if (isPowerupCamera) return;
    CancelPivotTweens();
    if (enabled) {
        cameraDampVelocityY = kTrampolineDampY;
        UpdateFov(defaultCameraFov, kWideFov, kViewSeconds);
        // Switched off before the pivot moves, and on again only when the closing z tween ends, so
        // the animator and the tweens do not both drive the pose.
        SetAnimatorEnabled(false);
        TweenPivotZ(kViewBack, kViewSeconds, engine::Ease::InOutSine, false, false);
        SetWind(true);
    } else {
        cameraDampVelocityY = kNormalDampY;
        UpdateFovToDefault(kViewSeconds);
        SetWind(false);
        TweenPivotZ(0.0f, kViewSeconds, engine::Ease::InOutSine, true, false);
    }
}

void CameraFollow::SetPowerupCamera(bool enabled) {
    // There is no isPowerupCamera test here, so this view takes over from a trampoline or blast
    // view in progress.
    CancelPivotTweens();
    if (enabled) {
        UpdateFov(defaultCameraFov, kWideFov, kViewSeconds);
        SetAnimatorEnabled(false);
        TweenPivotY(kViewLift, kViewSeconds, engine::Ease::InOutSine);
        TweenPivotZ(kViewBack, kViewSeconds, engine::Ease::InOutSine, false, false);
        TurnPivot(kPowerupTilt, kViewSeconds, engine::Ease::InOutSine);
        SetWind(true);
        isPowerupCamera = true;
    } else {
        UpdateFovToDefault(kViewSeconds);
        SetWind(false);
        // Turns are relative while the y and z tweens aim at fixed positions, so the way back is
        // the opposite angle and not zero.
        TurnPivot(-kPowerupTilt, kViewSeconds, engine::Ease::InOutSine);
        TweenPivotY(0.0f, kViewSeconds, engine::Ease::InOutSine);
        // The last argument clears isPowerupCamera only when this tween completes, so the other
        // views stay locked out during the ease back as well.
        TweenPivotZ(0.0f, kViewSeconds, engine::Ease::InOutSine, true, true);
    }
}

void CameraFollow::SetBlastCamera(bool enabled) {
    if (isPowerupCamera) return;
    CancelPivotTweens();
    if (enabled) {
        UpdateFov(defaultCameraFov, kWideFov, kBlastFovSeconds);
        SetAnimatorEnabled(false);
        // InQuint holds back and then rushes: halfway through the time only 0.5 to the fifth
        // power, about 3 percent, of the move is done.
        TweenPivotY(kViewLift, kBlastInSeconds, engine::Ease::InQuint);
        TweenPivotZ(kViewBack, kBlastInSeconds, engine::Ease::InQuint, false, false);
        TurnPivot(kBlastTilt, kBlastInSeconds, engine::Ease::InQuint);
    } else {
        UpdateFovToDefault(kViewSeconds);
        TurnPivot(-kBlastTilt, kViewSeconds, engine::Ease::InOutSine);
        TweenPivotY(0.0f, kViewSeconds, engine::Ease::InOutSine);
        TweenPivotZ(0.0f, kViewSeconds, engine::Ease::InOutSine, true, false);
    }
}

void CameraFollow::UpdateFov(float from, float to, float seconds) {
    engine::TweenManager* tweens = Tweens();
    engine::Transform* pivot = Pivot();
    if (tweens == nullptr || pivot == nullptr) return;
    engine::Ref<engine::Camera> camera = renderCamera;
    // The pivot, not the camera, is the tween's target, so CancelPivotTweens stops the zoom
    // together with the movement.
    tweens->Value(from, to, seconds,
                  [camera](float fov) {
                      if (engine::Camera* c = camera.Get()) c->fieldOfView = fov;
                  })
        .SetEase(engine::Ease::InOutSine)
        .SetTarget(pivot);
}

void CameraFollow::UpdateFovToDefault(float seconds) {
    // Starts from the current value and not from kWideFov, so a view cut short while widening
    // narrows again without a jump.
    if (engine::Camera* camera = renderCamera.Get()) UpdateFov(camera->fieldOfView, defaultCameraFov, seconds);
}

engine::Transform* CameraFollow::Pivot() const {
    engine::Camera* camera = renderCamera.Get();
    // Null without a render camera or when that camera has no parent; the callers check for it and
    // then leave the view alone.
    return camera != nullptr ? camera->GetTransform().Parent() : nullptr;
}

engine::Animator* CameraFollow::RigAnimator() const { return GetComponent<engine::Animator>(); }

CameraShake* CameraFollow::MainCameraShake() const {
    engine::Camera* camera = renderCamera.Get();
    return camera != nullptr ? camera->GetComponent<CameraShake>() : nullptr;
}

engine::TweenManager* CameraFollow::Tweens() const { return GetWorld().Service<engine::TweenManager>(); }

void CameraFollow::SetAnimatorEnabled(bool enabled) {
    if (engine::Animator* animator = RigAnimator()) animator->SetEnabled(enabled);
}

void CameraFollow::SetWind(bool on) {
    engine::ParticleSystem* wind = fxPowerupWind.Get();
    if (wind == nullptr) return;
    if (on) {
        wind->Play();
    } else {
        wind->Stop();
    }
}

void CameraFollow::CancelPivotTweens() {
    engine::TweenManager* tweens = Tweens();
    engine::Transform* pivot = Pivot();
    if (tweens != nullptr && pivot != nullptr) tweens->KillTarget(pivot);
}

void CameraFollow::TweenPivotY(float to, float seconds, engine::Ease ease) {
    engine::TweenManager* tweens = Tweens();
    engine::Transform* pivot = Pivot();
    if (tweens == nullptr || pivot == nullptr) return;
    engine::Ref<engine::GameObject> object(&pivot->GetGameObject());
    tweens->To([object] { return object.Exists() ? object->GetTransform().LocalPosition().y : 0.0f; },
               [object](float y) {
                   if (!object.Exists()) return;
                   engine::Transform& t = object->GetTransform();
                   // Height and depth are tweened separately on the same pivot, so each setter
                   // reads the current position and replaces only its own axis; writing back a
                   // position captured at the start would undo the other tween.
                   glm::vec3 p = t.LocalPosition();
                   p.y = y;
                   t.SetLocalPosition(p);
               },
               to, seconds)
        .SetEase(ease)
        .SetTarget(pivot);
}

void CameraFollow::TweenPivotZ(float to, float seconds, engine::Ease ease, bool enableAnimatorAtEnd,
                               bool clearPowerupAtEnd) {
    engine::TweenManager* tweens = Tweens();
    engine::Transform* pivot = Pivot();
    // Checked apart from the tween manager because this method also carries the closing work.
    // Without that work the animator would stay off and isPowerupCamera would stay set.
    if (pivot == nullptr) return;
    if (tweens == nullptr) {
        // Nothing to animate with: take the end pose at once, so the view never sticks half-way.
        glm::vec3 p = pivot->LocalPosition();
        p.z = to;
        pivot->SetLocalPosition(p);
        if (enableAnimatorAtEnd) SetAnimatorEnabled(true);
        if (clearPowerupAtEnd) isPowerupCamera = false;
        return;
    }
    engine::Ref<engine::GameObject> object(&pivot->GetGameObject());
    engine::TweenBuilder tween = tweens->To(
        [object] { return object.Exists() ? object->GetTransform().LocalPosition().z : 0.0f; },
        [object](float z) {
            if (!object.Exists()) return;
            engine::Transform& t = object->GetTransform();
            glm::vec3 p = t.LocalPosition();
            p.z = z;
            t.SetLocalPosition(p);
        },
        to, seconds);
    tween.SetEase(ease).SetTarget(pivot);
    if (enableAnimatorAtEnd || clearPowerupAtEnd) {
        // The rig may be destroyed before the tween completes, so the callback holds a Ref instead
        // of a bare this.
        engine::Ref<CameraFollow> self(this);
        tween.OnComplete([self, enableAnimatorAtEnd, clearPowerupAtEnd] {
            CameraFollow* rig = self.Get();
            if (rig == nullptr) return;
            if (enableAnimatorAtEnd) rig->SetAnimatorEnabled(true);
            if (clearPowerupAtEnd) rig->isPowerupCamera = false;
        });
    }
}

void CameraFollow::TurnPivot(float degrees, float seconds, engine::Ease ease) {
    engine::TweenManager* tweens = Tweens();
    engine::Transform* pivot = Pivot();
    if (tweens == nullptr || pivot == nullptr) return;
    engine::Ref<engine::GameObject> object(&pivot->GetGameObject());
    // Applied as steps about the pivot's own x axis, so a turn cut short by a cancel keeps what it
    // turned and the next turn adds to it.
    tweens->Value(0.0f, degrees, seconds,
                  [object, turned = 0.0f](float angle) mutable {
                      if (!object.Exists()) return;
                      engine::Transform& t = object->GetTransform();
                      // The tween delivers the total angle since its start, so only the increase
                      // is applied: values of 2, 5 and 9 turn the pivot by 2, 3 and 4 degrees.
                      const float step = angle - turned;
                      turned = angle;
                      // Multiplying on the right turns in the pivot's own frame; on the left the
                      // step would go about the parent's x axis.
                      t.SetLocalRotation(t.LocalRotation() *
                                         glm::angleAxis(glm::radians(step), glm::vec3(1.0f, 0.0f, 0.0f)));
                  })
        .SetEase(ease)
        .SetTarget(pivot);
}

// ---------------------------------------------------------------- IRunCamera

void CameraFollow::Shake(float duration, float magnitude, bool useFadeOut) {
    // The shake component sits on the render camera itself, not on the rig; without one the
    // request is dropped.
    if (CameraShake* shake = MainCameraShake()) shake->Shake(duration, magnitude, useFadeOut);
}

void CameraFollow::ShakeBig() {
    if (CameraShake* shake = MainCameraShake()) shake->ShakeBig();
}

void CameraFollow::SetTonePowerup(bool enabled) {
    // Reached through its own instance and not through renderCamera, so the tone changes even when
    // the rig has no camera.
    if (CameraToneMapping* tone = CameraToneMapping::instance) tone->SetPowerup(enabled);
}
