#pragma once

#include <filesystem>
#include <optional>

namespace engine {

struct AudioFileFormat {
    int Frequency = 0;
    int Channels = 0;
    long long Frames = 0;
    [[nodiscard]] double LengthSeconds() const {
        return Frequency > 0 ? static_cast<double>(Frames) / Frequency : 0.0;
    }
};

// Reads the length and format of a .wav (PCM or float) or .ogg (Vorbis) file from its headers,
// without decoding, so the silent device knows how long a clip plays exactly as the real one does.
// Nothing for a missing, truncated or unknown file; never throws.
[[nodiscard]] std::optional<AudioFileFormat> ProbeAudioFile(const std::filesystem::path& file);

} // namespace engine
