/*
 * Starts and fades the tube's rolling sound from Update, depending on the run state and the
 * runner's z position. Start stores the source's volume, and each new play begins from that stored
 * level.
 */
#include "run/SwingingSpikeTube.h"

#include "core/AudioManager.h"
#include "core/GameEngine.h"
#include "engine/assets/FieldSet.h"
#include "engine/components/AudioSource.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "run/RocketController.h"

void SwingingSpikeTube::DeclareFields(engine::FieldSet<SwingingSpikeTube>& fields) {
    fields.Add("startDistance", &SwingingSpikeTube::startDistance).Add("sfxRolling", &SwingingSpikeTube::sfxRolling);
}

void SwingingSpikeTube::Start() {
    if (const engine::AudioSource* sound = sfxRolling.Get()) mVolume = sound->GetVolume();
}

void SwingingSpikeTube::Update() {
    engine::AudioSource* sound = sfxRolling.Get();
    if (sound == nullptr) return;
    const bool running = GameEngine::instance != nullptr && GameEngine::instance->isRunning();
    const RocketController* runner = RocketController::instance;
    // With the tube at z 500 and startDistance 120, the sound starts once the runner reaches z
    // 380. A fade in progress blocks a restart.
    if (running && !sound->IsPlaying() && !mFade.IsFading() && runner != nullptr &&
        runner->GetTransform().Position().z >= GetTransform().Position().z - startDistance) {
        sound->SetVolume(mVolume);
        if (AudioManager::instance != nullptr) AudioManager::instance->PlaySfx(sound);
    }
    if (!running && sound->IsPlaying()) mFade.Begin(*sound);
    // Runs each frame, whether or not a fade was just begun.
    mFade.Advance(*sound, GetTime().deltaTime());
}
