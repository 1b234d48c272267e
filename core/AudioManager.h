#pragma once

#include "core/Singleton.h"
#include "engine/audio/AudioIds.h"
#include "engine/events/Event.h"
#include "engine/scene/Ref.h"
#include "engine/time/DateTime.h"

#include <string>

namespace engine {
class AudioDevice;
class AudioSource;
template <class T> class MethodSet;
} // namespace engine

// The facade through which every sound owner plays its sources: it applies the player's sound and
// music switches (stored by PlayerData), spaces coin sounds, offers delayed and repeated plays,
// switches the mixer between the game's moods and turns all sound off while a video advert plays.
// Lives in "Master".
class AudioManager : public Singleton<AudioManager> {
public:
    using AudioChanged = engine::Event<bool>;

    // Coin sounds closer together than this (universal time) are dropped: a whole coin trail taken in
    // one frame sounds once.
    static constexpr double kCoinSpacingSeconds = 0.02;
    // Between the plays of PlayDelayLoopSfx, in game seconds.
    static constexpr float kDelayLoopSpacingSeconds = 0.1f;
    static constexpr float kPowerupOffSeconds = 1.0f;

    AudioChanged OnSfxChanged;
    AudioChanged OnMusicChanged;

    // The five moods, by the names of the mixer asset's snapshots.
    std::string audioSnapshotNormal = "Normal";
    std::string audioSnapshotPause = "Pause";
    std::string audioSnapshotGameover = "Gameover";
    std::string audioSnapshotSuccess = "Success";
    std::string audioSnapshotPowerup = "Powerup";
    engine::Ref<engine::AudioSource> sfxButton;
    engine::Ref<engine::AudioSource> sfxUISuccess;

    // The mood in force, and the one a pause returns to.
    engine::MixerSnapshotId currentMixer;
    engine::MixerSnapshotId previousMixer;
    // Universal time of the last coin sound.
    engine::DateTime coinStamp;

    static void DeclareFields(engine::FieldSet<AudioManager>& fields);
    static void DeclareMethods(engine::MethodSet<AudioManager>& methods);

    void Start() override;

    // The stored switches; on when there is no player data to read.
    [[nodiscard]] bool sfxEnabled() const;
    [[nodiscard]] bool musicEnabled() const;

    // Every source argument may be null (nothing happens).
    void PlaySfx(engine::AudioSource* source);
    void PlaySfxCoin(engine::AudioSource* source);
    void PlaySfxButton();
    void PlaySfxUISuccess();
    // The pitch becomes a uniform draw in [pitch - change, pitch + change], then PlaySfx.
    void PlaySfxRandomPitch(engine::AudioSource* source, float pitchChange);
    void PlayOneShotSfx(engine::AudioSource* source, float volumeScale);
    // After delay game seconds, count plays 0.1 s apart; nothing at all while sound effects are off.
    void PlayDelayLoopSfx(engine::AudioSource* source, float delay, int count);
    // Whatever the switch.
    void StopSfx(engine::AudioSource* source);

    void SetSfx(bool enabled);
    void SetMusic(bool enabled);
    // The global listener volume: 1 or 0.
    void SetAllSoundEnabled(bool enabled);

    void SetAudioNormal(float seconds);
    void SetAudioPowerup(bool enabled);
    void SetAudioGameover(float seconds);
    void SetAudioSuccess(float seconds);
    // Remembers the mood in force, then fades to the pause mood (the mood in force stays recorded).
    void SetAudioPause(float seconds);
    void RestoreAudioPause(float seconds);

    // Only while music is on: the prize-board music or the normal music.
    void SetGachaEnabled(bool enabled);
    // Enables the listener of the object tagged "MainCamera" for gameplay, else the one of
    // "UIDialogsUICamera"; the other one is disabled.
    void SwitchAudioListener(bool gameplay);

private:
    engine::Routine DelayLoopSfx(engine::Ref<engine::AudioSource> source, float delay, int count);
    engine::MixerSnapshotId Snapshot(const std::string& name) const;
    void TransitionTo(engine::MixerSnapshotId snapshot, float seconds);
    engine::AudioDevice* Device() const;
    engine::DateTime UtcNow() const;
};
