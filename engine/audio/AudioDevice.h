#pragma once

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioIds.h"
#include "engine/audio/AudioMixer.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct AudioDeviceSettings {
    // Never open a real device (the headless game, tests). SPLOTCHLY_AUDIO=silent asks for the same.
    bool Silent = false;
    int Frequency = 44100;
    int BufferFrames = 1024;
};

// One start of a sound, kept in the device's history so tests can see what played when.
struct AudioPlayRecord {
    SoundSourceId Source;
    AudioClipId Clip;
    double Time = 0.0; // device time (real seconds since the device opened)
    float Volume = 1.0f; // the source's volume times the one-shot's scale
    float Pitch = 1.0f;
    bool Loop = false;
    bool OneShot = false;
};

// The game's sound: clips, sound sources, listeners, the global listener volume and the mixer. The
// engine owns one as a world service and advances it once per frame on real time. It models playback
// itself (what plays on which source, since when and until when) and drives a backend for the actual
// output, so the silent backend answers every query exactly as SDL_mixer does. Main thread only;
// a stale or unknown handle is ignored by setters and answered with defaults by queries.
//
// Choices: sounds are not positioned (every source is heard at its volume, wherever it is); a
// source's pitch is taken when a sound starts; Stop also stops the one-shots layered on the source;
// IsPlaying reports the source's own clip, not its one-shots.
class AudioDevice {
public:
    static constexpr int kVoiceCapacity = 48;
    static constexpr size_t kHistoryCapacity = 256;
    static constexpr float kMinPitch = 0.1f;
    static constexpr float kMaxPitch = 3.0f;

    AudioDevice();
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    // Opens SDL_mixer unless silence is asked for; falls back to the silent backend (logged) when no
    // device opens. Clips loaded before are kept. A device that was never opened is silent.
    void Open(const AudioDeviceSettings& settings);
    // Whether SPLOTCHLY_AUDIO asks for the silent device.
    [[nodiscard]] static bool IsSilentRequested();
    [[nodiscard]] bool IsSilent() const { return mBackend->IsSilent(); }
    [[nodiscard]] const char* BackendName() const { return mBackend->Name(); }

    // Advances playback, ends finished sounds, runs mixer transitions and applies the gains.
    void Update(double realSeconds);
    [[nodiscard]] double Now() const { return mNow; }

    // Clips, loaded once per name (for game content the resource path, "Sounds/Coin"). An invalid id
    // (logged once per name) when the file cannot be read.
    [[nodiscard]] AudioClipId LoadClip(std::string_view name, const std::filesystem::path& file);
    // The clip loaded under name, or an invalid id; never touches the disk.
    [[nodiscard]] AudioClipId FindClip(std::string_view name) const;
    [[nodiscard]] const AudioClip* Clip(AudioClipId clip) const;

    // Sources.
    [[nodiscard]] SoundSourceId CreateSource();
    void DestroySource(SoundSourceId source);
    [[nodiscard]] bool IsValid(SoundSourceId source) const { return Find(source) != nullptr; }
    void SetClip(SoundSourceId source, AudioClipId clip);
    [[nodiscard]] AudioClipId GetClip(SoundSourceId source) const;
    // Clamped to [0, 1].
    void SetVolume(SoundSourceId source, float volume);
    [[nodiscard]] float GetVolume(SoundSourceId source) const;
    // Clamped to [kMinPitch, kMaxPitch]; applies to sounds started afterwards.
    void SetPitch(SoundSourceId source, float pitch);
    [[nodiscard]] float GetPitch(SoundSourceId source) const;
    void SetLoop(SoundSourceId source, bool loop);
    [[nodiscard]] bool GetLoop(SoundSourceId source) const;
    // An invalid group plays through the mixer's first group.
    void SetGroup(SoundSourceId source, MixerGroupId group);
    [[nodiscard]] MixerGroupId GetGroup(SoundSourceId source) const;

    // Starts the source's clip from the beginning (restarting it when it plays); nothing without a clip.
    void Play(SoundSourceId source);
    void Stop(SoundSourceId source);
    [[nodiscard]] bool IsPlaying(SoundSourceId source) const;
    // Plays clip once on top of whatever the source plays, at the source's volume times volumeScale.
    void PlayOneShot(SoundSourceId source, AudioClipId clip, float volumeScale = 1.0f);
    [[nodiscard]] int OneShotCount(SoundSourceId source) const;
    // Device time of the last Play (negative before the first).
    [[nodiscard]] double StartTime(SoundSourceId source) const;
    // Seconds of the clip played so far (wrapping for a loop); 0 when not playing.
    [[nodiscard]] double PlaybackTime(SoundSourceId source) const;
    // Plays started on the source since it was created (Play and PlayOneShot).
    [[nodiscard]] int PlayCount(SoundSourceId source) const;
    // The gain the source's own sound reaches the output with: its volume, its group chain in the
    // mixer, the listener volume, and 0 when no listener is enabled.
    [[nodiscard]] float OutputGain(SoundSourceId source) const;

    // Listeners: only an enabled one hears; with none enabled, everything is silent. When several are
    // enabled the last one enabled is the one in use.
    [[nodiscard]] AudioListenerId CreateListener(bool enabled);
    void DestroyListener(AudioListenerId listener);
    void SetListenerEnabled(AudioListenerId listener, bool enabled);
    [[nodiscard]] bool IsListenerEnabled(AudioListenerId listener) const;
    [[nodiscard]] AudioListenerId ActiveListener() const;
    // The global listener volume, clamped to [0, 1].
    void SetListenerVolume(float volume);
    [[nodiscard]] float ListenerVolume() const { return mListenerVolume; }

    [[nodiscard]] AudioMixer& Mixer() { return mMixer; }
    [[nodiscard]] const AudioMixer& Mixer() const { return mMixer; }

    // The last kHistoryCapacity starts, oldest first.
    void CopyHistory(std::vector<AudioPlayRecord>& out) const;
    // Starts recorded since the device opened or the history was last cleared.
    [[nodiscard]] uint64_t TotalPlays() const { return mTotalPlays; }
    // Forgets the history and its count (tests clear it after setting a scene up).
    void ClearHistory();

    // For tests that check the real backend.
    [[nodiscard]] AudioBackend& Backend() { return *mBackend; }

private:
    struct Source {
        uint32_t Generation = 0;
        bool Alive = false;
        AudioClipId Clip;
        float Volume = 1.0f;
        float Pitch = 1.0f;
        bool Loop = false;
        MixerGroupId Group{0};
        int MainVoice = -1;
        double StartTime = -1.0;
        int PlayCount = 0;
    };
    struct Voice {
        bool Active = false;
        uint32_t SourceIndex = 0;
        AudioClipId Clip;
        bool OneShot = false;
        bool Loop = false;
        float Scale = 1.0f;
        double Start = 0.0;
        double End = 0.0; // device time the sound ends; ignored for a loop
        double Length = 0.0; // of one pass at the voice's pitch
        float LastGain = -1.0f;
    };
    struct Listener {
        uint32_t Generation = 0;
        bool Alive = false;
        bool Enabled = false;
        uint64_t EnabledOrder = 0;
    };

    Source* Find(SoundSourceId id);
    const Source* Find(SoundSourceId id) const;
    Listener* Find(AudioListenerId id);
    const Listener* Find(AudioListenerId id) const;
    int StartVoice(uint32_t sourceIndex, AudioClipId clip, float scale, bool loop, bool oneShot);
    void StopVoice(int voice);
    float VoiceGain(const Voice& voice) const;
    float ListenerGain() const;
    void Record(const AudioPlayRecord& record);

    std::unique_ptr<AudioBackend> mBackend;
    AudioMixer mMixer;
    std::vector<AudioClip> mClips; // index = id - 1
    std::map<std::string, AudioClipId, std::less<>> mClipsByName;
    std::map<std::string, bool, std::less<>> mFailedClips;
    std::vector<Source> mSources; // index 0 unused
    std::vector<uint32_t> mFreeSources;
    std::array<Voice, kVoiceCapacity> mVoices{};
    std::vector<Listener> mListeners; // index 0 unused
    uint64_t mNextEnabledOrder = 1;
    float mListenerVolume = 1.0f;
    double mNow = 0.0;
    std::array<AudioPlayRecord, kHistoryCapacity> mHistory{};
    size_t mHistoryNext = 0;
    uint64_t mTotalPlays = 0;
    uint64_t mHistoryCount = 0;
    bool mWarnedVoices = false;
};

} // namespace engine
