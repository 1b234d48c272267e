/*
 * Drives the runner from physics step to physics step: swipe input becomes sideways velocity and
 * heading, a force along the slope gives the forward speed, and a ground probe decides whether
 * height is pinned, lifted or left to gravity. The state field selects which of these parts run,
 * and hits, holes and the finished target change it. Jumps, slams, blasts and drops are routines
 * that span frames and wait on the grounded flag or on timers. Start has to run first, since it
 * finds the components and sets the flag that the step and frame methods check.
 */
#include "run/RocketController.h"

#include "core/TouchHandler.h"
#include "engine/components/Collider.h"
#include "engine/components/Collision.h"
#include "engine/components/Physics.h"
#include "engine/components/Rigidbody.h"
#include "engine/log/Log.h"
#include "engine/random/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "run/IPlayerAnimator.h"
#include "run/IPlayerFx.h"
#include "run/IRunCamera.h"
#include "run/IRunnerModel.h"
#include "run/IRunnerRagdoll.h"
#include "run/IStreetBorders.h"
#include "run/IStreetSpeed.h"
#include "run/IKickable.h"
#include "run/PlayerPowerupController.h"
#include "run/ShieldController.h"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>

namespace {

using Constraints = engine::RigidbodyConstraints;

constexpr uint32_t kFreezeRotation = static_cast<uint32_t>(Constraints::FreezeRotation);
// On flat street the runner's collision with the ground layer is off, so the frozen height is what
// holds it up.
constexpr uint32_t kFreezeRotationAndY =
    static_cast<uint32_t>(Constraints::FreezeRotation | Constraints::FreezePositionY);

constexpr float kProbeHeight = 1.0f;
constexpr float kProbeLength = 5.0f;
constexpr float kGroundedDistance = 0.5f;
constexpr float kJumpableDistance = 2.5f;
// Slopes within 0.1 degrees of level count as flat for VerticalControl.
constexpr float kFlatAngle = 0.1f;
constexpr float kDeepAngle = -10.0f;
constexpr float kDeepAngleSeconds = 0.1f;
// Applied on each physics step of a fall, so it compounds: 10 becomes 12, then 14.4, until
// kMinVerticalSpeed caps it.
constexpr float kFallGrowth = 1.2f;
constexpr float kMinVerticalSpeed = -80.0f;
constexpr float kUnderStreetLift = 1000.0f;
// How far a landing may leave the runner sunk into the street before it is put back on top.
constexpr float kSunkLimit = 0.3f;
constexpr float kSteeringDeadZone = 0.4f;
constexpr float kHeadingPerInput = -12.0f;
constexpr float kCompletedAcceleration = 6.0f;
constexpr float kCompletedMaxFactor = 1.5f;
constexpr float kStepDistanceGrowth = 50;
constexpr float kSteeringClampGrowth = 0.7f;
constexpr float kDroppedRemoveHeight = -180.0f;
constexpr float kCameraGroundDistance = 1.0f;
constexpr float kJumpStartSeconds = 0.1f;
constexpr float kSpinDegrees = 1080.0f;
constexpr float kSpinSeconds = 1.0f;
constexpr float kSlamSweepSmall = 5.0f;
constexpr float kSlamSweepLarge = 8.0f;
constexpr float kSlamLiftPerMass = 1000.0f;
constexpr float kBumperDrag = 0.7f;
constexpr float kBumperSeconds = 1.0f;
constexpr float kSlidingSensitivity = 0.05f;
constexpr float kDeathPushNormal = 70.0f;
constexpr float kDeathPushUp = 50.0f;
constexpr float kBlastStepSeconds = 0.01f;
constexpr float kBlastExplosionForce = 10000.0f;
constexpr float kBlastUpwardsModifier = 5.0f;
constexpr float kBlastPush = 5000.0f;
constexpr float kDropPush = 1000.0f;
constexpr float kDropHatDelaySeconds = 0.3f;
constexpr float kRestoreHeight = 5.0f;
constexpr float kRunStartSeconds = 0.2f;

// Yaw in (-180, 180].
float WrapDegrees(float degrees) {
    // The remainder lies between -360 and 360, so one correction is enough: 270 becomes -90, and
    // -180 becomes 180.
    float wrapped = std::fmod(degrees, 360.0f);
    if (wrapped <= -180.0f) wrapped += 360.0f;
    if (wrapped > 180.0f) wrapped -= 360.0f;
    return wrapped;
}

} // namespace

void RocketController::DeclareFields(engine::FieldSet<RocketController>& fields) {
    fields.Add("maxRotation", &RocketController::maxRotation)
        .Add("worldGravity", &RocketController::worldGravity)
        .Add("stopped", &RocketController::stopped)
        .Add("shieldController", &RocketController::shieldController)
        .Add("cheat", &RocketController::cheat)
        .Add("maxSpeedNormal", &RocketController::maxSpeedNormal)
        .Add("maxSpeedIdle", &RocketController::maxSpeedIdle)
        .Add("rotationStep", &RocketController::rotationStep);
}

void RocketController::DeclareMethods(engine::MethodSet<RocketController>& methods) {
    // Invoke and CancelInvoke refer to the method by this name, so it must be registered under the
    // same constant.
    methods.Add(kAllowJumpDownBlastMethod, &RocketController::AllowJumpDownBlast);
}

// ---------------------------------------------------------------- creation and run start

void RocketController::Start() {
    // A second pass would scale the speeds again and add the event handlers twice. The flag also
    // tells OnDestroy whether there are handlers to remove.
    if (mCreated) return;
    mCreated = true;
    mSlam.Hits.reserve(kSlamScratch);
    mSlam.Rivals.reserve(kSlamScratch);
    mSlam.Lifted.reserve(kSlamScratch);
    if (TouchHandler::instance != nullptr) TouchHandler::instance->touchEnabled = false;

    const float level = IStreetSpeed::current != nullptr ? IStreetSpeed::current->GetSpeedLevelFactor()
                                                         : kDefaultSpeedLevelFactor;
    const float f = level * kSpeedLevelScale;
    maxSpeedNormal *= f;
    maxSpeedIdle *= f;
    // Turning speed takes only a fifth of the change in running speed: a factor of 1.5 gives 1.1.
    rotationStep *= (f - 1.0f) * 0.2f + 1.0f;

    engine::GameObject& self = GetGameObject();
    rigidBody.Reset(self.GetComponent<engine::Rigidbody>());
    mFx.Reset(self.GetComponent<IPlayerFx>());
    mAnimator.Reset(self.GetComponentInChildren<IPlayerAnimator>(true));
    powerupController.Reset(self.GetComponent<PlayerPowerupController>());
    startPos = GetTransform().Position();
    // This sets gravity for the whole physics world, not just for the runner.
    if (engine::Physics* physics = GetWorld().Service<engine::Physics>()) physics->SetGravity(worldGravity);
    if (engine::Rigidbody* body = rigidBody.Get()) {
        body->SetVelocity({body->Velocity().x, 0.0f, maxSpeedIdle});
        // This value limits how fast the solver pushes overlapping bodies apart. The raised limit
        // lets the runner be pushed out of an overlap quickly.
        body->SetMaxDepenetrationVelocity(body->MaxDepenetrationVelocity() * 1000.0f);
    }
    IRunCamera* camera = nullptr;
    if (engine::GameObject* main = GetWorld().FindWithTag("MainCamera")) camera = main->GetComponent<IRunCamera>();
    if (camera == nullptr) camera = GetWorld().FindObjectOfType<IRunCamera>();
    mCamera.Reset(camera);
    // ragdoll() goes through this reference, so it must be set before the block below. That block
    // then fills the body list before switching it, because SetRagdoll acts on listed bodies.
    mCharacterModel.Reset(self.GetComponentInChildren<IRunnerModel>(true));
    if (IRunnerRagdoll* body = ragdoll()) {
        body->RefreshBodies();
        body->SetRagdoll(false);
    }

    if (GameEngine* game = GameEngine::instance) {
        // The reference is kept so that OnDestroy removes the handler from the same object it was
        // added to.
        mGameEngine.Reset(game);
        game->OnPaintTargetCompleted.Add(this, &RocketController::HandlePaintTargetCompleted);
    }
    IRunnerModel::OnHeroModified.Add(this, &RocketController::HandleHeroModified);
    PlayerPowerupController::OnPowerupActivate.Add(this, &RocketController::HandlePowerupActivate);

    // Slides and bumpers change the drag and return to this value when they end.
    if (engine::Rigidbody* body = rigidBody.Get()) initialDrag = body->Drag();
    // Forced, because the cached flag may already read false while the physics world still has the
    // layers colliding.
    SetGroundCollision(false, true);
}

void RocketController::OnDestroy() {
    if (mCreated) {
        IRunnerModel::OnHeroModified.Remove(this, &RocketController::HandleHeroModified);
        PlayerPowerupController::OnPowerupActivate.Remove(this, &RocketController::HandlePowerupActivate);
        // The run state normally goes with the runner's scene; a runner destroyed alone must not
        // leave a handler behind in it.
        if (GameEngine* game = mGameEngine.Get()) {
            game->OnPaintTargetCompleted.Remove(this, &RocketController::HandlePaintTargetCompleted);
        }
    }
    Singleton<RocketController>::OnDestroy();
}

void RocketController::StartRun() {
    StartRoutine(StartRunRoutine());
}

engine::Routine RocketController::StartRunRoutine() {
    if (TouchHandler::instance != nullptr) TouchHandler::instance->touchEnabled = true;
    // Distance is counted from here, so any way covered while idling before the run is left out.
    startPos = GetTransform().Position();
    co_await engine::WaitForSeconds(kRunStartSeconds);
    // Speed and swipes come in two stages: the normal speed target applies after 0.2 seconds, and
    // swipes are accepted after 0.4.
    isIdle = false;
    co_await engine::WaitForSeconds(kRunStartSeconds);
    actionsEnabled = true;
}

// ---------------------------------------------------------------- physics step

void RocketController::FixedUpdate() {
    if (!mCreated) return;
    if (state == State::Dropped) {
        IRunnerRagdoll* doll = ragdoll();
        engine::Rigidbody* pelvis = doll != nullptr ? doll->Pelvis() : nullptr;
        // A dropped doll keeps falling until its pelvis passes this height, then its bodies leave
        // the simulation and the rest of the step is skipped.
        if (pelvis != nullptr && pelvis->Position().y < kDroppedRemoveHeight) {
            doll->RemoveFromSimulation();
            return;
        }
    }
    engine::Rigidbody* body = rigidBody.Get();
    if (body == nullptr) return;

    // Dead and dropped runners get no steering, drive or actions, but they still pass through
    // VerticalControl and UpdateHeading.
    const bool moving = state == State::Running || state == State::Completed;
    float sideways = body->Velocity().x;
    if (moving) {
        sideways = Steering(sideways);
        ApplyDrive();
    }
    const float vertical = VerticalControl();
    // Sideways and vertical speed are written together, while z is passed through because forward
    // motion comes from the force in ApplyDrive.
    body->SetVelocity({sideways, vertical, body->Velocity().z});

    if (moving) {
        // Actions come after the velocity write. A jump impulse given before it could be
        // overwritten by the vertical speed computed above.
        ActionCheck();
        if (state == State::Running) SpeedSteps();
    }
    UpdateHeading();
}

float RocketController::Steering(float vx) {
    const TouchHandler* touch = TouchHandler::instance;
    const float scale = GetTime().timeScale();
    // Dividing by the time scale makes a drag count more in slow motion: a delta of 2 at half
    // speed counts as 4. A scale of zero gives no input instead of a division by zero.
    const float d = touch != nullptr && scale > 0.0f ? touch->deltaX / scale : 0.0f;
    // Input is dropped before it reaches rotationDeltaX, so the heading does not turn either. The
    // current sideways speed is kept.
    if (!steeringEnabled) return vx;
    rotationDeltaX += d;
    if (std::fabs(d) <= kSteeringDeadZone) return vx;
    const float s = steeringHandicap ? handicapSensitivity : STEERING_SENSITIVITY * 0.35f;
    const float limit = maxSteeringClamp * STEERING_SENSITIVITY;
    // Input adds to the present sideways speed and does not replace it. With the sliding
    // sensitivity of 0.05, a delta of 3 adds 0.3. The clamp grows with each speed step.
    return std::clamp(vx + 2.0f * d * s, -limit, limit);
}

void RocketController::UpdateHeading() {
    engine::Transform& transform = GetTransform();
    const glm::vec3 euler = transform.EulerAngles();
    // The heading is the yaw with its sign turned, wrapped so that it is measured from straight
    // ahead: a yaw of 350 reads as 10.
    float h = -WrapDegrees(euler.y);
    const float before = h;
    if (std::fabs(rotationDeltaX) > kSteeringDeadZone) {
        const float target = std::clamp(kHeadingPerInput * rotationDeltaX, -maxRotation, maxRotation);
        // Moves a fifth of the way to the target on each step. If maxRotation allows 12 degrees, a
        // steady delta of 1 takes the heading from 0 to -2.4 and then to -4.32.
        h = 0.2f * target + 0.8f * h;
    } else if (!steeringHandicap) {
        const float step = rotationStep * 2.5f * STEERING_SENSITIVITY;
        if (std::fabs(h) > step) {
            h -= std::copysign(step * (GetTime().fixedDeltaTime() / kReferenceStep), h);
        } else {
            // Snapping to zero within one step keeps the heading from swinging back and forth
            // across straight ahead.
            h = 0.0f;
        }
    }
    // Input counts for one physics step only; left standing, it would go on turning the runner
    // after the finger stops.
    rotationDeltaX = 0.0f;
    // Turning the object moves the body with it; skip the write when nothing changed.
    if (h != before) transform.SetEulerAngles({euler.x, -h, euler.z});
}

void RocketController::ApplyDrive() {
    engine::Rigidbody* body = rigidBody.Get();
    const float current = body->Velocity().z;
    float target = maxSpeedNormal;
    if (isIdle) {
        target = maxSpeedIdle;
    } else if (state == State::Completed) {
        // The finished runner speeds up by 6 per second to at most one and a half times normal.
        // With a normal speed of 30 the target is 36 after one second and stops rising at 45,
        // after 2.5 seconds.
        target = std::clamp(maxSpeedNormal + kCompletedAcceleration * timeCounterCompleted, maxSpeedNormal,
                            kCompletedMaxFactor * maxSpeedNormal);
        timeCounterCompleted += GetTime().fixedDeltaTime();
    } else if (const PlayerPowerupController* powerup = powerupController.Get(); powerup != nullptr && powerup->isActive) {
        target = std::min(maxSpeedNormal * POWERUP_SPEED_MULTIPLIER, MAX_SPEED_POWERUP);
    }
    // Nothing brakes a runner that is above its target, for example after a power-up ends; drag
    // brings the speed down.
    if (current >= target) return;
    // With the body's drag this force makes the target its terminal speed.
    const float magnitude = body->Mass() * body->Drag() * target;
    // The force is scaled by mass and drag, so a body without drag gets no drive at all. With mass
    // 1, drag 2 and target 30 the force is 60, which equals the drag at speed 30.
    if (magnitude <= 0.0f || stopped) return;
    // Along +z turned by -groundAngle about x, so it follows the slope.
    const float a = glm::radians(-groundAngle);
    // On a rise of 30 degrees this is about (0, 0.5, 0.87), up and forward. On flat ground it is
    // plain +z.
    const glm::vec3 direction{0.0f, -std::sin(a), std::cos(a)};
    body->AddForce(direction * magnitude);
}

void RocketController::ProbeGround() {
    const engine::Physics* physics = GetWorld().Service<engine::Physics>();
    const glm::vec3 position = GetTransform().Position();
    engine::RaycastHit hit;
    bool found = false;
    if (physics != nullptr) {
        // The first offset that hits decides, even if another would find higher ground. Several
        // offsets keep the runner supported when one ray misses past an edge. Each ray starts 1
        // above the position and is 5 long, so it reaches 4 below.
        for (float x : xpoints) {
            const glm::vec3 origin = position + glm::vec3(x, kProbeHeight, 0.0f);
            if (physics->Raycast(origin, {0.0f, -1.0f, 0.0f}, hit, kProbeLength, GroundedLayerMask,
                                 engine::QueryTriggers::Ignore)) {
                found = true;
                break;
            }
        }
    }
    if (!found) {
        grounded = false;
        // Any value above the grounded and jumpable distances would do; 10 makes both tests fail.
        distanceFromGround = 10.0f;
        groundAngle = 0.0f;
        isRailing = false;
        isPlatform = false;
        return;
    }
    hitPoint = hit.Point;
    distanceFromGround = position.y - hit.Point.y;
    // The distance is negative when the runner is sunk below the surface, and that counts as
    // grounded too.
    grounded = distanceFromGround <= kGroundedDistance;
    const int layer = hit.HitCollider != nullptr ? hit.HitCollider->GetGameObject().Layer() : -1;
    isPlatform = layer == kLayerPlatform;
    isRailing = layer == kLayerRail;
    // Signed angle from the surface normal to up about +x: positive on a rise ahead, negative on
    // a drop ahead.
    groundAngle = glm::degrees(std::atan2(-hit.Normal.z, hit.Normal.y));
    // A steep descent is treated like a rail once it has lasted longer than 0.1 seconds, so a
    // brief dip or edge under the probe does not trigger it. Jumping resets the timer.
    if (distanceFromGround <= kJumpableDistance && groundAngle < kDeepAngle && !isJumping()) {
        deepAngleTime += GetTime().fixedDeltaTime();
        if (deepAngleTime > kDeepAngleSeconds) isRailing = true;
    } else {
        deepAngleTime = 0.0f;
    }
}

float RocketController::VerticalControl() {
    engine::Rigidbody* body = rigidBody.Get();
    float vy = body->Velocity().y;
    // Returning before the probe means grounded and the ground distance keep their last values in
    // these states. Routines that wait for grounded cannot count on it changing here.
    if (isIdle || state == State::Dead) return vy;
    if (state == State::Dropped) return 0.0f;

    ProbeGround();
    const float y = GetTransform().Position().y;
    // Only level ground is handled here. On a slope the runner takes the other branch even when
    // grounded, because its height must stay free to change.
    if (grounded && groundAngle >= -kFlatAngle && groundAngle <= kFlatAngle) {
        if (isPlatform) {
            SetConstraintsIfChanged(kFreezeRotation);
            SetGroundCollision(true);
        } else {
            // On level street the ground collision is off and the height is held by the constraint
            // below, or by the lift when the runner is under the surface.
            SetGroundCollision(false);
            if (y < 0.0f) {
                body->AddForce({0.0f, kUnderStreetLift, 0.0f});
                vy = 0.0f;
                SetConstraintsIfChanged(kFreezeRotation);
                // The lift is slow, and a runner sunk in front of a raised piece (a ramp's foot)
                // is held under it for good; a landing that sank past the street's rim is put
                // back on the surface at once.
                if (y < -kSunkLimit) {
                    glm::vec3 position = GetTransform().Position();
                    position.y = 0.0f;
                    GetTransform().SetPosition(position);
                }
            } else {
                SetConstraintsIfChanged(kFreezeRotationAndY);
            }
        }
    } else {
        // After the finish the runner is held at street level and counted as grounded, even when
        // the probe found nothing. The camera update below is skipped.
        if (state == State::Completed && y <= 0.0f) {
            SetConstraintsIfChanged(kFreezeRotationAndY);
            grounded = true;
            return body->Velocity().y;
        }
        if (vy < 0.0f) vy *= kFallGrowth;
        // In the air or on a slope the height must be free, and the ground solid again so that it
        // can catch a landing.
        SetConstraintsIfChanged(kFreezeRotation);
        SetGroundCollision(true);
    }

    if (IRunCamera* camera = cameraShake()) {
        if (!isJumping()) {
            // The camera follows the runner's height on the ground but not during a jump's rise,
            // so the view does not bob. It resumes once the runner is near the ground or below its
            // take-off height.
            camera->SetGroundLevel(y);
        } else if (jumpPhase == JumpPhase::JumpingNormal && (distanceFromGround < kCameraGroundDistance || y < jumpStartY)) {
            camera->SetGroundLevel(y);
        }
    }
    return std::max(vy, kMinVerticalSpeed);
}

void RocketController::SpeedSteps() {
    const GameEngine* game = GameEngine::instance;
    if (game == nullptr || game->distanceInt() < nextSpeedIncrement) return;
    // The gap to the next step is added before it grows. If the gap is 100, the threshold rises by
    // 100, then 150, then 200. At most one step is taken per call.
    nextSpeedIncrement += speedIncrementDistance;
    speedIncrementDistance += static_cast<int>(kStepDistanceGrowth);
    maxSteeringClamp += kSteeringClampGrowth;
    totalSpeedIncrease += speedIncrement;
    maxSpeedNormal += speedIncrement;
}

void RocketController::SetGroundCollision(bool enabled, bool force) {
    // VerticalControl asks for this on each step, so the physics world is only touched when the
    // wanted state differs from the cached one.
    if (!force && groundCollisionEnabled == enabled) return;
    groundCollisionEnabled = enabled;
    if (engine::Physics* physics = GetWorld().Service<engine::Physics>()) {
        physics->IgnoreLayerCollision(kLayerRunner, kLayerGround, !enabled);
    }
}

void RocketController::SetConstraintsIfChanged(uint32_t constraints) {
    engine::Rigidbody* body = rigidBody.Get();
    if (body == nullptr) return;
    const auto wanted = static_cast<engine::RigidbodyConstraints>(constraints);
    if (body->Constraints() != wanted) body->SetConstraints(wanted);
}

// ---------------------------------------------------------------- frame

void RocketController::Update() {
    if (!mCreated || (state != State::Running && state != State::Completed)) return;
    const engine::Rigidbody* body = rigidBody.Get();
    if (IPlayerAnimator* anim = animator()) {
        if (!isJumping() && body != nullptr) anim->SetRunSpeed(body->Velocity().z);
        // The animation uses the wider jumpable distance, 2.5 against 0.5 for grounded, so small
        // gaps below the feet do not show as falling.
        anim->SetGrounded(isIdle || (distanceFromGround <= kJumpableDistance && !isJumping()));
        anim->SetRailing(isRailing || isSliding);
    }
    const bool slide = isRailing || isSliding;
    // The effect is told only about changes, not about each frame of a slide.
    if (slide != mSlideFx) {
        mSlideFx = slide;
        if (IPlayerFx* fx = fxEngine()) fx->SetSliding(slide);
    }
    // Distance stops counting while idling and once the target is complete.
    if (!isIdle && state != State::Completed && GameEngine::instance != nullptr) {
        GameEngine::instance->UpdateDistance(distance());
    }
}

// ---------------------------------------------------------------- actions

void RocketController::ActionCheck() {
    if (TouchHandler* touch = TouchHandler::instance) {
        // Swipes made too early are thrown away; otherwise they would be carried out when actions
        // become enabled.
        if (!actionsEnabled) {
            touch->swipingUp = false;
            touch->swipingDown = false;
        } else if (touch->swipingUp) {
            touch->swipingUp = false;
            StartRoutine(JumpRoutine());
        } else if (touch->swipingDown) {
            touch->swipingDown = false;
            if (isJumping() && !jumpDownActive) StartRoutine(JumpDownRoutine());
        }
    }
    if (trampolineTrigger) {
        // TrampolineJump only leaves a request, and it is carried out here in the physics step.
        // Two requests before the same step give one jump, with the later force.
        trampolineTrigger = false;
        StartRoutine(TrampolineJumpRoutine());
    }
}

engine::Routine RocketController::JumpRoutine() {
    engine::Rigidbody* body = rigidBody.Get();
    if (!allowJump() || isSliding || body == nullptr) co_return;
    // A timer left from the previous jump could otherwise allow the slam too early in this one.
    CancelInvoke(kAllowJumpDownBlastMethod);
    allowJumpDownBlast = false;
    // On flat street the height is frozen, and the impulse below would have no effect.
    SetConstraintsIfChanged(kFreezeRotation);
    jumpPhase = JumpPhase::JumpingStart;
    if (IPlayerAnimator* anim = animator()) anim->SetJump(true);
    if (IPlayerFx* fx = fxEngine()) fx->PlayJump();
    Invoke(kAllowJumpDownBlastMethod, SWIPE_DOWN_DELAY);
    // A fast landing can leave the body sunk into the road (the swept landing stops the body's
    // centre, not its feet), and the street lifts it back only slowly. Taking off from the
    // street's surface keeps the jump's first step above the grounded distance from any depth.
    glm::vec3 position = GetTransform().Position();
    if (position.y < 0.0f) {
        position.y = 0.0f;
        GetTransform().SetPosition(position);
    }
    jumpStartY = position.y;
    body->AddForce({0.0f, JUMP_FORCE, 0.0f}, engine::ForceMode::Impulse);
    // grounded can still be true from before take-off. Without this pause the wait below could end
    // at once and finish the jump on the ground.
    co_await engine::WaitForSeconds(kJumpStartSeconds);
    jumpPhase = JumpPhase::JumpingNormal;
    co_await engine::WaitUntil([this] { return grounded; });
    if (IPlayerFx* fx = fxEngine()) fx->PlayLand();
    jumpPhase = JumpPhase::NotJumping;
    if (IPlayerAnimator* anim = animator()) anim->SetJump(false);
}

void RocketController::AllowJumpDownBlast() {
    allowJumpDownBlast = true;
}

engine::Routine RocketController::JumpDownRoutine() {
    engine::Rigidbody* body = rigidBody.Get();
    // A slam is refused until SWIPE_DOWN_DELAY has passed since take-off.
    if (!allowJumpDownBlast || body == nullptr) {
        jumpDownActive = false;
        co_return;
    }
    // The runner cannot steer during the dive; control returns on landing.
    steeringEnabled = false;
    jumpDownActive = true;
    body->AddForce({0.0f, JUMP_DOWN_FORCE, 0.0f}, engine::ForceMode::Impulse);
    co_await engine::WaitUntil([this] { return grounded; });

    steeringEnabled = true;
    if (IRunCamera* camera = cameraShake()) camera->ShakeBig();
    if (IPlayerFx* fx = fxEngine()) fx->PlaySlam();

    const engine::Physics* physics = GetWorld().Service<engine::Physics>();
    if (physics == nullptr) {
        jumpDownActive = false;
        co_return;
    }
    // Rivals go one per frame; the list outlives frames, so it holds weak handles only.
    SlamScratch own;
    // The shared buffers save allocations but serve one slam at a time. While they are lent out, a
    // second routine uses its own local set.
    SlamScratch& scratch = mSlam.InUse ? own : mSlam;
    scratch.InUse = true;
    // Handed back however the routine ends (it is destroyed with its component or when stopped).
    struct Lease {
        SlamScratch& Held;
        ~Lease() {
            Held.InUse = false;
            Held.Hits.clear();
            Held.Rivals.clear();
            Held.Lifted.clear();
        }
    } lease{scratch};
    std::vector<engine::RaycastHit>& hits = scratch.Hits;
    std::vector<engine::Ref<engine::GameObject>>& rivals = scratch.Rivals;
    hits.clear();
    rivals.clear();
    const glm::vec3 forward = GetTransform().Forward();
    // The sphere has radius 5 and travels 5 forward, so it reaches about 10 ahead of the runner.
    physics->SphereCastAll(GetTransform().Position(), kSlamSweepSmall, forward, hits, kSlamSweepSmall,
                           JumpDownLayerMask, engine::QueryTriggers::Ignore);
    rivals.reserve(hits.size());
    for (const engine::RaycastHit& hit : hits) {
        if (hit.HitCollider != nullptr) rivals.emplace_back(&hit.HitCollider->GetGameObject());
    }
    for (const engine::Ref<engine::GameObject>& rival : rivals) {
        // An earlier message, or the frames in between, may have removed this object.
        if (!rival.Exists()) continue;
        rival->SendMessageUpwards("OnExplode");
        co_await engine::NextFrame();
    }

    hits.clear();
    // Frames may have passed since the first sweep, so the service is looked up again and the
    // second sweep starts from the runner's present position.
    physics = GetWorld().Service<engine::Physics>();
    if (physics != nullptr) {
        physics->SphereCastAll(GetTransform().Position(), kSlamSweepLarge, GetTransform().Forward(), hits,
                               kSlamSweepLarge, JumpDownLayerMask2, engine::QueryTriggers::Ignore);
    }
    // Each body once, however many of its colliders the sphere touched.
    std::vector<engine::Rigidbody*>& lifted = scratch.Lifted;
    lifted.clear();
    for (const engine::RaycastHit& hit : hits) {
        engine::Rigidbody* other = hit.Body;
        if (other == nullptr || other->IsKinematic()) continue;
        if (std::find(lifted.begin(), lifted.end(), other) != lifted.end()) continue;
        lifted.push_back(other);
        // Scaling by mass gives light and heavy bodies the same acceleration: mass 2 gets a force
        // of 2000.
        other->AddForce({0.0f, kSlamLiftPerMass * other->Mass(), 0.0f});
    }
    jumpDownActive = false;
}

void RocketController::TrampolineJump(const glm::vec3& jumpForce) {
    trampolineForce = jumpForce;
    trampolineTrigger = true;
}

engine::Routine RocketController::TrampolineJumpRoutine() {
    if (IRunCamera* camera = cameraShake()) camera->SetTrampolineCamera(true);
    SetConstraintsIfChanged(kFreezeRotation);
    if (IPlayerAnimator* anim = animator()) anim->SetJump(true);
    if (IPlayerFx* fx = fxEngine()) fx->PlayJump();
    if (engine::Rigidbody* body = rigidBody.Get()) body->AddForce(trampolineForce, engine::ForceMode::Impulse);
    co_await engine::WaitForSeconds(kJumpStartSeconds);
    if (IPlayerAnimator* anim = animator()) anim->Spin(kSpinDegrees, kSpinSeconds);
    // Death and drops end the wait as well, because VerticalControl no longer probes the ground in
    // those states and grounded might never become true.
    co_await engine::WaitUntil([this] { return grounded || state == State::Dropped || state == State::Dead; });
    if (IPlayerFx* fx = fxEngine()) fx->PlayLand();
    if (IPlayerAnimator* anim = animator()) anim->SetJump(false);
    if (IRunCamera* camera = cameraShake()) camera->SetTrampolineCamera(false);
}

void RocketController::SetSlidingOn(const glm::vec3& force, float drag) {
    // A second call during a slide is ignored, so its impulse is not added on top and the drag
    // stays as the first call set it.
    if (isSliding) {
        engine::LogInfo("SetSliding already sliding, skipping..");
        return;
    }
    engine::LogInfo("SetSliding ON");
    engine::Rigidbody* body = rigidBody.Get();
    if (body != nullptr) body->SetDrag(drag);
    isSliding = true;
    handicapSensitivity = kSlidingSensitivity;
    // The handicap switches Steering to the sensitivity set above and stops UpdateHeading from
    // straightening the runner.
    steeringHandicap = true;
    if (body != nullptr) body->AddForce(force, engine::ForceMode::Impulse);
}

void RocketController::SetSlidingOff() {
    engine::LogInfo("SetSliding OFF");
    if (engine::Rigidbody* body = rigidBody.Get()) body->SetDrag(initialDrag);
    isSliding = false;
    steeringHandicap = false;
}

void RocketController::TestBumper(const glm::vec3& f) {
    StartRoutine(BumperRoutine(f));
}

// The force is taken by value because the routine outlives the call that started it; a reference
// could dangle after the first wait.
engine::Routine RocketController::BumperRoutine(glm::vec3 f) {
    auto setBounciness = [this](float bounciness) {
        IRunnerRagdoll* doll = ragdoll();
        if (engine::Collider* collider = doll != nullptr ? doll->MainCollider() : nullptr) {
            // The material is copied, changed and written back, which leaves its other properties
            // as they were.
            engine::PhysicMaterial material = collider->Material();
            material.Bounciness = bounciness;
            collider->SetMaterial(material);
        }
    };
    setBounciness(1.0f);
    isSliding = true;
    steeringHandicap = true;
    if (engine::Rigidbody* body = rigidBody.Get()) body->SetDrag(kBumperDrag);
    // The impulse waits one frame so that the new bounciness and drag are already in place when it
    // acts.
    co_await engine::NextFrame();
    if (engine::Rigidbody* body = rigidBody.Get()) body->AddForce(f, engine::ForceMode::Impulse);
    co_await engine::WaitForSeconds(kBumperSeconds);
    if (engine::Rigidbody* body = rigidBody.Get()) body->SetDrag(initialDrag);
    isSliding = false;
    steeringHandicap = false;
    setBounciness(0.0f);
}

// ---------------------------------------------------------------- hits, drops and run end

void RocketController::OnCollisionEnter(const engine::Collision& collision) {
    if (state == State::Dropped || state == State::Dead || collision.OtherObject == nullptr) return;
    const int layer = collision.OtherObject->Layer();
    // Contact with street and platforms is handled by the ground probe, so it never counts as a
    // hit.
    if (layer == kLayerGround || layer == kLayerPlatform) return;
    if (FatalHitTest(collision)) return;

    engine::Rigidbody* body = rigidBody.Get();
    if (collision.OtherBodyObject != nullptr && body != nullptr) {
        // The kickable is looked up on the object that owns the body, since the collider that was
        // touched may sit on a child.
        if (IKickable* kickable = collision.OtherBodyObject->GetComponent<IKickable>()) {
            const PlayerPowerupController* powerup = powerupController.Get();
            kickable->SetLethal(true);
            kickable->PlayerKick(*body, powerup != nullptr && powerup->isActive);
        }
    }
    if (layer == kLayerRail && !collision.Contacts.empty()) {
        if (IPlayerFx* fx = fxEngine()) fx->PlayHit(collision.Contacts.front().Point);
    }
}

bool RocketController::FatalHitTest(const engine::Collision& collision) {
    if (state == State::Completed) return false;
    const engine::GameObject& other = *collision.OtherObject;
    // The tag may be on the touched object or on the owner of its body, so both are checked.
    const bool fatal = other.Layer() == kLayerDeadly || other.CompareTag(kTagChompa) ||
                       (collision.OtherBodyObject != nullptr && collision.OtherBodyObject->CompareTag(kTagChompa));
    if (!fatal) return false;
    // Power-up immortality is tested before the shield, so a hit during it does not use the shield
    // up. Returning false lets OnCollisionEnter go on and kick the object.
    if (const PlayerPowerupController* powerup = powerupController.Get(); powerup != nullptr && powerup->isImmortal()) {
        return false;
    }
    if (ShieldController* shield = shieldController.Get(); shield != nullptr && shield->isActive()) {
        // During the cooldown the shield still protects but is not consumed again.
        if (shield->isCooldown()) return false;
        ExplodeInRadius(kShieldBlastRadius);
        shield->Consume(true);
        return true;
    }
    if (state != State::Running) return false;
    // Set before Die, which passes the reason on to SetGameover.
    dieReason = GameEngine::DieReason::Damage;
    Die();
    IRunnerRagdoll* doll = ragdoll();
    if (engine::Rigidbody* pelvis = doll != nullptr ? doll->Pelvis() : nullptr) {
        // Without contact points the normal is zero, and only the upward push remains.
        const glm::vec3 normal = collision.Contacts.empty() ? glm::vec3(0.0f) : collision.Contacts.front().Normal;
        pelvis->AddForce(kDeathPushNormal * normal, engine::ForceMode::Impulse);
        pelvis->AddForce({0.0f, kDeathPushUp, 0.0f}, engine::ForceMode::Impulse);
    }
    return true;
}

void RocketController::Die() {
    // HandlePaintTargetCompleted sets this flag too, so a runner that has finished can no longer
    // die.
    if (cheat) return;
    if (IRunCamera* camera = cameraShake()) camera->ShakeBig();
    if (IPlayerFx* fx = fxEngine()) fx->SetPassOut(true);
    state = State::Dead;
    RagdollMode();
    // The hat comes off after the ragdoll is switched on. DisconnectHat takes its body off the
    // list, so in the other order the switch would miss it.
    if (IRunnerRagdoll* doll = ragdoll()) doll->DisconnectHat();
    if (IPlayerAnimator* anim = animator()) anim->SetDyingFace(true);
    if (GameEngine::instance != nullptr) GameEngine::instance->SetGameover(dieReason);
}

void RocketController::RagdollMode() {
    // Flat street leaves this collision off, and parts on the runner's layer need it to land on
    // the street.
    SetGroundCollision(true);
    if (engine::Rigidbody* body = rigidBody.Get()) {
        // The movement body stands still while the doll's bodies are simulated. Restore undoes
        // both settings.
        body->SetIsKinematic(true);
        body->SetUseGravity(false);
    }
    if (IRunnerRagdoll* doll = ragdoll()) doll->SetRagdoll(true);
}

void RocketController::ExplodeInRadius(float radius) {
    StartRoutine(ExplodeInRadiusRoutine(radius));
}

engine::Routine RocketController::ExplodeInRadiusRoutine(float radius) {
    const engine::Physics* physics = GetWorld().Service<engine::Physics>();
    if (physics == nullptr) co_return;
    struct Target {
        engine::Ref<engine::GameObject> Object;
        engine::Ref<engine::Rigidbody> Body;
    };
    std::vector<engine::RaycastHit> hits;
    physics->SphereCastAll(GetTransform().Position(), radius, GetTransform().Forward(), hits, radius, ExplodeLayerMask,
                           engine::QueryTriggers::Ignore);
    // Kept across the waits below, so only weak handles: an object may explode and go meanwhile.
    std::vector<Target> targets;
    targets.reserve(hits.size());
    for (const engine::RaycastHit& hit : hits) {
        if (hit.HitCollider == nullptr) continue;
        targets.push_back({engine::Ref<engine::GameObject>(&hit.HitCollider->GetGameObject()),
                           engine::Ref<engine::Rigidbody>(hit.Body)});
    }
    for (const Target& target : targets) {
        if (!target.Object.Exists()) continue;
        // The message goes first, and the object may destroy its body in response, so the body is
        // checked again before it is pushed.
        target.Object->SendMessageUpwards("OnExplode");
        if (engine::Rigidbody* body = target.Body.Exists() ? target.Body.Get() : nullptr) {
            body->AddExplosionForce(kBlastExplosionForce, GetTransform().Position(), radius, kBlastUpwardsModifier);
            body->AddForce({0.0f, 0.0f, kBlastPush});
        }
        co_await engine::WaitForSeconds(kBlastStepSeconds);
    }
}

bool RocketController::CanDrop(Hole& /*hole*/) {
    return !cheat;
}

void RocketController::OnDropHoleEnter() {
    // DropRoutine changes the state before its first wait, so a second hole cannot start another
    // drop.
    if (state == State::Running) StartRoutine(DropRoutine());
}

engine::Routine RocketController::DropRoutine() {
    if (cheat) co_return;
    if (IPlayerAnimator* anim = animator()) anim->SetDyingFace(true);
    if (ShieldController* shield = shieldController.Get(); shield != nullptr && shield->isActive()) shield->Consume(false);
    bool hadPowerup = false;
    if (PlayerPowerupController* powerup = powerupController.Get()) {
        // Read before StopPowerup, since the hat's delay below depends on whether a power-up was
        // running when the drop began.
        hadPowerup = powerup->isActive;
        powerup->StopPowerup();
    }
    // The state changes one frame before the ragdoll. In between, VerticalControl returns zero
    // vertical speed for the dropped runner.
    state = State::Dropped;
    dieReason = GameEngine::DieReason::DropHole;
    co_await engine::NextFrame();

    RagdollMode();
    if (IRunnerRagdoll* doll = ragdoll()) {
        std::vector<engine::Rigidbody*> bodies;
        doll->GetBodies(bodies);
        if (!bodies.empty()) {
            engine::Random* random = GetWorld().Service<engine::Random>();
            const int index = random != nullptr ? random->Range(0, static_cast<int>(bodies.size())) : 0;
            bodies[static_cast<size_t>(index)]->AddForce({0.0f, 0.0f, kDropPush});
        }
    }
    if (GameEngine::instance != nullptr) GameEngine::instance->SetGameover(GameEngine::DieReason::DropHole);
    if (hadPowerup) co_await engine::WaitForSeconds(kDropHatDelaySeconds);
    // The ragdoll is fetched again because the model may have changed during the wait.
    if (IRunnerRagdoll* doll = ragdoll()) doll->DisconnectHat();
}

void RocketController::HandlePaintTargetCompleted() {
    if (state != State::Running) return;
    timeCounterCompleted = 0.0f;
    // From here on Die, CanDrop and DropRoutine refuse, so nothing can turn the success into a
    // loss.
    cheat = true;
    state = State::Completed;
    dieReason = GameEngine::DieReason::Success;
    if (GameEngine::instance != nullptr) GameEngine::instance->SetGameSuccess();
}

void RocketController::Restore() {
    if (TouchHandler::instance != nullptr) TouchHandler::instance->Reset();
    SetGroundCollision(false);
    if (IPlayerFx* fx = fxEngine()) fx->SetPassOut(false);
    // The animated figure returns before the movement body is released below, so doll and runner
    // are not simulated together.
    if (IRunnerRagdoll* doll = ragdoll()) doll->SetRagdoll(false);
    if (IPlayerAnimator* anim = animator()) anim->SetDyingFace(false);

    engine::Rigidbody* body = rigidBody.Get();
    if (body != nullptr) body->SetIsKinematic(false);
    const glm::vec3 position = GetTransform().Position();
    const bool inside = IStreetBorders::current == nullptr || IStreetBorders::current->IsInside(position.x, position.y);
    // The runner is set down 5 above the street, facing straight ahead, and falls from there.
    // Outside the borders it goes back to the middle, x 0, while z is kept so that no distance is
    // lost.
    GetTransform().SetPositionAndRotation({inside ? position.x : 0.0f, kRestoreHeight, position.z},
                                          glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    state = State::Running;
    if (body != nullptr) body->SetUseGravity(true);
}

void RocketController::HandleHeroModified() {
    if (IRunnerRagdoll* doll = ragdoll()) {
        // Read before the refresh and applied again after it, so the new model's bodies take on
        // the state the old ones had.
        const bool on = doll->IsRagdoll();
        doll->RefreshBodies();
        doll->SetRagdoll(on);
    }
}

void RocketController::HandlePowerupActivate(bool activate) {
    if (ShieldController* shield = shieldController.Get(); shield != nullptr && shield->active) {
        // The shield is switched off while a power-up runs and on again when it ends.
        shield->SetShieldActive(!activate);
    }
}

// ---------------------------------------------------------------- queries

void RocketController::StartPowerup() {
    if (state == State::Dead) return;
    if (PlayerPowerupController* powerup = powerupController.Get()) powerup->StartPowerup();
}

float RocketController::GetPowerupMaxSpeed() const {
    // ApplyDrive uses the same formula for its target, so the two must be changed together.
    return std::min(maxSpeedNormal * POWERUP_SPEED_MULTIPLIER, MAX_SPEED_POWERUP);
}

float RocketController::distance() const {
    return GetTransform().Position().z - startPos.z;
}

float RocketController::speed() const {
    const engine::Rigidbody* body = rigidBody.Get();
    return body != nullptr ? body->Velocity().z : 0.0f;
}

IPlayerAnimator* RocketController::animator() const {
    return mAnimator.Get();
}

IPlayerFx* RocketController::fxEngine() const {
    return mFx.Get();
}

IRunnerModel* RocketController::characterModel() const {
    return mCharacterModel.Get();
}

IRunCamera* RocketController::cameraShake() const {
    return mCamera.Get();
}

IRunnerRagdoll* RocketController::ragdoll() const {
    // Looked up through the model on each call and not stored, so callers get the ragdoll the
    // model has at that moment and must handle null.
    IRunnerModel* model = characterModel();
    return model != nullptr ? model->GetRagdoll() : nullptr;
}

bool RocketController::isImmortal() const {
    const ShieldController* shield = shieldController.Get();
    const PlayerPowerupController* powerup = powerupController.Get();
    // Either protection is enough. FatalHitTest checks them one by one instead, because a hit has
    // to consume the shield but not the power-up.
    return (shield != nullptr && shield->isActive()) || (powerup != nullptr && powerup->isImmortal());
}
