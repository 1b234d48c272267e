/*
 * Declares the component that puts IPlayerFx into effect: the short interface calls forward to the
 * Fx methods, which act on the particle and sound references held here.
 */
#pragma once

#include "engine/assets/FieldSet.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "run/IPlayerFx.h"
#include "run/IHeroModel.h"
#include "run/InterfaceRef.h"

#include <glm/gtc/quaternion.hpp>

namespace engine {
class AudioSource;
class ParticleSystem;
}

class IHeroModel;

// The runner's sounds and particles: jump, landing, slam-down, slide, rail hits and the pass-out
// stars that float over a knocked-out runner. Sits on the runner.
class PlayerFxEngine : public engine::Component, public IPlayerFx {
public:
    // Its object is unparented by the first pass-out and is not attached again by this class.
    engine::Ref<engine::ParticleSystem> dieParticles;
    engine::Ref<engine::ParticleSystem> hitParticles;
    engine::Ref<engine::ParticleSystem> jumpParticles;
    engine::Ref<engine::ParticleSystem> slideParticles;
    engine::Ref<engine::ParticleSystem> jumpForceDownParticles;
    engine::Ref<engine::AudioSource> sfxJump;
    engine::Ref<engine::AudioSource> sfxJumpLand;
    engine::Ref<engine::AudioSource> sfxSlide;
    // Set by the first pass-out and kept from then on; LateUpdate also needs the stars' object to
    // be active.
    bool passoutActive = false;
    // The identity rotation, w first, until Start copies the rotation of the stars.
    glm::quat passOutParticleRotation{1.0f, 0.0f, 0.0f, 0.0f};

    static void DeclareFields(engine::FieldSet<PlayerFxEngine>& fields);

    void Start() override;
    void LateUpdate() override;

    void PlayJumpFx();
    void PlayJumpLandFx();
    void PlayJumpForceDownFx();
    void PlayHitFx(const glm::vec3& hitpoint);
    void PlaySlideFx();
    void StopSlideFx();
    void StartPassOut();
    void StopPassOut();
    void RunDrop() {}

    // IPlayerFx
    void PlayJump() override { PlayJumpFx(); }
    void PlayLand() override { PlayJumpLandFx(); }
    void PlaySlam() override { PlayJumpForceDownFx(); }
    void SetSliding(bool sliding) override;
    void PlayHit(const glm::vec3& point) override { PlayHitFx(point); }
    void SetPassOut(bool passedOut) override;

private:
    // Finds the model on first use, inactive children included, and searches again whenever the
    // cached reference is empty.
    IHeroModel* characterLoader();

    InterfaceRef<IHeroModel> mLoader;
};
