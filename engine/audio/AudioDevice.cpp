/*
 * Turns requests on sources into entries of a fixed voice table, and mirrors the table to the
 * backend. Play and PlayOneShot go through StartVoice, which claims a slot, works out its end time
 * and gain and starts the backend voice; StopVoice is the one place a slot is released. Update
 * moves the clock that the end times are measured against, ends voices that ran out and resends
 * gains that changed. Sources and listeners live in slot arrays reached through handles of index
 * and generation, and the Find overloads turn a stale handle into null, so public calls look up
 * first and voices store bare indices.
 */
#include "engine/audio/AudioDevice.h"

#include "engine/audio/AudioFileProbe.h"
#include "engine/audio/SdlMixerBackend.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/log/Log.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace engine {

namespace {

// NaN has to be caught before std::clamp, which would hand it back unchanged and let it spread
// through the gain products. Infinity also becomes 0, not 1.
float Clamp01(float value) { return std::isfinite(value) ? std::clamp(value, 0.0f, 1.0f) : 0.0f; }

} // namespace

// Starting with a silent backend means mBackend is never null, so the other methods call it
// without a check. The two placeholder entries take index 0, which lets a handle with index 0 mean
// "none".
AudioDevice::AudioDevice() : mBackend(std::make_unique<SilentAudioBackend>()) {
    mSources.emplace_back();
    mListeners.emplace_back();
}

AudioDevice::~AudioDevice() {
    for (int voice = 0; voice < kVoiceCapacity; ++voice) StopVoice(voice);
}

// The comparison is exact and case-sensitive: an unset variable or any text other than "silent"
// leaves the choice to the settings.
bool AudioDevice::IsSilentRequested() {
    const char* value = std::getenv("SPLOTCHLY_AUDIO");
    return value != nullptr && std::strcmp(value, "silent") == 0;
}

void AudioDevice::Open(const AudioDeviceSettings& settings) {
    // Voices have to stop while the backend that started them is still in place. Each stop also
    // clears its source's MainVoice, so no source claims to play across the switch.
    for (int voice = 0; voice < kVoiceCapacity; ++voice) StopVoice(voice);
    std::unique_ptr<AudioBackend> backend;
    if (!settings.Silent && !IsSilentRequested()) {
        backend = SdlMixerBackend::Open(settings.Frequency, settings.BufferFrames, kVoiceCapacity);
        if (!backend) LogWarning("Audio: playing silently");
    }
    if (!backend) backend = std::make_unique<SilentAudioBackend>();
    mBackend = std::move(backend);
    // The new backend has decoded nothing yet, so every known clip is handed to it again under its
    // old id, and ids already held elsewhere keep working.
    for (const AudioClip& clip : mClips) (void)mBackend->LoadClip(clip.Id, clip.File);
}

// A name that is already known wins, even if a different file is passed with it. Failures are not
// cached as answers: a failed name is probed again on each call, and mFailedClips only keeps the
// warning from repeating.
AudioClipId AudioDevice::LoadClip(std::string_view name, const std::filesystem::path& file) {
    if (const AudioClipId known = FindClip(name); known.IsValid()) return known;
    const auto format = ProbeAudioFile(file);
    if (!format) {
        if (mFailedClips.find(name) == mFailedClips.end()) {
            LogWarning("Audio: cannot read clip " + std::string(name) + " (" + file.string() + ")");
            mFailedClips.emplace(std::string(name), true);
        }
        return {};
    }
    AudioClip clip;
    // Ids are positions plus one, so the first clip gets 1 and 0 stays free for "no clip". Clip()
    // relies on this, which means entries of mClips must never be removed or reordered.
    clip.Id = AudioClipId{static_cast<uint32_t>(mClips.size() + 1)};
    clip.Name = std::string(name);
    clip.File = file;
    clip.LengthSeconds = format->LengthSeconds();
    clip.Frequency = format->Frequency;
    clip.Channels = format->Channels;
    // A clip the backend cannot decode stays known, so the game's logic runs as with sound.
    (void)mBackend->LoadClip(clip.Id, file);
    // The name map has to be filled before the move below, which takes the clip's name away.
    mClipsByName.emplace(clip.Name, clip.Id);
    mClips.push_back(std::move(clip));
    return mClips.back().Id;
}

AudioClipId AudioDevice::FindClip(std::string_view name) const {
    const auto it = mClipsByName.find(name);
    return it == mClipsByName.end() ? AudioClipId{} : it->second;
}

// The pointer leads into mClips, so a later LoadClip that grows the vector leaves it dangling.
// Keep the id rather than the pointer.
const AudioClip* AudioDevice::Clip(AudioClipId clip) const {
    if (clip.Value == 0 || clip.Value > mClips.size()) return nullptr;
    return &mClips[clip.Value - 1];
}

SoundSourceId AudioDevice::CreateSource() {
    uint32_t index = 0;
    if (!mFreeSources.empty()) {
        index = mFreeSources.back();
        mFreeSources.pop_back();
    } else {
        index = static_cast<uint32_t>(mSources.size());
        mSources.emplace_back();
        // Destroying a source (an effect copy returned, a dropped coin gone) then never grows the
        // free list on a warm frame.
        mFreeSources.reserve(mSources.capacity());
    }
    Source& source = mSources[index];
    // The generation is read before the slot is reset and then put back one higher. A slot first
    // used as {3, 1} comes back as {3, 2}, so the old handle no longer matches in Find. A brand
    // new slot starts at 1.
    const uint32_t generation = source.Generation + 1;
    source = Source{};
    source.Generation = generation;
    source.Alive = true;
    return SoundSourceId{index, generation};
}

void AudioDevice::DestroySource(SoundSourceId id) {
    Source* source = Find(id);
    if (source == nullptr) return;
    // Stop looks the handle up itself, so it has to run while the source is still alive. It also
    // guarantees that no active voice points at a freed slot, which the next CreateSource may give
    // to someone else.
    Stop(id);
    source->Alive = false;
    mFreeSources.push_back(id.Index);
}

AudioDevice::Source* AudioDevice::Find(SoundSourceId id) {
    if (id.Index == 0 || id.Index >= mSources.size()) return nullptr;
    Source& source = mSources[id.Index];
    return source.Alive && source.Generation == id.Generation ? &source : nullptr;
}

const AudioDevice::Source* AudioDevice::Find(SoundSourceId id) const {
    return const_cast<AudioDevice*>(this)->Find(id); // the same lookup; nothing is changed
}

void AudioDevice::SetClip(SoundSourceId id, AudioClipId clip) {
    // An unknown clip id is stored as "no clip", which makes a later Play do nothing. A voice
    // already sounding keeps the clip it started with.
    if (Source* source = Find(id)) source->Clip = Clip(clip) != nullptr ? clip : AudioClipId{};
}

AudioClipId AudioDevice::GetClip(SoundSourceId id) const {
    const Source* source = Find(id);
    return source ? source->Clip : AudioClipId{};
}

void AudioDevice::SetVolume(SoundSourceId id, float volume) {
    if (Source* source = Find(id)) source->Volume = Clamp01(volume);
}

float AudioDevice::GetVolume(SoundSourceId id) const {
    const Source* source = Find(id);
    return source ? source->Volume : 0.0f;
}

void AudioDevice::SetPitch(SoundSourceId id, float pitch) {
    Source* source = Find(id);
    // Non-finite values leave the old pitch in place. The lower clamp keeps the pitch above zero,
    // which StartVoice needs because it divides the clip length by it.
    if (source == nullptr || !std::isfinite(pitch)) return;
    source->Pitch = std::clamp(pitch, kMinPitch, kMaxPitch);
}

float AudioDevice::GetPitch(SoundSourceId id) const {
    const Source* source = Find(id);
    return source ? source->Pitch : 1.0f;
}

void AudioDevice::SetLoop(SoundSourceId id, bool loop) {
    // The voice copies this flag when it starts, so a change takes effect at the next Play and
    // does not end or extend a sound in progress.
    if (Source* source = Find(id)) source->Loop = loop;
}

bool AudioDevice::GetLoop(SoundSourceId id) const {
    const Source* source = Find(id);
    return source ? source->Loop : false;
}

void AudioDevice::SetGroup(SoundSourceId id, MixerGroupId group) {
    if (Source* source = Find(id)) {
        // The group is checked against the mixer's current group count, and anything outside it
        // becomes group 0.
        source->Group = group.IsValid() && group.Value < mMixer.GroupCount() ? group : MixerGroupId{0};
    }
}

MixerGroupId AudioDevice::GetGroup(SoundSourceId id) const {
    const Source* source = Find(id);
    return source ? source->Group : MixerGroupId{};
}

void AudioDevice::Play(SoundSourceId id) {
    Source* source = Find(id);
    if (source == nullptr) return;
    // The old voice is released before a new one is requested, so a restart finds a free slot even
    // when all 48 were busy.
    if (source->MainVoice >= 0) {
        StopVoice(source->MainVoice);
        source->MainVoice = -1;
    }
    if (!source->Clip.IsValid()) return;
    source->MainVoice = StartVoice(id.Index, source->Clip, 1.0f, source->Loop, false);
    source->StartTime = mNow;
    ++source->PlayCount;
    Record({id, source->Clip, mNow, source->Volume, source->Pitch, source->Loop, false});
}

void AudioDevice::Stop(SoundSourceId id) {
    Source* source = Find(id);
    if (source == nullptr) return;
    // The whole table is searched because a source remembers only its main voice; its one-shots
    // can be found only by the source index stored in each voice.
    for (int voice = 0; voice < kVoiceCapacity; ++voice) {
        if (mVoices[static_cast<size_t>(voice)].Active && mVoices[static_cast<size_t>(voice)].SourceIndex == id.Index) {
            StopVoice(voice);
        }
    }
    source->MainVoice = -1;
}

bool AudioDevice::IsPlaying(SoundSourceId id) const {
    const Source* source = Find(id);
    // MainVoice is enough here because StopVoice resets it whenever that voice ends, whether by
    // Stop, by running out in Update or by Open.
    return source != nullptr && source->MainVoice >= 0;
}

void AudioDevice::PlayOneShot(SoundSourceId id, AudioClipId clip, float volumeScale) {
    Source* source = Find(id);
    if (source == nullptr || Clip(clip) == nullptr) return;
    // There is no upper limit on the scale at this point, so a quiet source can be boosted; the
    // product with the volume is what gets clamped. A negative scale becomes 0 and a non-finite
    // one counts as 1.
    const float scale = std::isfinite(volumeScale) ? std::max(0.0f, volumeScale) : 1.0f;
    // A one-shot that got no voice is left out of both the play count and the history.
    if (StartVoice(id.Index, clip, scale, false, true) < 0) return;
    ++source->PlayCount;
    Record({id, clip, mNow, Clamp01(source->Volume * scale), source->Pitch, false, true});
}

int AudioDevice::OneShotCount(SoundSourceId id) const {
    if (Find(id) == nullptr) return 0;
    int count = 0;
    for (const Voice& voice : mVoices) {
        if (voice.Active && voice.OneShot && voice.SourceIndex == id.Index) ++count;
    }
    return count;
}

double AudioDevice::StartTime(SoundSourceId id) const {
    const Source* source = Find(id);
    return source ? source->StartTime : -1.0;
}

double AudioDevice::PlaybackTime(SoundSourceId id) const {
    const Source* source = Find(id);
    if (source == nullptr || source->MainVoice < 0) return 0.0;
    const Voice& voice = mVoices[static_cast<size_t>(source->MainVoice)];
    const double elapsed = mNow - voice.Start;
    // The wrap is done in device seconds, because Length is already one pass at the voice's pitch.
    // The check for a positive length avoids fmod by zero, which gives NaN.
    const double played = voice.Loop && voice.Length > 0.0 ? std::fmod(elapsed, voice.Length) : elapsed;
    return played * source->Pitch;
}

int AudioDevice::PlayCount(SoundSourceId id) const {
    const Source* source = Find(id);
    return source ? source->PlayCount : 0;
}

float AudioDevice::OutputGain(SoundSourceId id) const {
    const Source* source = Find(id);
    if (source == nullptr) return 0.0f;
    return source->Volume * mMixer.EffectiveVolume(source->Group) * ListenerGain();
}

// Returns the slot used, or -1 when the clip is unknown or no voice can be had. The caller must
// pass the index of a live source, since it is not checked here, and must store the slot in
// MainVoice itself if the sound is the source's own.
int AudioDevice::StartVoice(uint32_t sourceIndex, AudioClipId clipId, float scale, bool loop, bool oneShot) {
    const AudioClip* clip = Clip(clipId);
    if (clip == nullptr) return -1;
    int slot = -1;
    for (int i = 0; i < kVoiceCapacity && slot < 0; ++i) {
        if (!mVoices[static_cast<size_t>(i)].Active) slot = i;
    }
    if (slot < 0) {
        // Every voice sounds: the oldest one-shot gives way, since a short effect is missed the least.
        double oldest = 0.0;
        for (int i = 0; i < kVoiceCapacity; ++i) {
            const Voice& voice = mVoices[static_cast<size_t>(i)];
            // Only one-shots can be displaced, so a source's own clip or a music loop is never cut
            // off by a new sound. On equal start times the lower slot is taken.
            if (voice.OneShot && (slot < 0 || voice.Start < oldest)) {
                slot = i;
                oldest = voice.Start;
            }
        }
        if (slot < 0) {
            if (!mWarnedVoices) LogWarning("Audio: every voice is in use; a sound was dropped");
            mWarnedVoices = true;
            return -1;
        }
        StopVoice(slot);
    }
    const Source& source = mSources[sourceIndex];
    Voice& voice = mVoices[static_cast<size_t>(slot)];
    voice.Active = true;
    voice.SourceIndex = sourceIndex;
    voice.Clip = clipId;
    voice.OneShot = oneShot;
    voice.Loop = loop;
    voice.Scale = scale;
    voice.Start = mNow;
    // Pitch changes the duration: a 2 second clip at pitch 0.5 lasts 4 seconds of device time, and
    // at pitch 2 it lasts 1.
    voice.Length = clip->LengthSeconds / source.Pitch;
    voice.End = mNow + voice.Length;
    // VoiceGain reads the voice's source index and scale, so those fields have to be set first.
    // Keeping the result in LastGain spares Update a needless backend call on the next frame.
    voice.LastGain = VoiceGain(voice);
    mBackend->StartVoice(slot, clipId, source.Pitch, loop, voice.LastGain);
    return slot;
}

// Does nothing for an idle slot, so callers can sweep the whole table without checking.
void AudioDevice::StopVoice(int index) {
    Voice& voice = mVoices[static_cast<size_t>(index)];
    if (!voice.Active) return;
    voice.Active = false;
    mBackend->StopVoice(index);
    Source& source = mSources[voice.SourceIndex];
    // The comparison matters because the ended voice may be a one-shot, in which case the source's
    // own clip plays on.
    if (source.MainVoice == index) source.MainVoice = -1;
}

// All or nothing: several enabled listeners do not add up, and which of them is active makes no
// difference to the gain.
float AudioDevice::ListenerGain() const {
    for (size_t i = 1; i < mListeners.size(); ++i) {
        if (mListeners[i].Alive && mListeners[i].Enabled) return mListenerVolume;
    }
    return 0.0f;
}

float AudioDevice::VoiceGain(const Voice& voice) const {
    const Source& source = mSources[voice.SourceIndex];
    // The clamp covers volume and scale before the mixer is applied. With volume 0.5, scale 3 and
    // a group at 0.5, the gain is 1 * 0.5 = 0.5 rather than 0.75, so a boost cannot outweigh the
    // group's setting.
    return Clamp01(source.Volume * voice.Scale) * mMixer.EffectiveVolume(source.Group) * ListenerGain();
}

void AudioDevice::Update(double realSeconds) {
    if (std::isfinite(realSeconds) && realSeconds > 0.0) mNow += realSeconds;
    // The mixer advances before the loop so that the gains computed below already reflect this
    // frame's transitions.
    mMixer.Update(realSeconds);
    for (int i = 0; i < kVoiceCapacity; ++i) {
        Voice& voice = mVoices[static_cast<size_t>(i)];
        if (!voice.Active) continue;
        if (!voice.Loop && mNow >= voice.End) {
            StopVoice(i);
            continue;
        }
        const float gain = VoiceGain(voice);
        if (gain != voice.LastGain) {
            voice.LastGain = gain;
            mBackend->SetVoiceGain(i, gain);
        }
    }
}

AudioListenerId AudioDevice::CreateListener(bool enabled) {
    uint32_t index = 0;
    for (uint32_t i = 1; i < mListeners.size() && index == 0; ++i) {
        if (!mListeners[i].Alive) index = i;
    }
    if (index == 0) {
        index = static_cast<uint32_t>(mListeners.size());
        mListeners.emplace_back();
    }
    Listener& listener = mListeners[index];
    listener.Generation += 1;
    listener.Alive = true;
    // A reused slot starts out disabled so that SetListenerEnabled sees a change and hands out a
    // fresh order number.
    listener.Enabled = false;
    const AudioListenerId id{index, listener.Generation};
    SetListenerEnabled(id, enabled);
    return id;
}

void AudioDevice::DestroyListener(AudioListenerId id) {
    if (Listener* listener = Find(id)) {
        listener->Alive = false;
        listener->Enabled = false;
    }
}

AudioDevice::Listener* AudioDevice::Find(AudioListenerId id) {
    if (id.Index == 0 || id.Index >= mListeners.size()) return nullptr;
    Listener& listener = mListeners[id.Index];
    return listener.Alive && listener.Generation == id.Generation ? &listener : nullptr;
}

const AudioDevice::Listener* AudioDevice::Find(AudioListenerId id) const {
    return const_cast<AudioDevice*>(this)->Find(id); // the same lookup; nothing is changed
}

void AudioDevice::SetListenerEnabled(AudioListenerId id, bool enabled) {
    Listener* listener = Find(id);
    // Enabling a listener that is already enabled returns here and does not make it the latest
    // one; it has to be disabled first for that.
    if (listener == nullptr || listener->Enabled == enabled) return;
    listener->Enabled = enabled;
    if (enabled) listener->EnabledOrder = mNextEnabledOrder++;
}

bool AudioDevice::IsListenerEnabled(AudioListenerId id) const {
    const Listener* listener = Find(id);
    return listener != nullptr && listener->Enabled;
}

AudioListenerId AudioDevice::ActiveListener() const {
    AudioListenerId active;
    // Order numbers start at 1, so 0 is below that of any enabled listener. With none enabled the
    // default handle is returned.
    uint64_t latest = 0;
    for (uint32_t i = 1; i < mListeners.size(); ++i) {
        const Listener& listener = mListeners[i];
        if (listener.Alive && listener.Enabled && listener.EnabledOrder > latest) {
            latest = listener.EnabledOrder;
            active = AudioListenerId{i, listener.Generation};
        }
    }
    return active;
}

void AudioDevice::SetListenerVolume(float volume) { mListenerVolume = Clamp01(volume); }

// Overwrites the oldest entry once the ring is full. mHistoryCount keeps growing past the capacity
// and is capped when read.
void AudioDevice::Record(const AudioPlayRecord& record) {
    mHistory[mHistoryNext] = record;
    mHistoryNext = (mHistoryNext + 1) % kHistoryCapacity;
    ++mTotalPlays;
    ++mHistoryCount;
}

void AudioDevice::CopyHistory(std::vector<AudioPlayRecord>& out) const {
    out.clear();
    const size_t count = static_cast<size_t>(std::min<uint64_t>(mHistoryCount, kHistoryCapacity));
    // Steps back from the next write position to the oldest entry; adding the capacity first keeps
    // the unsigned subtraction from going below zero. After 3 records this gives (3 + 256 - 3) %
    // 256 = 0. After 300 the write position is 44 and so is the oldest entry.
    const size_t first = (mHistoryNext + kHistoryCapacity - count) % kHistoryCapacity;
    for (size_t i = 0; i < count; ++i) out.push_back(mHistory[(first + i) % kHistoryCapacity]);
}

// The old records stay in the array, but a count of 0 hides them from CopyHistory.
void AudioDevice::ClearHistory() {
    mHistoryNext = 0;
    mHistoryCount = 0;
    mTotalPlays = 0;
}

} // namespace engine
