#pragma once

#include "engine/assets/AssetRef.h"
#include "engine/assets/FieldSet.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioIds.h"
#include "engine/scene/Component.h"

#include <string>

namespace engine {

class AudioDevice;

// A sound source on a game object: the object's clip, volume, pitch and loop, played through a
// mixer group of the world's AudioDevice. Scene fields: "clip" (a sound's resource path),
// "volume" (0..1, 1), "pitch" (1), "loop" (false), "playOnAwake" (false: most sources are played by
// their owners), "output" (mixer group name; empty plays through the mixer's first group).
// It answers no messages by name: animation events and controls reach game components, which then
// play their sources, so a "Play" message never plays a source twice.
//
// Disabling the component or its object stops it, and a disabled source plays nothing; enabling it
// plays it again when playOnAwake is set. Without an AudioDevice in the world (bare test worlds)
// the settings are kept and nothing plays.
class AudioSource : public Component {
public:
    static constexpr const char* kTypeName = "AudioSource";

    static void DeclareFields(FieldSet<AudioSource>& fields);

    ~AudioSource() override;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // The clip by reference (loaded from disk on first use) or by an already loaded id.
    void SetClip(const AssetRef<AudioClip>& clip);
    void SetClip(AudioClipId clip);
    [[nodiscard]] AudioClipId GetClip() const { return mClipId; }
    [[nodiscard]] const AssetRef<AudioClip>& GetClipRef() const { return mClip; }

    void SetVolume(float volume);
    [[nodiscard]] float GetVolume() const { return mVolume; }
    // Applies to sounds started afterwards.
    void SetPitch(float pitch);
    [[nodiscard]] float GetPitch() const { return mPitch; }
    void SetLoop(bool loop);
    [[nodiscard]] bool GetLoop() const { return mLoop; }
    [[nodiscard]] bool GetPlayOnAwake() const { return mPlayOnAwake; }
    void SetPlayOnAwake(bool playOnAwake) { mPlayOnAwake = playOnAwake; }
    // A mixer group by name; an unknown one is logged and the first group used.
    void SetOutput(const std::string& group);
    [[nodiscard]] const std::string& GetOutput() const { return mOutput; }

    void Play();
    void Stop();
    [[nodiscard]] bool IsPlaying() const;
    // The clip once, layered over what the source plays, at the source's volume times volumeScale.
    void PlayOneShot(AudioClipId clip, float volumeScale = 1.0f);
    void PlayOneShot(const AssetRef<AudioClip>& clip, float volumeScale = 1.0f);

    // The device's handle (invalid before the component woke or without a device), for tests.
    [[nodiscard]] SoundSourceId SourceId() const { return mSource; }

private:
    AudioDevice* Device() const;
    // Creates the device source on first need and pushes every setting into it.
    bool EnsureSource();
    bool CanPlay();
    void ApplyGroup();

    AssetRef<AudioClip> mClip;
    float mVolume = 1.0f;
    float mPitch = 1.0f;
    bool mLoop = false;
    bool mPlayOnAwake = false;
    std::string mOutput;

    AudioClipId mClipId;
    SoundSourceId mSource;
    // The device outlives every world that uses it (the engine destroys the world first), so the
    // source can be released even from the destructor.
    AudioDevice* mDevice = nullptr;
    bool mClipResolved = false;
};

} // namespace engine
