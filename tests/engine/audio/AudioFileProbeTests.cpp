/*
 * Checks that probing a sound file gives its channel count, sample rate and length, and gives
 * nothing for a file it cannot read. Each test builds its files in a TempDir, probes them by path
 * and compares the result with the numbers they were built from. WAV files come from the shared
 * WriteWav helper, while Ogg and broken files are put together here as bytes and saved by
 * WriteBytes.
 */
#include "engine/audio/AudioFileProbe.h"

#include "TestWav.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <vector>

namespace {

using engine::ProbeAudioFile;

// An Ogg stream reduced to what the probe reads: a first page carrying the Vorbis identification
// header, and a last page whose granule position is the stream's sample count.
std::vector<unsigned char> OggBytes(int channels, uint32_t rate, int64_t samples) {
    std::vector<unsigned char> bytes;
    // Lays out one page: 6 bytes of magic, version and flags, 8 of granule position, 12 zeros, a
    // segment count of 1 and that segment's size. The packet thus starts at byte 28 of its page.
    // It must stay under 255 bytes, because in Ogg a segment of 255 runs on into the next one.
    auto page = [&](int64_t granule, const std::vector<unsigned char>& packet) {
        const unsigned char header[] = {'O', 'g', 'g', 'S', 0, 0};
        bytes.insert(bytes.end(), header, header + 6);
        for (int i = 0; i < 8; ++i) bytes.push_back(static_cast<unsigned char>((granule >> (8 * i)) & 0xFF));
        bytes.insert(bytes.end(), 12, 0); // serial, sequence, checksum
        bytes.push_back(1);
        bytes.push_back(static_cast<unsigned char>(packet.size()));
        bytes.insert(bytes.end(), packet.begin(), packet.end());
    };
    std::vector<unsigned char> ident = {0x01, 'v', 'o', 'r', 'b', 'i', 's', 0, 0, 0, 0, static_cast<unsigned char>(channels)};
    for (int i = 0; i < 4; ++i) ident.push_back(static_cast<unsigned char>((rate >> (8 * i)) & 0xFF));
    ident.insert(ident.end(), 14, 0);
    page(0, ident);
    // For 66150 samples this middle page says 33075, so a reader that stopped here would report
    // 0.75 s instead of 1.5 s.
    page(samples / 2, std::vector<unsigned char>(10, 0x55));
    page(samples, std::vector<unsigned char>(10, 0x55));
    return bytes;
}

void WriteBytes(const std::filesystem::path& file, const std::vector<unsigned char>& bytes) {
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

TEST(AudioFileProbeTests, ReadsLengthAndFormatOfWav) {
    audiotest::TempDir dir("probe-wav");
    struct Case {
        int Frames;
        int Rate;
        int Channels;
        double Seconds;
    };
    // No frames at all is still a valid file: it must give a format of length 0, not a failure.
    const Case cases[] = {{11025, 22050, 1, 0.5}, {44100, 44100, 2, 1.0}, {0, 22050, 1, 0.0}};
    for (const Case& c : cases) {
        const auto file = dir.Path() / ("t" + std::to_string(c.Frames) + "-" + std::to_string(c.Channels) + ".wav");
        audiotest::WriteWav(file, c.Frames, c.Rate, c.Channels);
        const auto format = ProbeAudioFile(file);
        ASSERT_TRUE(format) << file;
        EXPECT_EQ(format->Frequency, c.Rate);
        EXPECT_EQ(format->Channels, c.Channels);
        EXPECT_DOUBLE_EQ(format->LengthSeconds(), c.Seconds);
    }
}

TEST(AudioFileProbeTests, TruncatedWavPlaysWhatItHolds) {
    audiotest::TempDir dir("probe-trunc");
    const auto file = dir.Path() / "t.wav";
    // The header claims 1000000 data bytes, or 500000 mono frames, but only 2205 * 2 = 4410 bytes
    // follow; the frame count must come from those.
    audiotest::WriteWav(file, 2205, 22050, 1, 1000000);
    const auto format = ProbeAudioFile(file);
    ASSERT_TRUE(format);
    EXPECT_EQ(format->Frames, 2205);
}

TEST(AudioFileProbeTests, ReadsLengthOfOggVorbis) {
    audiotest::TempDir dir("probe-ogg");
    const auto file = dir.Path() / "t.ogg";
    WriteBytes(file, OggBytes(2, 44100, 66150));
    const auto format = ProbeAudioFile(file);
    ASSERT_TRUE(format);
    EXPECT_EQ(format->Channels, 2);
    EXPECT_EQ(format->Frequency, 44100);
    EXPECT_DOUBLE_EQ(format->LengthSeconds(), 1.5);
}

TEST(AudioFileProbeTests, BadFilesGiveNothing) {
    audiotest::TempDir dir("probe-bad");
    std::vector<unsigned char> wavHeaderOnly = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E', 'd', 'a'};
    std::vector<unsigned char> wavDataBeforeFormat = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E',
                                                       'd', 'a', 't', 'a', 2, 0, 0, 0, 1, 2};
    std::vector<unsigned char> oggNotVorbis = OggBytes(1, 22050, 100);
    // Byte 28 is the first packet's type, 0x01 for a Vorbis identification header, so the page
    // layout stays intact around a packet of another kind.
    oggNotVorbis[28] = 'X';
    const std::vector<std::vector<unsigned char>> cases = {
        {}, {'h', 'e', 'l', 'l', 'o'}, wavHeaderOnly, wavDataBeforeFormat, oggNotVorbis};
    int index = 0;
    for (const auto& bytes : cases) {
        const auto file = dir.Path() / ("bad" + std::to_string(index++));
        WriteBytes(file, bytes);
        EXPECT_FALSE(ProbeAudioFile(file)) << "case " << index - 1;
    }
    EXPECT_FALSE(ProbeAudioFile(dir.Path() / "missing.wav"));
    EXPECT_FALSE(ProbeAudioFile(dir.Path()));
}

} // namespace
