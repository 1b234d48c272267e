#pragma once

#include "engine/audio/AudioBackend.h"

namespace engine {

// Plays nothing: used where no audio device opens (CI, the headless game) or when asked for.
class SilentAudioBackend final : public AudioBackend {
public:
    [[nodiscard]] const char* Name() const override { return "silent"; }
    [[nodiscard]] bool IsSilent() const override { return true; }
    [[nodiscard]] bool LoadClip(AudioClipId, const std::filesystem::path&) override { return true; }
    void StartVoice(int, AudioClipId, float, bool, float) override {}
    void SetVoiceGain(int, float) override {}
    void StopVoice(int) override {}
};

} // namespace engine
