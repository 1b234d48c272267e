/*
 * Turns per-frame timings given in seconds into CSV rows in milliseconds. The file handle doubles
 * as the open flag, so Write and Close do nothing while no file is open.
 */
#include "engine/app/FrameStatsWriter.h"

#include "engine/log/Log.h"

#include <cinttypes>

namespace engine {

namespace {
constexpr size_t kBufferBytes = 1 << 16;
} // namespace

FrameStatsWriter::~FrameStatsWriter() { Close(); }

bool FrameStatsWriter::Open(const std::filesystem::path& file) {
    Close();
    mFile = std::fopen(file.c_str(), "w");
    if (mFile == nullptr) {
        LogError("Frame statistics cannot be written to " + file.string());
        return false;
    }
    // The C library takes a new buffer only before the first output, so this stands ahead of the
    // header line.
    std::setvbuf(mFile, nullptr, _IOFBF, kBufferBytes);
    std::fputs("frame,work_ms,interval_ms\n", mFile);
    return true;
}

void FrameStatsWriter::Write(int64_t frame, double workSeconds, double intervalSeconds) {
    if (mFile == nullptr) return;
    std::fprintf(mFile, "%" PRId64 ",%.3f,%.3f\n", frame, workSeconds * 1000.0, intervalSeconds * 1000.0);
}

void FrameStatsWriter::Close() {
    if (mFile == nullptr) return;
    std::fclose(mFile);
    mFile = nullptr;
}

} // namespace engine
