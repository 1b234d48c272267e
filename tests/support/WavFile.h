#pragma once

// Writes small PCM sound files for the audio tests and benchmarks.

#include <cstdint>
#include <filesystem>
#include <fstream>

namespace testsupport {

// 16-bit mono PCM of the given length at 22050 Hz: a square wave, or silence.
inline void WriteWav(const std::filesystem::path& file, double seconds, bool silent = false) {
    std::filesystem::create_directories(file.parent_path());
    const uint32_t frames = static_cast<uint32_t>(seconds * 22050.0 + 0.5);
    std::ofstream out(file, std::ios::binary);
    auto u32 = [&out](uint32_t v) { for (int i = 0; i < 4; ++i) out.put(static_cast<char>((v >> (8 * i)) & 0xFF)); };
    auto u16 = [&out](uint16_t v) { out.put(static_cast<char>(v & 0xFF)); out.put(static_cast<char>(v >> 8)); };
    out.write("RIFF", 4);
    u32(36 + frames * 2);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(1);
    u32(22050);
    u32(44100);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(frames * 2);
    for (uint32_t i = 0; i < frames; ++i) u16(silent ? 0 : static_cast<uint16_t>(i % 50 < 25 ? 4000 : -4000));
}

} // namespace testsupport
