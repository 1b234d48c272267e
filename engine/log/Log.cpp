#include "engine/log/Log.h"

#include <mutex>
#include <system_error>

#include <spdlog/logger.h>
#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/dist_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>

namespace engine {
namespace {

constexpr const char* kPattern = "[%H:%M:%S.%e] [%l] %v";
constexpr const char* kLogFileName = "splotchly.log";
constexpr const char* kPreviousSuffix = ".1";

// The only process-wide state of the log. The logger writes to one distributing sink so that
// sinks can be added and removed while other threads log (dist_sink locks; a logger's own sink
// list does not).
struct LogState {
    std::shared_ptr<spdlog::sinks::dist_sink_mt> sinks = std::make_shared<spdlog::sinks::dist_sink_mt>();
    std::shared_ptr<spdlog::sinks::sink> console = std::make_shared<spdlog::sinks::stdout_color_sink_mt>();
    std::shared_ptr<spdlog::sinks::sink> file;
    std::shared_ptr<spdlog::logger> logger;
    std::mutex mutex;  // guards file and console membership

    LogState() {
        console->set_pattern(kPattern);
        sinks->add_sink(console);
        logger = std::make_shared<spdlog::logger>("splotchly", sinks);
        logger->set_level(spdlog::level::info);
        // Every line reaches the file at once: the log is how a crash gets explained, and the game
        // logs far too rarely for the writes to matter.
        logger->flush_on(spdlog::level::info);
    }
};

LogState& State() {
    static LogState state;
    return state;
}

spdlog::level::level_enum ToSpdlog(LogLevel level) {
    switch (level) {
    case LogLevel::Info: return spdlog::level::info;
    case LogLevel::Warning: return spdlog::level::warn;
    case LogLevel::Error: return spdlog::level::err;
    }
    return spdlog::level::info;
}

}  // namespace

bool Log::Init(const std::filesystem::path& dataDir) {
    LogState& state = State();
    std::error_code error;
    std::filesystem::create_directories(dataDir, error);
    // The previous session's log is kept beside the new one (one generation), so a crash can still be
    // read after the game was started again.
    const std::filesystem::path path = dataDir / kLogFileName;
    bool keptPrevious = true;
    if (std::filesystem::exists(path, error)) {
        std::filesystem::path previous = path;
        previous += kPreviousSuffix;
        std::filesystem::rename(path, previous, error);
        keptPrevious = !error;
    }
    std::shared_ptr<spdlog::sinks::sink> file;
    try {
        file = std::make_shared<spdlog::sinks::basic_file_sink_mt>(path.string(), true);
    } catch (const std::exception& exception) {
        LogError(fmt::format("Log: cannot open {}: {}", (dataDir / kLogFileName).string(), exception.what()));
        return false;
    }
    file->set_pattern(kPattern);
    {
        std::lock_guard lock(state.mutex);
        if (state.file) {
            state.file->flush();
            state.sinks->remove_sink(state.file);
        }
        state.file = file;
        state.sinks->add_sink(file);
    }
    if (!keptPrevious) LogWarning(fmt::format("Log: the previous {} could not be kept: {}", path.string(), error.message()));
    return true;
}

void Log::Shutdown() {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    if (state.file) {
        state.file->flush();
        state.sinks->remove_sink(state.file);
        state.file.reset();
    }
}

void Log::Write(LogLevel level, std::string_view text) {
    // The text goes through as the message itself, never as a format string, so braces in it
    // are written unchanged.
    try {
        State().logger->log(ToSpdlog(level), spdlog::string_view_t(text.data(), text.size()));
    } catch (...) {
        // A full disk or a broken console must not take the game down with it.
    }
}

void Log::Flush() {
    try {
        State().logger->flush();
    } catch (...) {
    }
}

void Log::SetConsoleEnabled(bool enabled) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    state.sinks->remove_sink(state.console);
    if (enabled) {
        state.sinks->add_sink(state.console);
    }
}

void Log::AddSink(const std::shared_ptr<spdlog::sinks::sink>& sink) { State().sinks->add_sink(sink); }

void Log::RemoveSink(const std::shared_ptr<spdlog::sinks::sink>& sink) { State().sinks->remove_sink(sink); }

}  // namespace engine
