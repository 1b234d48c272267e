#pragma once

#include "engine/audio/AudioBackend.h"

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

struct Mix_Chunk;

namespace engine {

// Sound through SDL_mixer: one mixer channel per device voice.
//
// Pitch is done by resampling: the first time a clip plays at a pitch, a copy of its decoded samples
// is resampled (linear interpolation) to 1 / pitch of its length and kept in a cache keyed by the
// clip and the pitch in hundredths. So a pitch applies from the start of a sound to its end, which is
// how the game uses it (set the pitch, then play); the cache is bounded, and copies no voice is
// playing are dropped when it grows past its budget. We chose this over an effect callback because
// SDL_mixer's effects cannot change how fast a chunk is consumed.
class SdlMixerBackend final : public AudioBackend {
public:
    static constexpr size_t kPitchCacheBudgetBytes = 16u * 1024u * 1024u;

    // Opens the default output device; nullptr (with the reason in the log) when there is none.
    [[nodiscard]] static std::unique_ptr<SdlMixerBackend> Open(int frequency, int bufferFrames, int voices);
    ~SdlMixerBackend() override;
    SdlMixerBackend(const SdlMixerBackend&) = delete;
    SdlMixerBackend& operator=(const SdlMixerBackend&) = delete;

    [[nodiscard]] const char* Name() const override { return "SDL_mixer"; }
    [[nodiscard]] bool IsSilent() const override { return false; }
    [[nodiscard]] bool LoadClip(AudioClipId clip, const std::filesystem::path& file) override;
    void StartVoice(int voice, AudioClipId clip, float pitch, bool loop, float gain) override;
    void SetVoiceGain(int voice, float gain) override;
    void StopVoice(int voice) override;

    // For tests: pitched copies in the cache, and whether the channel of a voice is sounding.
    [[nodiscard]] int PitchedCopyCount() const { return static_cast<int>(mPitched.size()); }
    [[nodiscard]] bool IsChannelPlaying(int voice) const;

private:
    struct ChunkDeleter {
        void operator()(Mix_Chunk* chunk) const;
    };
    using ChunkPtr = std::unique_ptr<Mix_Chunk, ChunkDeleter>;
    struct PitchedCopy {
        std::vector<int16_t> Samples; // owned here; the chunk only points at them
        ChunkPtr Chunk;
        int Users = 0;
    };

    SdlMixerBackend(int voices, int frequency, int channels, bool sixteenBit);
    Mix_Chunk* ChunkFor(AudioClipId clip, float pitch, uint64_t& key);
    void Release(int voice);
    void TrimCache();

    int mVoices = 0;
    int mFrequency = 0;
    int mOutputChannels = 0;
    bool mSixteenBit = false; // resampling is done on signed 16-bit output only
    std::unordered_map<uint32_t, ChunkPtr> mClips;
    std::unordered_map<uint64_t, PitchedCopy> mPitched;
    std::vector<uint64_t> mVoiceCopy; // the pitched copy each voice plays, 0 for none
    size_t mPitchedBytes = 0;
};

} // namespace engine
