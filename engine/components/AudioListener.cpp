/*
 * Ties a component to one listener in the audio device: Awake creates it, enabling and disabling
 * switch it, and OnDestroy or the destructor releases it. The callbacks go by the device pointer
 * cached in Awake and do nothing when it is null, while the static volume functions look the
 * device up on each call.
 */
#include "engine/components/AudioListener.h"

#include "engine/audio/AudioDevice.h"
#include "engine/scene/World.h"

namespace engine {

AudioListener::~AudioListener() {
    if (mDevice != nullptr) mDevice->DestroyListener(mListener);
}

void AudioListener::Awake() {
    mDevice = GetWorld().Service<AudioDevice>();
    if (mDevice != nullptr) mListener = mDevice->CreateListener(false);
}

void AudioListener::OnEnable() {
    if (mDevice != nullptr) mDevice->SetListenerEnabled(mListener, true);
}

void AudioListener::OnDisable() {
    if (mDevice != nullptr) mDevice->SetListenerEnabled(mListener, false);
}

void AudioListener::OnDestroy() {
    if (mDevice != nullptr) mDevice->DestroyListener(mListener);
    // Clearing the pointer keeps the destructor from destroying the same listener again.
    mDevice = nullptr;
    mListener = {};
}

bool AudioListener::IsActiveListener() const {
    return mDevice != nullptr && mListener.IsValid() && mDevice->ActiveListener() == mListener;
}

void AudioListener::SetVolume(World& world, float volume) {
    if (AudioDevice* device = world.Service<AudioDevice>()) device->SetListenerVolume(volume);
}

float AudioListener::GetVolume(const World& world) {
    const AudioDevice* device = world.Service<AudioDevice>();
    return device != nullptr ? device->ListenerVolume() : 1.0f;
}

} // namespace engine
