/*
 * Finds out the channels, sample rate and length of a WAV or Ogg Vorbis file from its headers,
 * without decoding any sound. ProbeAudioFile loads the whole file into memory and offers the bytes
 * to each format's parser, which recognises its own by the leading signature. Every size and
 * offset taken from the file is checked against the buffer before it is used, and any failure ends
 * as an empty optional.
 */
#include "engine/audio/AudioFileProbe.h"

#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

namespace engine {

namespace {

// Assembles the value byte by byte, lowest first, so it depends on neither the machine's byte
// order nor alignment. Bytes 44 AC 00 00 give 0xAC44, which is 44100. The caller must make sure
// four bytes are there.
uint32_t ReadU32(const unsigned char* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}

uint16_t ReadU16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

int64_t ReadI64(const unsigned char* p) {
    uint64_t value = 0;
    // Runs from the last byte down, since the highest byte is stored last and has to be shifted
    // the furthest.
    for (int i = 7; i >= 0; --i) value = (value << 8) | p[i];
    return static_cast<int64_t>(value);
}

std::optional<std::vector<unsigned char>> ReadWhole(const std::filesystem::path& file) {
    std::error_code error;
    const auto size = std::filesystem::file_size(file, error);
    // Clips are short effects and loops; anything past this is not a file we made.
    constexpr std::uintmax_t kMaxBytes = 64u * 1024u * 1024u;
    if (error || size > kMaxBytes) return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::vector<unsigned char> bytes(static_cast<size_t>(size));
    // An empty file skips the read and returns an empty buffer, which both parsers then reject by
    // size. A read that comes up short is a failure, not a partial result.
    if (size > 0 && !in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size))) {
        return std::nullopt;
    }
    return bytes;
}

std::optional<AudioFileFormat> ProbeWav(const std::vector<unsigned char>& bytes) {
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
        return std::nullopt;
    }
    int channels = 0;
    int frequency = 0;
    int bitsPerSample = 0;
    size_t pos = 12;
    while (pos + 8 <= bytes.size()) {
        const unsigned char* chunk = bytes.data() + pos;
        const uint32_t size = ReadU32(chunk + 4);
        const size_t bodyStart = pos + 8;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            // The fields used lie within the first 16 bytes of the body: channels at 2, rate at 4
            // and bits per sample at 14. Longer format chunks are accepted and the rest is
            // skipped.
            if (size < 16 || bodyStart + 16 > bytes.size()) return std::nullopt;
            channels = ReadU16(bytes.data() + bodyStart + 2);
            frequency = static_cast<int>(ReadU32(bytes.data() + bodyStart + 4));
            bitsPerSample = ReadU16(bytes.data() + bodyStart + 14);
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            // The values are still 0 if no format chunk came before the data, so that order is
            // required. The check also keeps frameBytes from being zero in the division below.
            if (channels <= 0 || frequency <= 0 || bitsPerSample <= 0 || bitsPerSample % 8 != 0) return std::nullopt;
            // A truncated file plays what it holds.
            const size_t available = bytes.size() - bodyStart;
            const size_t dataBytes = size < available ? size : available;
            // One frame holds a sample for every channel. For 16-bit stereo that is 2 * 2 = 4
            // bytes, so 176400 data bytes make 44100 frames. A partial frame at the end is dropped
            // by the division.
            const size_t frameBytes = static_cast<size_t>(channels) * static_cast<size_t>(bitsPerSample / 8);
            AudioFileFormat format;
            format.Channels = channels;
            format.Frequency = frequency;
            format.Frames = static_cast<long long>(dataBytes / frameBytes);
            return format;
        }
        // Chunks are padded to an even size.
        const size_t next = bodyStart + static_cast<size_t>(size) + (size & 1u);
        // The chunk size comes from the file, and where size_t has 32 bits the sum can wrap
        // around. Insisting on progress keeps the loop from running forever.
        if (next <= pos) return std::nullopt;
        pos = next;
    }
    return std::nullopt;
}

// The rate and channels come from the Vorbis identification header on the first page; the length is
// the granule position (the sample count) of the last page.
std::optional<AudioFileFormat> ProbeOgg(const std::vector<unsigned char>& bytes) {
    constexpr size_t kPageHeader = 27;
    if (bytes.size() < kPageHeader || std::memcmp(bytes.data(), "OggS", 4) != 0) return std::nullopt;
    const size_t segments = bytes[26];
    // Byte 26 counts the entries of a table with one byte each that follows the fixed header, so
    // with one entry the packet starts at 28.
    const size_t packetStart = kPageHeader + segments;
    // Sixteen bytes cover everything read from the packet: the type and signature, channels at 11
    // and the rate at 12 to 15.
    if (packetStart + 16 > bytes.size()) return std::nullopt;
    const unsigned char* packet = bytes.data() + packetStart;
    if (packet[0] != 0x01 || std::memcmp(packet + 1, "vorbis", 6) != 0) return std::nullopt;
    AudioFileFormat format;
    format.Channels = packet[11];
    format.Frequency = static_cast<int>(ReadU32(packet + 12));
    if (format.Channels <= 0 || format.Frequency <= 0) return std::nullopt;
    // Searches backwards so the first match is the last page. The start is the last offset where a
    // full page header fits: for 100 bytes, pos begins at 74 and the first pass sees 73, with 73 +
    // 27 = 100. This keeps the granule read inside the buffer.
    for (size_t pos = bytes.size() - kPageHeader + 1; pos-- > 0;) {
        if (std::memcmp(bytes.data() + pos, "OggS", 4) == 0) {
            const int64_t granule = ReadI64(bytes.data() + pos + 6);
            if (granule < 0) return std::nullopt;
            format.Frames = granule;
            return format;
        }
    }
    return std::nullopt;
}

} // namespace

std::optional<AudioFileFormat> ProbeAudioFile(const std::filesystem::path& file) {
    const auto bytes = ReadWhole(file);
    if (!bytes) return std::nullopt;
    // A file that fails as WAV for any reason still goes to the Ogg parser, which turns it down at
    // once by its signature.
    if (auto wav = ProbeWav(*bytes)) return wav;
    return ProbeOgg(*bytes);
}

} // namespace engine
