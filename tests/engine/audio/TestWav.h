#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

// Small sound files for the audio tests: a 16-bit PCM tone of an exact length.
namespace audiotest {

inline void WriteU32(std::ofstream& out, uint32_t value) {
    for (int i = 0; i < 4; ++i) out.put(static_cast<char>((value >> (8 * i)) & 0xFF));
}

inline void WriteU16(std::ofstream& out, uint16_t value) {
    out.put(static_cast<char>(value & 0xFF));
    out.put(static_cast<char>(value >> 8));
}

// Writes frames of a square wave; dataBytesClaimed overrides the size the header claims (0: true size).
inline void WriteWav(const std::filesystem::path& file, int frames, int rate = 22050, int channels = 1,
                     uint32_t dataBytesClaimed = 0) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary);
    const uint32_t dataBytes = static_cast<uint32_t>(frames * channels * 2);
    out.write("RIFF", 4);
    WriteU32(out, 36 + dataBytes);
    out.write("WAVE", 4);
    out.write("fmt ", 4);
    WriteU32(out, 16);
    WriteU16(out, 1);
    WriteU16(out, static_cast<uint16_t>(channels));
    WriteU32(out, static_cast<uint32_t>(rate));
    WriteU32(out, static_cast<uint32_t>(rate * channels * 2));
    WriteU16(out, static_cast<uint16_t>(channels * 2));
    WriteU16(out, 16);
    out.write("data", 4);
    WriteU32(out, dataBytesClaimed != 0 ? dataBytesClaimed : dataBytes);
    for (int i = 0; i < frames * channels; ++i) WriteU16(out, static_cast<uint16_t>((i / 20) % 2 ? 6000 : -6000));
}

// A fresh folder per test, removed on destruction.
class TempDir {
public:
    explicit TempDir(const std::string& tag)
        : mPath(std::filesystem::temp_directory_path() / ("splotchly-audio-" + tag + "-" + std::to_string(getpid()))) {
        std::filesystem::remove_all(mPath);
        std::filesystem::create_directories(mPath);
    }
    ~TempDir() { std::filesystem::remove_all(mPath); }
    const std::filesystem::path& Path() const { return mPath; }

private:
    std::filesystem::path mPath;
};

} // namespace audiotest
