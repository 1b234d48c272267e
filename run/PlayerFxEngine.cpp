/*
 * Plays the runner's sounds and particles and keeps the pass-out stars above the head. The
 * IPlayerFx calls end in the play and stop methods here, which share two helpers for starting
 * particles and sounds and skip references that are not set. The stars work across frames:
 * StartPassOut detaches them and sets a flag, LateUpdate then moves them to the head, and
 * StopPassOut ends this by switching their object off.
 */
#include "run/PlayerFxEngine.h"

#include "core/AudioManager.h"
#include "engine/components/AudioSource.h"
#include "engine/components/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "run/IHeroModel.h"

namespace {

// The pass-out stars float this far above the head.
constexpr float kPassOutHeight = 1.5f;

// The object is activated before Play because it may be switched off, as StopPassOut leaves the
// stars.
void ActivateAndPlay(engine::ParticleSystem* system) {
    if (system == nullptr) return;
    system->GetGameObject().SetActive(true);
    system->Play();
}

// Goes through the audio manager when there is one and plays the source directly otherwise, so
// sounds do not depend on the manager.
void PlaySound(engine::AudioSource* source) {
    if (source == nullptr) return;
    if (AudioManager::instance != nullptr) {
        AudioManager::instance->PlaySfx(source);
    } else {
        source->Play();
    }
}

} // namespace

void PlayerFxEngine::DeclareFields(engine::FieldSet<PlayerFxEngine>& fields) {
    fields.Add("dieParticles", &PlayerFxEngine::dieParticles)
        .Add("hitParticles", &PlayerFxEngine::hitParticles)
        .Add("jumpParticles", &PlayerFxEngine::jumpParticles)
        .Add("slideParticles", &PlayerFxEngine::slideParticles)
        .Add("jumpForceDownParticles", &PlayerFxEngine::jumpForceDownParticles)
        .Add("sfxJump", &PlayerFxEngine::sfxJump)
        .Add("sfxJumpLand", &PlayerFxEngine::sfxJumpLand)
        .Add("sfxSlide", &PlayerFxEngine::sfxSlide);
}

// Keeps the stars' world rotation from before any pass-out; LateUpdate writes it back so that they
// do not tilt with the head.
void PlayerFxEngine::Start() {
    if (engine::ParticleSystem* stars = dieParticles.Get()) passOutParticleRotation = stars->GetTransform().Rotation();
}

IHeroModel* PlayerFxEngine::characterLoader() {
    if (!mLoader) mLoader.Reset(GetGameObject().GetComponentInChildren<IHeroModel>(true));
    return mLoader.Get();
}

void PlayerFxEngine::LateUpdate() {
    if (!passoutActive) return;
    engine::ParticleSystem* stars = dieParticles.Get();
    // StopPassOut leaves passoutActive set, so the inactive object is what ends the following.
    if (stars == nullptr || !stars->GetGameObject().ActiveSelf()) return;
    IHeroModel* model = characterLoader();
    engine::Transform* head = model != nullptr ? model->GetHead() : nullptr;
    if (head == nullptr) return;
    stars->GetTransform().SetPositionAndRotation(head->Position() + glm::vec3(0.0f, kPassOutHeight, 0.0f),
                                                 passOutParticleRotation);
}

void PlayerFxEngine::PlayJumpFx() {
    PlaySound(sfxJump.Get());
}

void PlayerFxEngine::PlayJumpLandFx() {
    PlaySound(sfxJumpLand.Get());
    ActivateAndPlay(jumpParticles.Get());
}

void PlayerFxEngine::PlayJumpForceDownFx() {
    ActivateAndPlay(jumpForceDownParticles.Get());
}

void PlayerFxEngine::PlayHitFx(const glm::vec3& hitpoint) {
    engine::ParticleSystem* system = hitParticles.Get();
    if (system == nullptr) return;
    // Moved before playing, so that the burst starts at the hit point and not at the previous one.
    system->GetTransform().SetPosition(hitpoint);
    ActivateAndPlay(system);
}

void PlayerFxEngine::PlaySlideFx() {
    // Repeated slide calls must not restart a slide sound that is still playing; the particles are
    // started again each time.
    if (engine::AudioSource* source = sfxSlide.Get(); source != nullptr && !source->IsPlaying()) PlaySound(source);
    ActivateAndPlay(slideParticles.Get());
}

void PlayerFxEngine::StopSlideFx() {
    if (engine::AudioSource* source = sfxSlide.Get()) {
        if (AudioManager::instance != nullptr) {
            AudioManager::instance->StopSfx(source);
        } else {
            source->Stop();
        }
    }
    if (engine::ParticleSystem* system = slideParticles.Get()) system->Stop();
}

void PlayerFxEngine::SetSliding(bool sliding) {
    if (sliding) {
        PlaySlideFx();
    } else {
        StopSlideFx();
    }
}

void PlayerFxEngine::StartPassOut() {
    engine::ParticleSystem* stars = dieParticles.Get();
    if (stars == nullptr) return;
    // Detached with the world pose kept, so the runner's own movement and scale no longer carry
    // the stars; LateUpdate places them instead.
    stars->GetTransform().SetParent(nullptr, true);
    ActivateAndPlay(stars);
    passoutActive = true;
}

void PlayerFxEngine::StopPassOut() {
    engine::ParticleSystem* stars = dieParticles.Get();
    if (stars == nullptr) return;
    stars->Stop();
    stars->GetGameObject().SetActive(false);
}

void PlayerFxEngine::SetPassOut(bool passedOut) {
    if (passedOut) {
        StartPassOut();
    } else {
        StopPassOut();
    }
}
