/*
 * Puts a random clip into the source and has the audio manager play it; an empty list leaves the
 * source's current clip in place.
 */
#include "core/RandomClip.h"

#include "core/AudioManager.h"
#include "core/MyRandom.h"
#include "engine/components/AudioSource.h"

void PlayRandomClip(engine::AudioSource* source, const std::vector<engine::AudioClipId>& clips) {
    if (source == nullptr) return;
    if (!clips.empty()) {
        source->SetClip(clips[static_cast<size_t>(MyRandom::Generator().Range(0, static_cast<int>(clips.size())))]);
    }
    if (AudioManager::instance != nullptr) AudioManager::instance->PlaySfx(source);
}
