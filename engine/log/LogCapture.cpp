/*
 * Keeps log lines in memory so that tests can query them. The constructor attaches a sink to the
 * shared log and the destructor detaches it; in between, each logged message is appended under the
 * sink's mutex. Queries copy the whole list under that mutex and search the copy afterwards, so
 * lines logged meanwhile don't disturb a search.
 */
#include "engine/log/LogCapture.h"

#include <algorithm>
#include <mutex>

#include <spdlog/sinks/base_sink.h>

namespace engine {

// Keeps the raw message text; the pattern's time and level are not part of what a test checks.
class CaptureSink final : public spdlog::sinks::base_sink<std::mutex> {
public:
    std::vector<CapturedLine> Snapshot() {
        std::lock_guard lock(mutex_);
        return mLines;
    }
    void Clear() {
        std::lock_guard lock(mutex_);
        mLines.clear();
    }

protected:
    // base_sink already holds mutex_ when it calls this, so locking it again here would deadlock.
    void sink_it_(const spdlog::details::log_msg& message) override {
        LogLevel level = LogLevel::Info;
        // Critical messages count as errors too, while debug and trace fall through to Info.
        if (message.level >= spdlog::level::err) {
            level = LogLevel::Error;
        } else if (message.level == spdlog::level::warn) {
            level = LogLevel::Warning;
        }
        // The payload is only a view of the logger's text, so it has to be copied to outlive the
        // call.
        mLines.push_back({level, std::string(message.payload.data(), message.payload.size())});
    }
    void flush_() override {}

private:
    std::vector<CapturedLine> mLines;
};

LogCapture::LogCapture() : mSink(std::make_shared<CaptureSink>()) { Log::AddSink(mSink); }

LogCapture::~LogCapture() { Log::RemoveSink(mSink); }

bool LogCapture::Contains(std::string_view text) const { return Count(text) > 0; }

bool LogCapture::Contains(LogLevel level, std::string_view text) const {
    const std::vector<CapturedLine> lines = mSink->Snapshot();
    return std::any_of(lines.begin(), lines.end(),
                       [&](const CapturedLine& line) { return line.Level == level && line.Text == text; });
}

bool LogCapture::ContainsPart(std::string_view fragment) const {
    const std::vector<CapturedLine> lines = mSink->Snapshot();
    return std::any_of(lines.begin(), lines.end(), [&](const CapturedLine& line) {
        return line.Text.find(fragment) != std::string::npos;
    });
}

// Repeated lines each count, so a test can check that a text was logged exactly once.
int LogCapture::Count(std::string_view text) const {
    const std::vector<CapturedLine> lines = mSink->Snapshot();
    return static_cast<int>(
        std::count_if(lines.begin(), lines.end(), [&](const CapturedLine& line) { return line.Text == text; }));
}

std::vector<CapturedLine> LogCapture::Lines() const { return mSink->Snapshot(); }

void LogCapture::Clear() { mSink->Clear(); }

}  // namespace engine
