/*
 * Plays device voices through SDL_mixer, using the voice number as the channel number. Open brings
 * up the audio system and the device, LoadClip decodes whole files, and StartVoice picks the
 * decoded chunk or a resampled copy of it and plays that. Each voice remembers the key of the copy
 * it uses and each copy counts its voices; StartVoice and Release keep the two in step, and
 * TrimCache frees only copies with no voices. The destructor halts the channels and frees the
 * chunks before it closes the device.
 */
#include "engine/audio/SdlMixerBackend.h"

#include "engine/log/Log.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

namespace engine {

void SdlMixerBackend::ChunkDeleter::operator()(Mix_Chunk* chunk) const {
    if (chunk != nullptr) Mix_FreeChunk(chunk);
}

std::unique_ptr<SdlMixerBackend> SdlMixerBackend::Open(int frequency, int bufferFrames, int voices) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        LogWarning(std::string("Audio: no audio system (") + SDL_GetError() + ")");
        return nullptr;
    }
    // Ogg support is a plug-in of SDL_mixer; without it .wav still plays.
    (void)Mix_Init(MIX_INIT_OGG);
    if (Mix_OpenAudio(frequency, AUDIO_S16SYS, 2, bufferFrames) != 0) {
        LogWarning(std::string("Audio: no output device (") + Mix_GetError() + ")");
        // Undoes the steps above by hand, since no object exists yet whose destructor would do it.
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    int actualFrequency = 0;
    int channels = 0;
    Uint16 format = 0;
    // The device may run with other settings than requested, and SDL_mixer converts clips to the
    // actual ones, so resampling must use those. A result of 0 means the query failed, and the
    // requested values are used.
    if (Mix_QuerySpec(&actualFrequency, &format, &channels) == 0) {
        actualFrequency = frequency;
        channels = 2;
        format = AUDIO_S16SYS;
    }
    Mix_AllocateChannels(voices);
    return std::unique_ptr<SdlMixerBackend>(
        new SdlMixerBackend(voices, actualFrequency, channels, format == AUDIO_S16SYS));
}

SdlMixerBackend::SdlMixerBackend(int voices, int frequency, int channels, bool sixteenBit)
    : mVoices(voices), mFrequency(frequency), mOutputChannels(channels), mSixteenBit(sixteenBit),
      mVoiceCopy(static_cast<size_t>(voices), 0) {}

SdlMixerBackend::~SdlMixerBackend() {
    Mix_HaltChannel(-1);
    mPitched.clear();
    mClips.clear();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlMixerBackend::LoadClip(AudioClipId clip, const std::filesystem::path& file) {
    Mix_Chunk* chunk = Mix_LoadWAV(file.string().c_str());
    if (chunk == nullptr) {
        LogWarning("Audio: cannot decode " + file.string() + " (" + Mix_GetError() + ")");
        return false;
    }
    mClips[clip.Value] = ChunkPtr(chunk);
    return true;
}

Mix_Chunk* SdlMixerBackend::ChunkFor(AudioClipId clip, float pitch, uint64_t& key) {
    key = 0;
    const auto original = mClips.find(clip.Value);
    if (original == mClips.end()) return nullptr;
    // Rounded to hundredths so that nearly equal pitches share a copy; 1.004 becomes 100 and plays
    // the original.
    const int hundredths = static_cast<int>(std::lround(pitch * 100.0f));
    if (hundredths == 100 || !mSixteenBit || mOutputChannels <= 0) return original->second.get();

    // Clip 5 at pitch 1.5 puts 5 in the upper half and 150 in the lower. Key 0 is left to mean the
    // original chunk.
    key = (static_cast<uint64_t>(clip.Value) << 32) | static_cast<uint32_t>(hundredths);
    if (const auto cached = mPitched.find(key); cached != mPitched.end()) return cached->second.Chunk.get();

    TrimCache();
    const Mix_Chunk& source = *original->second;
    const auto* in = reinterpret_cast<const int16_t*>(source.abuf);
    const size_t channels = static_cast<size_t>(mOutputChannels);
    const size_t inFrames = source.alen / (sizeof(int16_t) * channels);
    const double step = hundredths / 100.0;
    // At pitch 1.5, 44100 input frames become 29400.
    const size_t outFrames = static_cast<size_t>(static_cast<double>(inFrames) / step);
    if (inFrames < 2 || outFrames == 0) return original->second.get();

    PitchedCopy copy;
    copy.Samples.resize(outFrames * channels);
    for (size_t frame = 0; frame < outFrames; ++frame) {
        const double position = static_cast<double>(frame) * step;
        // Leaves room for the frame after it. With 4 input frames at pitch 0.5, output frame 7
        // sits at 3.5: the index is held at 2 and the blend capped at 1, which repeats the last
        // input frame.
        const size_t at = std::min(static_cast<size_t>(position), inFrames - 2);
        const double blend = std::min(1.0, position - static_cast<double>(at));
        for (size_t c = 0; c < channels; ++c) {
            const double a = in[at * channels + c];
            const double b = in[(at + 1) * channels + c];
            copy.Samples[frame * channels + c] = static_cast<int16_t>(std::lround(a + (b - a) * blend));
        }
    }
    const auto bytes = static_cast<Uint32>(copy.Samples.size() * sizeof(int16_t));
    copy.Chunk = ChunkPtr(Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(copy.Samples.data()), bytes));
    if (!copy.Chunk) return original->second.get();
    mPitchedBytes += bytes;
    // The vector's buffer does not move when the copy is moved into the map, so the chunk stays valid.
    auto [it, inserted] = mPitched.emplace(key, std::move(copy));
    (void)inserted;
    return it->second.Chunk.get();
}

void SdlMixerBackend::TrimCache() {
    // Runs before a new copy is added, so the total can pass the budget by that copy and by those
    // still in use.
    if (mPitchedBytes < kPitchCacheBudgetBytes) return;
    for (auto it = mPitched.begin(); it != mPitched.end();) {
        if (it->second.Users == 0) {
            mPitchedBytes -= it->second.Samples.size() * sizeof(int16_t);
            it = mPitched.erase(it);
        } else {
            ++it;
        }
    }
}

void SdlMixerBackend::StartVoice(int voice, AudioClipId clip, float pitch, bool loop, float gain) {
    if (voice < 0 || voice >= mVoices) return;
    // Released before ChunkFor runs, so that the voice's previous copy can be trimmed if no other
    // voice uses it.
    Release(voice);
    uint64_t key = 0;
    Mix_Chunk* chunk = ChunkFor(clip, pitch, key);
    if (chunk == nullptr) return;
    Mix_Volume(voice, static_cast<int>(std::lround(std::clamp(gain, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
    if (Mix_PlayChannel(voice, chunk, loop ? -1 : 0) < 0) return;
    // Counted only once the channel has started, so a failed start leaves no user behind.
    if (key != 0) {
        ++mPitched[key].Users;
        mVoiceCopy[static_cast<size_t>(voice)] = key;
    }
}

void SdlMixerBackend::SetVoiceGain(int voice, float gain) {
    if (voice < 0 || voice >= mVoices) return;
    Mix_Volume(voice, static_cast<int>(std::lround(std::clamp(gain, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
}

void SdlMixerBackend::StopVoice(int voice) {
    if (voice < 0 || voice >= mVoices) return;
    Release(voice);
}

// A voice whose sound ran out by itself still counts as a user of its copy until this is called
// for it.
void SdlMixerBackend::Release(int voice) {
    // Halting waits for the mixing thread, so a pitched copy is never freed while it is being read.
    Mix_HaltChannel(voice);
    uint64_t& key = mVoiceCopy[static_cast<size_t>(voice)];
    if (key != 0) {
        if (const auto it = mPitched.find(key); it != mPitched.end() && it->second.Users > 0) --it->second.Users;
        key = 0;
    }
}

bool SdlMixerBackend::IsChannelPlaying(int voice) const {
    // The range check matters for -1, for which Mix_Playing counts all channels.
    return voice >= 0 && voice < mVoices && Mix_Playing(voice) != 0;
}

} // namespace engine
