#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>

namespace engine {

// Writes one CSV line per frame: "frame,work_ms,interval_ms". Work is the frame's own time (input,
// the world's frame, drawing and presenting); the interval is the time from the previous frame's
// start to this one's (0 for the first frame). Lines go through a large stdio buffer, so writing
// them allocates nothing per frame.
class FrameStatsWriter {
public:
    FrameStatsWriter() = default;
    ~FrameStatsWriter();
    FrameStatsWriter(const FrameStatsWriter&) = delete;
    FrameStatsWriter& operator=(const FrameStatsWriter&) = delete;

    // False (and a log line) when the file cannot be written.
    [[nodiscard]] bool Open(const std::filesystem::path& file);
    bool IsOpen() const { return mFile != nullptr; }
    void Write(int64_t frame, double workSeconds, double intervalSeconds);
    void Close();

private:
    std::FILE* mFile = nullptr;
};

} // namespace engine
