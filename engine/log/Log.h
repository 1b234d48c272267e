#pragma once

#include <filesystem>
#include <iterator>
#include <memory>
#include <string_view>
#include <utility>

#include <fmt/format.h>

namespace spdlog {
class logger;
namespace sinks {
class sink;
}
}  // namespace spdlog

namespace engine {

enum class LogLevel { Info, Warning, Error };

// The engine log: one spdlog logger shared by the whole process, writing to the console from the
// first line on and to "splotchly.log" in the data folder once Init has run. Texts are written
// exactly as given; only the time and level are put in front of them.
class Log {
public:
    // Adds the file sink "splotchly.log" in dataDir (created if missing); a second call moves the
    // file. A "splotchly.log" already there is first renamed "splotchly.log.1" (replacing the one
    // before). Returns false (and keeps logging to the console) when the file cannot be opened.
    [[nodiscard]] static bool Init(const std::filesystem::path& dataDir);
    // Flushes and drops the file sink; the console stays.
    static void Shutdown();
    static void Write(LogLevel level, std::string_view text);
    static void Flush();
    // Tests that print thousands of lines may silence the console; capture and file sinks still
    // receive every line.
    static void SetConsoleEnabled(bool enabled);

    // Capture sinks are attached to the shared logger through these; see LogCapture.
    static void AddSink(const std::shared_ptr<spdlog::sinks::sink>& sink);
    static void RemoveSink(const std::shared_ptr<spdlog::sinks::sink>& sink);
};

inline void LogInfo(std::string_view text) { Log::Write(LogLevel::Info, text); }
inline void LogWarning(std::string_view text) { Log::Write(LogLevel::Warning, text); }
inline void LogError(std::string_view text) { Log::Write(LogLevel::Error, text); }

// Composite texts use fmt's syntax, which reads the game's "{0}" placeholders as they are. The text
// is built in a buffer on the stack (longer texts only spill to the heap), so a line written every
// few seconds while the game runs allocates nothing.
template <typename... Args>
void LogF(LogLevel level, fmt::format_string<Args...> format, Args&&... args) {
    fmt::basic_memory_buffer<char, 256> text;
    fmt::format_to(std::back_inserter(text), format, std::forward<Args>(args)...);
    Log::Write(level, std::string_view(text.data(), text.size()));
}
template <typename... Args>
void LogInfoF(fmt::format_string<Args...> format, Args&&... args) {
    LogF(LogLevel::Info, format, std::forward<Args>(args)...);
}
template <typename... Args>
void LogWarningF(fmt::format_string<Args...> format, Args&&... args) {
    LogF(LogLevel::Warning, format, std::forward<Args>(args)...);
}
template <typename... Args>
void LogErrorF(fmt::format_string<Args...> format, Args&&... args) {
    LogF(LogLevel::Error, format, std::forward<Args>(args)...);
}

}  // namespace engine
