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
    const bool running = GameEngine::instance != nullptr && GameEngine::instance->isRunning();
    if (source->IsPlaying() && !running && mFadeCount < kMaxFades) {
        mFades[mFadeCount++] = Fade{source->GetVolume(), 0.0f};
    }
    const float frame = GetTime().deltaTime();
    size_t kept = 0;
    bool stop = false;
    // Oldest first, so the newest fade sets the volume last, as it would have started last.
    for (size_t i = 0; i < mFadeCount; ++i) {
        Fade fade = mFades[i];
        fade.Time += frame;
        const float blend = fade.Time >= kFadeSeconds ? 1.0f : fade.Time / kFadeSeconds;
        source->SetVolume(fade.StartVolume + (0.0f - fade.StartVolume) * blend);
        if (fade.Time >= kFadeSeconds) {
            stop = true;
        } else {
            mFades[kept++] = fade;
        }
    }
    mFadeCount = kept;
    if (stop) source->Stop();
}
