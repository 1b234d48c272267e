#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// Options of the splotchly executable.
struct CommandLine {
    bool Headless = false;
    int64_t Frames = -1; // -1: until quit
    uint32_t Seed = 0;
    bool HasSeed = false;
    std::optional<std::filesystem::path> DataDir;
    std::optional<std::string> ClockStart; // "YYYY-MM-DDTHH:MM:SSZ"
    std::optional<double> UtcOffsetHours;
    std::optional<std::filesystem::path> InputScript;
    std::optional<std::filesystem::path> Screenshot;
    std::optional<std::filesystem::path> FrameStats; // CSV of each frame's work and interval
    std::optional<std::string> Scene;
    std::optional<float> Dpi; // the screen's dots per inch; 0 = unknown
    int WindowWidth = 540;
    int WindowHeight = 960;
    // --window was given: the headless screen takes this size too instead of the phone's.
    bool HasWindowSize = false;
    bool FixedStep = false;
    // The modes of the platform's stand-ins (adverts, analytics, attribution, data folder).
    std::optional<std::filesystem::path> PlatformConfig;
    bool Help = false;
    // Options the game adds (--run, --bot, ...), kept for it to read.
    std::vector<std::string> GameFlags;

    // An option the game adds, for the usage text.
    struct GameOption {
        std::string Flag;
        std::string Help;
    };
    // The engine's options only; the executable prints the one with its own options too.
    static std::string Usage();
    static std::string Usage(const std::vector<GameOption>& gameOptions);
};

// Parses argv; nullopt with a message in error for an unknown or malformed option (a value out of
// range, an empty --data-dir, --input or --scene). Files and folders are checked by Engine::Init.
std::optional<CommandLine> ParseCommandLine(int argc, const char* const* argv, std::string& error,
                                            const std::vector<std::string>& gameFlags = {});

} // namespace engine
