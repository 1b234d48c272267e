/*
 * Starts the source through AudioManager, then checks on each frame whether the run is still on;
 * if not, a playing source is handed to mFade, which Advance moves on by the frame time.
 */
#include "core/LoopingSound.h"

#include "core/AudioManager.h"
#include "core/GameEngine.h"
#include "engine/components/AudioSource.h"
#include "engine/time/Time.h"

void LoopingSound::DeclareFields(engine::FieldSet<LoopingSound>& fields) { fields.Add("sfxLoop", &LoopingSound::sfxLoop); }

void LoopingSound::Start() {
    engine::AudioSource* source = sfxLoop.Get();
    if (source != nullptr && !source->IsPlaying() && AudioManager::instance != nullptr) {
        AudioManager::instance->PlaySfx(source);
    }
}

void LoopingSound::Update() {
    engine::AudioSource* source = sfxLoop.Get();
    if (source == nullptr) return;
    // Without a GameEngine the run counts as not running, so the sound fades out then too.
    const bool running = GameEngine::instance != nullptr && GameEngine::instance->isRunning();
    // Begin is called on each such frame while the source still plays, not just on the change of
    // state.
    if (source->IsPlaying() && !running) mFade.Begin(*source);
    mFade.Advance(*source, GetTime().deltaTime());
}
