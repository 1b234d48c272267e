/*
 * Keeps a sound source's settings in the component and mirrors them into a source held by the
 * audio device. EnsureSource makes that source, from Awake or from the first play that finds none,
 * and pushes the stored settings; from then on the setters update both the field and the device.
 * Playing goes through CanPlay, and OnDestroy or the destructor releases the source.
 */
#include "engine/components/AudioSource.h"

#include "engine/audio/AudioDevice.h"
#include "engine/components/AudioClipLoader.h"
#include "engine/log/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

#include <algorithm>
#include <cmath>

namespace engine {

void AudioSource::DeclareFields(FieldSet<AudioSource>& fields) {
    fields.Add("clip", &AudioSource::mClip)
        .Add("volume", &AudioSource::mVolume)
        .Add("pitch", &AudioSource::mPitch)
        .Add("loop", &AudioSource::mLoop)
        .Add("playOnAwake", &AudioSource::mPlayOnAwake)
        .Add("output", &AudioSource::mOutput);
}

AudioSource::~AudioSource() {
    if (mDevice != nullptr) mDevice->DestroySource(mSource);
}

AudioDevice* AudioSource::Device() const { return GetWorld().Service<AudioDevice>(); }

bool AudioSource::EnsureSource() {
    // A non-null mDevice doubles as the sign that mSource exists, so the settings are pushed once
    // per source and later calls return at once.
    if (mDevice != nullptr) return true;
    mDevice = Device();
    if (mDevice == nullptr) return false;
    mSource = mDevice->CreateSource();
    // A clip set by id before the source existed is already resolved, and loading mClip here would
    // replace it.
    if (!mClipResolved) {
        mClipId = AudioClipLoader::Load(GetWorld(), mClip);
        mClipResolved = true;
    }
    mDevice->SetClip(mSource, mClipId);
    mDevice->SetVolume(mSource, mVolume);
    mDevice->SetPitch(mSource, mPitch);
    mDevice->SetLoop(mSource, mLoop);
    ApplyGroup();
    // The device clamps; read back so the component reports what plays.
    mVolume = mDevice->GetVolume(mSource);
    mPitch = mDevice->GetPitch(mSource);
    return true;
}

void AudioSource::ApplyGroup() {
    if (mDevice == nullptr) return;
    // Group 0 serves both an empty name and an unknown one. mOutput keeps the unknown name, so
    // GetOutput still returns what was asked for.
    MixerGroupId group{0};
    if (!mOutput.empty()) {
        group = mDevice->Mixer().FindGroup(mOutput);
        if (!group.IsValid()) {
            LogWarning("Audio: " + GetGameObject().Name() + " plays through an unknown mixer group " + mOutput);
            group = MixerGroupId{0};
        }
    }
    mDevice->SetGroup(mSource, group);
}

void AudioSource::Awake() { (void)EnsureSource(); }

void AudioSource::OnEnable() {
    if (mPlayOnAwake) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() {
    if (mDevice != nullptr) mDevice->DestroySource(mSource);
    mDevice = nullptr;
    mSource = {};
}

void AudioSource::SetClip(const AssetRef<AudioClip>& clip) {
    mClip = clip;
    mClipResolved = false;
    // Device() covers the time before Awake: the clip can load as soon as the world has a device,
    // even with no source yet. Without a device the reference stays unresolved and EnsureSource
    // loads it later.
    if (mDevice != nullptr || Device() != nullptr) {
        SetClip(AudioClipLoader::Load(GetWorld(), clip));
        // The id overload may have rewritten mClip with the loaded clip's own name, so the
        // caller's reference is put back.
        mClip = clip;
    }
}

void AudioSource::SetClip(AudioClipId clip) {
    mClipId = clip;
    mClipResolved = true;
    if (mDevice != nullptr) {
        mDevice->SetClip(mSource, clip);
        if (const AudioClip* info = mDevice->Clip(clip)) mClip = AssetRef<AudioClip>(info->Name);
    }
}

void AudioSource::SetVolume(float volume) {
    // NaN and infinity keep the current volume, since clamp would let NaN through. Finite values
    // are limited: 1.5 becomes 1 and -0.2 becomes 0.
    mVolume = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : mVolume;
    if (mDevice != nullptr) mDevice->SetVolume(mSource, mVolume);
}

void AudioSource::SetPitch(float pitch) {
    if (!std::isfinite(pitch)) return;
    mPitch = std::clamp(pitch, AudioDevice::kMinPitch, AudioDevice::kMaxPitch);
    if (mDevice != nullptr) mDevice->SetPitch(mSource, mPitch);
}

void AudioSource::SetLoop(bool loop) {
    mLoop = loop;
    if (mDevice != nullptr) mDevice->SetLoop(mSource, loop);
}

void AudioSource::SetOutput(const std::string& group) {
    mOutput = group;
    ApplyGroup();
}

void AudioSource::Play() {
    if (!CanPlay()) return;
    mDevice->Play(mSource);
}

void AudioSource::Stop() {
    if (mDevice != nullptr) mDevice->Stop(mSource);
}

// EnsureSource comes last, so a disabled or dying component never creates a device source here.
// When this returns true mDevice is set, which is why the play methods use it unchecked.
bool AudioSource::CanPlay() {
    // Like a disabled behaviour, a disabled source does nothing; it is not an error to ask.
    return !IsDestroying() && IsActiveAndEnabled() && EnsureSource();
}

bool AudioSource::IsPlaying() const { return mDevice != nullptr && mDevice->IsPlaying(mSource); }

void AudioSource::PlayOneShot(AudioClipId clip, float volumeScale) {
    if (!CanPlay()) return;
    mDevice->PlayOneShot(mSource, clip, volumeScale);
}

void AudioSource::PlayOneShot(const AssetRef<AudioClip>& clip, float volumeScale) {
    // Checked before the load, so a source that may not play never causes a disk read.
    if (!CanPlay()) return;
    mDevice->PlayOneShot(mSource, AudioClipLoader::Load(GetWorld(), clip), volumeScale);
}

} // namespace engine
