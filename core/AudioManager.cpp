/*
 * Gates sound plays on the stored player switches and moves the mixer between named snapshots. The
 * button, success, coin and random-pitch plays all end in PlaySfx, which tests the switch, while
 * the one-shot and delayed plays test it themselves. A mood change turns a name into an id through
 * Snapshot, records it in currentMixer and hands it to TransitionTo. SetAudioPause copies that
 * record into previousMixer for RestoreAudioPause to use. A missing audio device, clock or
 * PlayerData is tolerated throughout.
 */
#include "core/AudioManager.h"

#include "core/MusicNode.h"
#include "core/MyRandom.h"
#include "core/PlayerData.h"
#include "engine/audio/AudioDevice.h"
#include "engine/components/AudioListener.h"
#include "engine/components/AudioSource.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/scene/World.h"
#include "engine/time/Clock.h"
#include "engine/time/Time.h"
#include "engine/time/TimeSpan.h"

// Only the snapshot names and the two interface sources are declared here. The mixer ids and the
// coin stamp are working state, filled in while the game runs.
void AudioManager::DeclareFields(engine::FieldSet<AudioManager>& fields) {
    fields.Add("audioSnapshotNormal", &AudioManager::audioSnapshotNormal)
        .Add("audioSnapshotPause", &AudioManager::audioSnapshotPause)
        .Add("audioSnapshotGameover", &AudioManager::audioSnapshotGameover)
        .Add("audioSnapshotSuccess", &AudioManager::audioSnapshotSuccess)
        .Add("audioSnapshotPowerup", &AudioManager::audioSnapshotPowerup)
        .Add("sfxButton", &AudioManager::sfxButton)
        .Add("sfxUISuccess", &AudioManager::sfxUISuccess);
}

// Controls and animation events of the interface are bound to these by name.
void AudioManager::DeclareMethods(engine::MethodSet<AudioManager>& methods) {
    methods.Add("PlaySfxButton", &AudioManager::PlaySfxButton)
        .Add("PlaySfxUISuccess", &AudioManager::PlaySfxUISuccess)
        .Add("SetSfx", &AudioManager::SetSfx)
        .Add("SetMusic", &AudioManager::SetMusic)
        .Add("SetAllSoundEnabled", &AudioManager::SetAllSoundEnabled)
        .Add("SetAudioPowerup", &AudioManager::SetAudioPowerup)
        .Add("SetGachaEnabled", &AudioManager::SetGachaEnabled)
        .Add("SwitchAudioListener", &AudioManager::SwitchAudioListener);
}

// Both records get the normal mood, so a restore that comes before any pause still has a target.
// No fade is started here.
void AudioManager::Start() {
    currentMixer = Snapshot(audioSnapshotNormal);
    previousMixer = currentMixer;
}

engine::AudioDevice* AudioManager::Device() const { return GetWorld().Service<engine::AudioDevice>(); }

// Without a device the result is a default id, which callers may pass on because TransitionTo
// ignores an id that isn't valid.
engine::MixerSnapshotId AudioManager::Snapshot(const std::string& name) const {
    const engine::AudioDevice* device = Device();
    return device != nullptr ? device->Mixer().FindSnapshot(name) : engine::MixerSnapshotId{};
}

// Does nothing without a device or a valid id. The callers have recorded their mood by then, so
// the record can change even when the mixer doesn't.
void AudioManager::TransitionTo(engine::MixerSnapshotId snapshot, float seconds) {
    engine::AudioDevice* device = Device();
    if (device == nullptr || !snapshot.IsValid()) return;
    device->Mixer().TransitionTo(snapshot, seconds);
}

engine::DateTime AudioManager::UtcNow() const {
    if (const engine::Clock* clock = GetWorld().Service<engine::Clock>()) return clock->UtcNow();
    // A bare world has no clock; real time since start serves the same spacing.
    return engine::DateTime() + engine::TimeSpan::FromSeconds(GetTime().realtimeSinceStartup());
}

bool AudioManager::sfxEnabled() const { return PlayerData::instance == nullptr || PlayerData::instance->GetSfx(); }

bool AudioManager::musicEnabled() const { return PlayerData::instance == nullptr || PlayerData::instance->GetMusic(); }

void AudioManager::PlaySfx(engine::AudioSource* source) {
    if (source != nullptr && sfxEnabled()) source->Play();
}

// The stamp moves only when a coin is accepted: after one at 0 ms, a coin at 15 ms is dropped and
// one at 21 ms passes, as it is measured from 0 and not from 15. An accepted coin sets the stamp
// even if PlaySfx then stays silent because effects are off.
void AudioManager::PlaySfxCoin(engine::AudioSource* source) {
    const engine::DateTime now = UtcNow();
    if ((now - coinStamp).TotalSeconds() < kCoinSpacingSeconds) return;
    coinStamp = now;
    PlaySfx(source);
}

void AudioManager::PlaySfxButton() { PlaySfx(sfxButton.Get()); }

void AudioManager::PlaySfxUISuccess() { PlaySfx(sfxUISuccess.Get()); }

// The draw comes before PlaySfx tests the switch, so the shared generator advances whether or not
// the sound is heard. A pitch of 1.0 with a change of 0.1 gives a value from 0.9 to 1.1.
void AudioManager::PlaySfxRandomPitch(engine::AudioSource* source, float pitchChange) {
    if (source == nullptr) return;
    const float pitch = source->GetPitch();
    source->SetPitch(MyRandom::Generator().Range(pitch - pitchChange, pitch + pitchChange));
    PlaySfx(source);
}

void AudioManager::PlayOneShotSfx(engine::AudioSource* source, float volumeScale) {
    if (source != nullptr && sfxEnabled()) source->PlayOneShot(source->GetClip(), volumeScale);
}

// The switch is read once, here, so turning effects off later doesn't stop a series already
// started. The pointer is wrapped in a Ref because the routine outlives this call and the source
// may not.
void AudioManager::PlayDelayLoopSfx(engine::AudioSource* source, float delay, int count) {
    if (!sfxEnabled()) return;
    StartRoutine(DelayLoopSfx(engine::Ref<engine::AudioSource>(source), delay, count));
}

// The arguments are taken by value, since the routine resumes long after its caller has returned.
// A delay of 0.5 and a count of 3 play at about 0.5, 0.6 and 0.7 s. A count of zero only waits out
// the delay.
engine::Routine AudioManager::DelayLoopSfx(engine::Ref<engine::AudioSource> source, float delay, int count) {
    co_await engine::WaitForSeconds(delay);
    for (int i = 0; i < count; ++i) {
        // The source's object may have gone while we waited.
        if (engine::AudioSource* live = source.Get(); live != nullptr && source.Exists()) live->Play();
        co_await engine::WaitForSeconds(kDelayLoopSpacingSeconds);
    }
}

void AudioManager::StopSfx(engine::AudioSource* source) {
    if (source != nullptr) source->Stop();
}

// An unchanged value returns early, so listeners hear real changes only. The new value is stored
// before the event is raised, so a listener that reads sfxEnabled already sees it.
void AudioManager::SetSfx(bool enabled) {
    if (PlayerData::instance == nullptr || enabled == sfxEnabled()) return;
    PlayerData::instance->SetSfx(enabled);
    OnSfxChanged.Raise(enabled);
}

// Works as SetSfx does. No track is started or stopped here; that is left to whoever listens to
// the event.
void AudioManager::SetMusic(bool enabled) {
    if (PlayerData::instance == nullptr || enabled == musicEnabled()) return;
    PlayerData::instance->SetMusic(enabled);
    OnMusicChanged.Raise(enabled);
}

// Leaves the player's stored switches alone, so turning sound back on brings back exactly what
// they allow.
void AudioManager::SetAllSoundEnabled(bool enabled) { engine::AudioListener::SetVolume(GetWorld(), enabled ? 1.0f : 0.0f); }

void AudioManager::SetAudioNormal(float seconds) {
    currentMixer = Snapshot(audioSnapshotNormal);
    TransitionTo(currentMixer, seconds);
}

// Switching on is immediate, with a fade of zero seconds. Switching off fades to the normal mood,
// whichever mood came before the powerup.
void AudioManager::SetAudioPowerup(bool enabled) {
    if (!enabled) {
        SetAudioNormal(kPowerupOffSeconds);
        return;
    }
    currentMixer = Snapshot(audioSnapshotPowerup);
    TransitionTo(currentMixer, 0.0f);
}

void AudioManager::SetAudioGameover(float seconds) {
    currentMixer = Snapshot(audioSnapshotGameover);
    TransitionTo(currentMixer, seconds);
}

void AudioManager::SetAudioSuccess(float seconds) {
    currentMixer = Snapshot(audioSnapshotSuccess);
    TransitionTo(currentMixer, seconds);
}

// currentMixer is deliberately not set to the pause mood. A second pause in a row therefore saves
// the same game mood again, and the restore can't end up returning to the pause itself.
void AudioManager::SetAudioPause(float seconds) {
    previousMixer = currentMixer;
    TransitionTo(Snapshot(audioSnapshotPause), seconds);
}

void AudioManager::RestoreAudioPause(float seconds) { TransitionTo(previousMixer, seconds); }

// Without a MusicNode the call has no effect in either direction.
void AudioManager::SetGachaEnabled(bool enabled) {
    if (!musicEnabled() || MusicNode::instance == nullptr) return;
    if (enabled) {
        MusicNode::instance->PlayGachaMusic();
    } else {
        MusicNode::instance->PlayNormalMusic();
    }
}

void AudioManager::SwitchAudioListener(bool gameplay) {
    // A tag with no object, or an object with no listener, is skipped, so the call works while
    // only one of the two cameras is loaded.
    auto setListener = [this](const char* tag, bool enabled) {
        engine::GameObject* object = GetWorld().FindWithTag(tag);
        engine::AudioListener* listener = object != nullptr ? object->GetComponent<engine::AudioListener>() : nullptr;
        if (listener != nullptr) listener->SetEnabled(enabled);
    };
    setListener("MainCamera", gameplay);
    setListener("UIDialogsUICamera", !gameplay);
}
