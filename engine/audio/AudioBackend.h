#pragma once

#include "engine/audio/AudioIds.h"

#include <filesystem>

namespace engine {

// Where the device's voices become sound. The device keeps every piece of state (what plays, for how
// long, at what volume) and only tells the backend to start, re-gain and stop voices, so the silent
// backend and the real one answer every query the same way.
class AudioBackend {
public:
    virtual ~AudioBackend();

    [[nodiscard]] virtual const char* Name() const = 0;
    [[nodiscard]] virtual bool IsSilent() const = 0;
    // Decodes the file for playback. False when this backend cannot play it; the device then keeps
    // the clip as a silent one, so game logic is unchanged.
    [[nodiscard]] virtual bool LoadClip(AudioClipId clip, const std::filesystem::path& file) = 0;
    // A voice slot (0 .. the device's voice capacity - 1) starts the clip from its beginning at that
    // pitch and gain (0..1), looping or once. A voice is always stopped before its slot is reused.
    virtual void StartVoice(int voice, AudioClipId clip, float pitch, bool loop, float gain) = 0;
    virtual void SetVoiceGain(int voice, float gain) = 0;
    virtual void StopVoice(int voice) = 0;
};

} // namespace engine
