#pragma once

#include "core/GameEngine.h"
#include "core/Singleton.h"
#include "engine/assets/FieldSet.h"
#include "engine/components/Physics.h"
#include "engine/scene/Ref.h"
#include "run/IHoleReceiver.h"
#include "run/InterfaceRef.h"

#include <glm/vec3.hpp>

#include <array>
#include <cstdint>
#include <vector>

namespace engine {
class Rigidbody;
struct Collision;
template <class T> class MethodSet;
}
class IPlayerAnimator;
class IPlayerFx;
class IRunCamera;
class IRunnerModel;
class IRunnerRagdoll;
class PlayerPowerupController;
class ShieldController;

// The single runner of a run: a body pushed along the street (+z) at a target speed, steered by a
// horizontal drag, jumping on a swipe up and slamming down on a swipe down, thrown by trampolines,
// slowed by slippery patches, pushed by bumpers, made faster in steps as the run goes on; it ends
// the run on a deadly hit or a fall into a hole and enters the bonus stretch when the paint target
// is met. Lives on the runner's object in the gameplay scene.
//
// The ground: the runner's origin is at its feet and the road's top is at y = 0. On flat street
// the runner's height is frozen and its collisions with the ground layer are off, so it glides on
// the street plane; in the air, on slopes and on platforms the ground is solid again.
class RocketController : public Singleton<RocketController>, public IHoleReceiver {
public:
    enum class State { Running = 0, Dropped = 1, Dead = 2, Completed = 3 };
    enum class JumpPhase { NotJumping = 0, JumpingStart = 1, JumpingNormal = 2 };

    // Class-wide tuning, set once for the class.
    static inline float STEERING_SENSITIVITY = 1.25f;
    static inline float SWIPE_DOWN_DELAY = 0.22f;
    static inline float JUMP_FORCE = 400.0f;
    static inline float JUMP_DOWN_FORCE = -280.0f;
    static constexpr float MAX_SPEED_POWERUP = 67.0f;
    static constexpr float POWERUP_SPEED_MULTIPLIER = 1.6f;
    static constexpr uint32_t ExplodeLayerMask = 256;        // 8: deadly obstacles
    static constexpr uint32_t JumpDownLayerMask = 5242880;   // 20 and 22: rival runners
    static constexpr uint32_t JumpDownLayerMask2 = 1280;     // 8 and 10: deadly obstacles, debris
    static constexpr uint32_t GroundedLayerMask = 27262976;  // 21, 23 and 24: rail, ground, platform

    static constexpr int kLayerDeadly = 8;
    static constexpr int kLayerRunner = 11;
    static constexpr int kLayerRail = 21;
    static constexpr int kLayerGround = 23;
    static constexpr int kLayerPlatform = 24;
    static constexpr const char* kTagChompa = "Chompa";
    static constexpr const char* kAllowJumpDownBlastMethod = "AllowJumpDownBlast";
    // Speed level used when no street generator runs (tests, the test street): the first world
    // with nothing owned.
    static constexpr float kDefaultSpeedLevelFactor = 1.02f;
    static constexpr float kSpeedLevelScale = 2.9f;
    static constexpr float kReferenceStep = 0.0166667f;
    static constexpr float kShieldBlastRadius = 15.0f;

    // Template fields and run state (public: other run objects and the street read them).
    float maxRotation = 30.0f;
    // The world's gravity while this runner runs, set on the template together with the body's
    // mass so the impulses of the jump, the slam-down and the pads give the intended moves.
    glm::vec3 worldGravity{0.0f, -9.81f, 0.0f};
    engine::Ref<engine::Rigidbody> rigidBody;
    glm::vec3 startPos{0.0f};
    State state = State::Running;
    GameEngine::DieReason dieReason = GameEngine::DieReason::Damage;
    bool stopped = false;
    engine::Ref<ShieldController> shieldController;
    bool cheat = false;
    int nextSpeedIncrement = 150;
    int speedIncrementDistance = 150;
    float speedIncrement = 1.5f;
    float totalSpeedIncrease = 0.0f;
    float maxSpeedNormal = 9.0f;
    float maxSpeedIdle = 6.0f;
    float maxSteeringClamp = 21.0f;
    bool steeringHandicap = false;
    float handicapSensitivity = 0.005f;
    float rotationStep = 2.0f;
    float initialDrag = 0.0f;
    engine::Ref<PlayerPowerupController> powerupController;
    bool isIdle = true;
    bool steeringEnabled = true;
    bool actionsEnabled = false;
    bool groundCollisionEnabled = true;
    float timeCounterCompleted = 0.0f;
    float rotationDeltaX = 0.0f;
    bool isSliding = false;
    JumpPhase jumpPhase = JumpPhase::NotJumping;
    float jumpStartY = 0.0f;
    bool jumpDownActive = false;
    bool allowJumpDownBlast = false;
    bool trampolineTrigger = false;
    glm::vec3 trampolineForce{0.0f};
    float distanceFromGround = 10.0f;
    glm::vec3 hitPoint{0.0f};
    bool grounded = false;
    float groundAngle = 0.0f;
    bool isRailing = false;
    bool isPlatform = false;
    float deepAngleTime = 0.0f;
    std::array<float, 3> xpoints{0.0f, -0.7f, 0.7f};

    static void DeclareFields(engine::FieldSet<RocketController>& fields);
    static void DeclareMethods(engine::MethodSet<RocketController>& methods);

    void Start() override;
    void FixedUpdate() override;
    void Update() override;
    void OnDestroy() override;
    void OnCollisionEnter(const engine::Collision& collision) override;

    // Starts the run: the start screen's play action.
    void StartRun();
    // Unless dead, starts (or restarts) the power-up; the power-up pickup calls it.
    void StartPowerup();
    [[nodiscard]] float GetPowerupMaxSpeed() const;

    // Pads.
    void TrampolineJump(const glm::vec3& jumpForce);
    void SetSlidingOn(const glm::vec3& force, float drag);
    void SetSlidingOff();
    void TestBumper(const glm::vec3& f);
    void AllowJumpDownBlast();

    // After a continue: back on the street, 5 above it, at the last z.
    void Restore();
    // The shield blast: layer-8 objects within the radius ahead explode, one every 0.01 s.
    void ExplodeInRadius(float radius);

    // IHoleReceiver
    [[nodiscard]] bool CanDrop(Hole& hole) override;
    void OnDropHoleEnter() override;

    [[nodiscard]] float distance() const;
    [[nodiscard]] float speed() const;
    [[nodiscard]] bool isJumping() const { return jumpPhase != JumpPhase::NotJumping; }
    [[nodiscard]] bool isGrounded() const { return grounded; }
    [[nodiscard]] bool isDead() const { return state == State::Dropped || state == State::Dead; }
    [[nodiscard]] bool allowJump() const { return distanceFromGround <= 2.5f && !isJumping(); }
    [[nodiscard]] IRunnerRagdoll* ragdoll() const;
    [[nodiscard]] bool isImmortal() const;

    // The presentation, model and camera found when the runner was created; nullptr when absent.
    [[nodiscard]] IPlayerAnimator* animator() const;
    [[nodiscard]] IPlayerFx* fxEngine() const;
    [[nodiscard]] IRunnerModel* characterModel() const;
    [[nodiscard]] IRunCamera* cameraShake() const;

private:
    float Steering(float vx);
    void UpdateHeading();
    void ApplyDrive();
    float VerticalControl();
    void ProbeGround();
    void SpeedSteps();
    void ActionCheck();
    void SetGroundCollision(bool enabled, bool force = false);
    void SetConstraintsIfChanged(uint32_t constraints);
    bool FatalHitTest(const engine::Collision& collision);
    void Die();
    void RagdollMode();

    void HandlePaintTargetCompleted();
    void HandleHeroModified();
    void HandlePowerupActivate(bool activate);

    engine::Routine StartRunRoutine();
    engine::Routine JumpRoutine();
    engine::Routine JumpDownRoutine();
    engine::Routine TrampolineJumpRoutine();
    engine::Routine BumperRoutine(glm::vec3 f);
    engine::Routine DropRoutine();
    engine::Routine ExplodeInRadiusRoutine(float radius);

    InterfaceRef<IPlayerAnimator> mAnimator;
    InterfaceRef<IPlayerFx> mFx;
    InterfaceRef<IRunnerModel> mCharacterModel;
    InterfaceRef<IRunCamera> mCamera;
    engine::Ref<GameEngine> mGameEngine;
    bool mCreated = false;
    bool mSlideFx = false;
    // The slam's sweep results, kept between slams so a slam allocates nothing; a slam that starts
    // while another still holds them (never in play) uses its own.
    static constexpr size_t kSlamScratch = 64;
    struct SlamScratch {
        std::vector<engine::RaycastHit> Hits;
        std::vector<engine::Ref<engine::GameObject>> Rivals;
        std::vector<engine::Rigidbody*> Lifted;
        bool InUse = false;
    };
    SlamScratch mSlam;
};
