/*
 * Hands the audio source on the same object to the audio manager's PlaySfx; without a manager
 * nothing happens.
 */
#include "core/PlaySound.h"

#include "core/AudioManager.h"
#include "engine/components/AudioSource.h"
#include "engine/scene/TypeRegistry.h"

void PlaySound::DeclareMethods(engine::MethodSet<PlaySound>& methods) { methods.Add("Play", &PlaySound::Play); }

void PlaySound::Play() {
    if (AudioManager::instance != nullptr) AudioManager::instance->PlaySfx(GetComponent<engine::AudioSource>());
}
