#pragma once

#include "engine/assets/FieldSet.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "run/IPlayerAnimator.h"
#include "run/IPlayerFx.h"
#include "run/IRunnerModel.h"
#include "run/IRunnerRagdoll.h"

#include <vector>

namespace engine {
class AudioSource;
class Collider;
class GameObject;
class MeshRenderer;
class ParticleSystem;
class Rigidbody;
}

// A test double of the runner's presentation: plays the effect and
// sound slots it is given, counts what it was asked to do, and runs a simple ragdoll of the child
// bodies under the runner (kinematic with their colliders off while running, simulated after a
// death or a drop). Sits on the runner's object.
class RecordingRunnerLook : public engine::Component,
                                  public IPlayerAnimator,
                                  public IPlayerFx,
                                  public IRunnerModel,
                                  public IRunnerRagdoll {
public:
    engine::Ref<engine::Rigidbody> pelvis;
    engine::Ref<engine::Collider> mainCollider;
    engine::Ref<engine::GameObject> hat;
    engine::Ref<engine::ParticleSystem> psLand;
    engine::Ref<engine::ParticleSystem> psSlam;
    engine::Ref<engine::ParticleSystem> psSlide;
    engine::Ref<engine::ParticleSystem> psHit;
    engine::Ref<engine::ParticleSystem> psPassOut;
    engine::Ref<engine::AudioSource> sfxJump;
    engine::Ref<engine::AudioSource> sfxLand;

    // What the runner asked for, for the tests and the developer tools.
    float runSpeed = 0.0f;
    bool groundedLook = false;
    bool railingLook = false;
    bool jumpLook = false;
    bool dyingFace = false;
    bool sliding = false;
    bool passedOut = false;
    bool powerupShading = false;
    bool renderersEnabled = true;
    int jumps = 0;
    int landings = 0;
    int slams = 0;
    int hits = 0;
    int spins = 0;
    bool ragdollOn = false;
    bool removedFromSimulation = false;
    bool hatDisconnected = false;

    static void DeclareFields(engine::FieldSet<RecordingRunnerLook>& fields);

    // IPlayerAnimator
    void SetRunSpeed(float speed) override { runSpeed = speed; }
    void SetGrounded(bool grounded) override { groundedLook = grounded; }
    void SetRailing(bool railing) override { railingLook = railing; }
    void SetJump(bool jumping) override { jumpLook = jumping; }
    void Spin(float degrees, float seconds) override;
    void SetDyingFace(bool dying) override { dyingFace = dying; }

    // IPlayerFx
    void PlayJump() override;
    void PlayLand() override;
    void PlaySlam() override;
    void SetSliding(bool on) override;
    void PlayHit(const glm::vec3& point) override;
    void SetPassOut(bool on) override;

    // IRunnerModel
    IRunnerRagdoll* GetRagdoll() override { return this; }
    void SetRenderersEnabled(bool enabled) override;
    void SetPowerupShading(bool enabled) override { powerupShading = enabled; }

    // IRunnerRagdoll
    void RefreshBodies() override;
    void SetRagdoll(bool enabled) override;
    [[nodiscard]] bool IsRagdoll() const override { return ragdollOn; }
    [[nodiscard]] engine::Rigidbody* Pelvis() const override;
    [[nodiscard]] engine::Collider* MainCollider() const override;
    void GetBodies(std::vector<engine::Rigidbody*>& out) const override;
    void RemoveFromSimulation() override;
    void DisconnectHat() override;

private:
    std::vector<engine::Ref<engine::Rigidbody>> mBodies;
    std::vector<engine::MeshRenderer*> mRendererScratch;
};
