/*
 * Turns the program's arguments into a CommandLine value and builds the help text that describes
 * them. The parser walks the arguments once from left to right, each option either setting a field
 * or first taking the next argument as its value. The first problem ends the walk with a message
 * in error and no options. When an option with a value is repeated, the later value replaces the
 * earlier one, while game flags are collected in a list.
 */
#include "engine/app/CommandLine.h"

#include "engine/time/DateTime.h"
#include "engine/time/VirtualClock.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

namespace engine {

std::string CommandLine::Usage(const std::vector<GameOption>& gameOptions) {
    std::string text = Usage();
    for (const GameOption& option : gameOptions) {
        std::string line = "  " + option.Flag;
        // Pads to column 24, where the engine's shorter options start their help too: "  --bot"
        // has 7 characters and gets 17 spaces. A flag too long for the column still gets one
        // space, so it never runs into its help text.
        line.resize(std::max<size_t>(line.size() + 1, 24), ' ');
        text += line + option.Help + "\n";
    }
    return text;
}

std::string CommandLine::Usage() {
    return "Usage: splotchly [options]\n"
           "  --headless            run without a window on a virtual clock, as fast as possible\n"
           "  --frames N            stop after N frames\n"
           "  --seed S              seed of the engine's random generator\n"
           "  --data-dir DIR        where saves, logs and other player data live\n"
           "  --clock YYYY-MM-DDTHH:MM:SSZ   start of the headless virtual clock\n"
           "  --utc-offset H        the device's offset from universal time, in hours\n"
           "  --input FILE          scripted events keyed by frame number\n"
           "  --screenshot FILE     write a PNG of the last frame\n"
           "  --frame-stats FILE    write each frame's work and interval in milliseconds (CSV)\n"
           "  --scene NAME          open this scene instead of the game's first one\n"
           "  --dpi N               the screen's dots per inch (headless default 326; 0 = unknown)\n"
           "  --window WxH          window size in pixels (default 540x960)\n"
           "  --fixed-step          in a window, use the headless fixed 1/60 s frame\n"
           "  --platform-config FILE  modes of the simulated adverts, analytics, attribution, data folder\n"
           "  --help                this text\n";
}

namespace {

// Succeeds only when the number takes up the whole text, so "12x" and an empty text both fail.
// After "12x", out already holds 12, so callers must use it only when the answer is true.
template <class T> bool ParseNumber(const char* text, T& out) {
    const char* end = text + std::strlen(text);
    auto result = std::from_chars(text, end, out);
    return result.ec == std::errc() && result.ptr == end;
}

std::string FormatHours(double hours) {
    std::string text = std::to_string(hours);
    // std::to_string writes six decimals, so 14 arrives as "14.000000", loses its zeros to become
    // "14." and then its point; 5.5 stays "5.5". The point stops the erasing, so the zero of a
    // whole 10 is kept.
    text.erase(text.find_last_not_of('0') + 1);
    if (!text.empty() && text.back() == '.') text.pop_back();
    return text;
}

} // namespace

std::optional<CommandLine> ParseCommandLine(int argc, const char* const* argv, std::string& error,
                                            const std::vector<std::string>& gameFlags) {
    CommandLine options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Takes the argument after the option and moves i onto it, so the loop does not read it
        // again as an option. The next argument is taken whatever it looks like: "--scene
        // --headless" asks for a scene named "--headless".
        auto value = [&](const char*& out) {
            if (i + 1 >= argc) {
                error = "missing value for " + arg;
                return false;
            }
            out = argv[++i];
            return true;
        };
        const char* v = nullptr;
        if (arg == "--headless") {
            options.Headless = true;
        } else if (arg == "--fixed-step") {
            options.FixedStep = true;
        } else if (arg == "--help" || arg == "-h") {
            options.Help = true;
        } else if (arg == "--frames") {
            if (!value(v)) return std::nullopt;
            if (!ParseNumber(v, options.Frames) || options.Frames < 0) {
                error = "--frames needs a whole number >= 0";
                return std::nullopt;
            }
        } else if (arg == "--seed") {
            if (!value(v)) return std::nullopt;
            int64_t seed = 0;
            // Parsing in 64 bits lets both the signed and the unsigned 32-bit range through. A
            // negative seed keeps its bits in the cast below: -1 becomes 4294967295.
            if (!ParseNumber(v, seed) || seed < INT32_MIN || seed > UINT32_MAX) {
                error = "--seed needs a 32-bit whole number";
                return std::nullopt;
            }
            options.Seed = static_cast<uint32_t>(seed);
            options.HasSeed = true;
        } else if (arg == "--data-dir") {
            if (!value(v)) return std::nullopt;
            if (*v == '\0') {
                error = "--data-dir needs a folder";
                return std::nullopt;
            }
            options.DataDir = std::filesystem::path(v);
        } else if (arg == "--clock") {
            if (!value(v)) return std::nullopt;
            // The parsed time is only a check here; the text itself is kept, and the engine hands
            // it to the virtual clock when it starts.
            if (!DateTime::ParseIso(v)) {
                error = "--clock needs YYYY-MM-DDTHH:MM:SSZ";
                return std::nullopt;
            }
            options.ClockStart = std::string(v);
        } else if (arg == "--utc-offset") {
            if (!value(v)) return std::nullopt;
            double hours = 0.0;
            // std::from_chars also reads "inf" and "nan". The finite check is needed for the
            // latter, because a NaN compares false with the limit and would pass the range test.
            if (!ParseNumber(v, hours) || !std::isfinite(hours) || std::fabs(hours) > VirtualClock::kMaxOffsetHours) {
                error = "--utc-offset needs a number of hours from -" + FormatHours(VirtualClock::kMaxOffsetHours) +
                        " to " + FormatHours(VirtualClock::kMaxOffsetHours);
                return std::nullopt;
            }
            options.UtcOffsetHours = hours;
        } else if (arg == "--input") {
            if (!value(v)) return std::nullopt;
            if (*v == '\0') {
                error = "--input needs a file";
                return std::nullopt;
            }
            options.InputScript = std::filesystem::path(v);
        } else if (arg == "--platform-config") {
            if (!value(v)) return std::nullopt;
            options.PlatformConfig = std::filesystem::path(v);
        } else if (arg == "--screenshot") {
            if (!value(v)) return std::nullopt;
            options.Screenshot = std::filesystem::path(v);
        } else if (arg == "--frame-stats") {
            if (!value(v)) return std::nullopt;
            options.FrameStats = std::filesystem::path(v);
        } else if (arg == "--scene") {
            if (!value(v)) return std::nullopt;
            if (*v == '\0') {
                error = "--scene needs a scene name";
                return std::nullopt;
            }
            options.Scene = std::string(v);
        } else if (arg == "--dpi") {
            if (!value(v)) return std::nullopt;
            float dpi = 0.0f;
            // The range is written as a negated "inside" test so that a NaN, for which both
            // comparisons are false, is refused as well.
            if (!ParseNumber(v, dpi) || !(dpi >= 0.0f && dpi <= 10000.0f)) {
                error = "--dpi needs a number from 0 to 10000";
                return std::nullopt;
            }
            options.Dpi = dpi;
        } else if (arg == "--window") {
            if (!value(v)) return std::nullopt;
            const char* x = std::strchr(v, 'x');
            int w = 0;
            int h = 0;
            // The first x splits the text: "540x960" gives w = 540 and h = 960. The null test must
            // stay first, since the parsing after it uses x as the end of the width and the start
            // of the height.
            if (x == nullptr || std::from_chars(v, x, w).ec != std::errc() || !ParseNumber(x + 1, h) || w < 64 ||
                h < 64 || w > 8192 || h > 8192) {
                error = "--window needs WxH, for example 540x960";
                return std::nullopt;
            }
            options.WindowWidth = w;
            options.WindowHeight = h;
            options.HasWindowSize = true;
        } else if (std::find(gameFlags.begin(), gameFlags.end(), arg) != gameFlags.end()) {
            options.GameFlags.push_back(arg);
        } else {
            error = "unknown option " + arg;
            return std::nullopt;
        }
    }
    return options;
}

} // namespace engine
