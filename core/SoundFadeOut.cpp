/*
 * Fades a source linearly to silence over kFadeSeconds and then stops it: Begin captures the
 * starting volume, and Advance scales it by elapsed time.
 */
#include "core/SoundFadeOut.h"

#include "engine/components/AudioSource.h"

void SoundFadeOut::Begin(const engine::AudioSource& source) {
    // Restarting during a fade would take the already lowered volume as the new start.
    if (mFading) return;
    mFading = true;
    mStartVolume = source.GetVolume();
    mTime = 0.0f;
}

void SoundFadeOut::Advance(engine::AudioSource& source, float frameSeconds) {
    if (!mFading) return;
    mTime += frameSeconds;
    const float blend = mTime >= kFadeSeconds ? 1.0f : mTime / kFadeSeconds;
    source.SetVolume(mStartVolume * (1.0f - blend));
    if (mTime >= kFadeSeconds) {
        mFading = false;
        source.Stop();
    }
}
