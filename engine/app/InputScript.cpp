/*
 * Parses the text of an input script into events sorted by frame. Load reads the whole file and
 * hands it to Parse, which cuts it into lines, drops comments, splits the words and fills one
 * ScriptEvent per good line; a bad line costs only itself. The sort at the end lets ForFrame walk
 * the events with an index that only moves forward.
 */
#include "engine/app/InputScript.h"

#include "engine/log/Log.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>

namespace engine {

namespace {

// The words are views into line, so they must not outlive its text. Runs of blanks give no empty
// words, and '\r' counts as a blank, so files with Windows line endings parse alike.
std::vector<std::string_view> SplitWords(std::string_view line) {
    std::vector<std::string_view> words;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
        const size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
        if (i > start) words.push_back(line.substr(start, i - start));
    }
    return words;
}

// The whole word has to be used up: "12" passes, but "12x" stops at the 'x' and fails. A number
// outside T's range fails too.
template <class T> bool ParseNumber(std::string_view text, T& out) {
    const char* end = text.data() + text.size();
    auto result = std::from_chars(text.data(), end, out);
    return result.ec == std::errc() && result.ptr == end;
}

} // namespace

InputScript InputScript::Parse(std::string_view text, std::string_view fileName) {
    InputScript script;
    int lineNumber = 0;
    size_t pos = 0;
    // The last line leaves pos at size + 1, which ends the loop: for "a\nb" pos goes 0, 2, 4. A
    // final newline merely adds an empty line, which is skipped.
    while (pos <= text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        ++lineNumber;
        if (const size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
        const std::vector<std::string_view> words = SplitWords(line);
        if (words.empty()) continue;
        auto bad = [&](const char* why) {
            LogError(std::string(fileName) + ":" + std::to_string(lineNumber) + ": " + why + ", line skipped");
        };
        ScriptEvent event;
        // The word count is tested first, so words[0] and words[1] exist when they are read; the
        // args tests below guard the later words in the same way.
        if (words.size() < 2 || !ParseNumber(words[0], event.Frame) || event.Frame < 0) {
            bad("expected '<frame> <event>'");
            continue;
        }
        const std::string_view name = words[1];
        const size_t args = words.size() - 2;
        if (name == "pause" || name == "resume" || name == "focus" || name == "unfocus" || name == "quit") {
            event.Type = name == "pause"     ? ScriptEvent::Kind::Pause
                         : name == "resume"  ? ScriptEvent::Kind::Resume
                         : name == "focus"   ? ScriptEvent::Kind::Focus
                         : name == "unfocus" ? ScriptEvent::Kind::Unfocus
                                             : ScriptEvent::Kind::Quit;
        } else if (name == "down" || name == "move" || name == "up") {
            // "<frame> down <finger> <x> <y>", pixels with the origin at the bottom left.
            if (args != 3 || !ParseNumber(words[2], event.Finger) || !ParseNumber(words[3], event.X) ||
                !ParseNumber(words[4], event.Y)) {
                bad("expected '<finger> <x> <y>'");
                continue;
            }
            // from_chars reads "nan" and "inf"; a pixel position is never either.
            if (!std::isfinite(event.X) || !std::isfinite(event.Y)) {
                bad("coordinates must be finite numbers (not nan or inf)");
                continue;
            }
            event.Type = name == "down" ? ScriptEvent::Kind::FingerDown
                         : name == "move" ? ScriptEvent::Kind::FingerMove
                                          : ScriptEvent::Kind::FingerUp;
        } else if (name == "background") {
            // Written as !(>= 0) because nan fails every such comparison and so is rejected here;
            // inf is caught by the upper limit.
            if (args != 1 || !ParseNumber(words[2], event.Seconds) || !(event.Seconds >= 0.0) ||
                event.Seconds > 1.0e8) {
                bad("expected 'background <seconds>'");
                continue;
            }
            event.Type = ScriptEvent::Kind::Background;
        } else if (name == "key") {
            if (args != 1) {
                bad("expected 'key <name>'");
                continue;
            }
            event.Type = ScriptEvent::Kind::Key;
            event.Key = std::string(words[2]);
        } else {
            bad("unknown event");
            continue;
        }
        script.mEvents.push_back(std::move(event));
    }
    // Stable, so events of one frame keep their file order: a down and an up both on frame 5 are
    // replayed as written. LastFrame also relies on the sort, as it reads the last element.
    std::stable_sort(script.mEvents.begin(), script.mEvents.end(),
                     [](const ScriptEvent& a, const ScriptEvent& b) { return a.Frame < b.Frame; });
    return script;
}

// Only a file that cannot be opened gives nullopt; one whose lines are all bad gives a script
// without events.
std::optional<InputScript> InputScript::Load(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        LogError("Input script not found: " + path.string());
        return std::nullopt;
    }
    std::stringstream buffer;
    buffer << file.rdbuf();
    return Parse(buffer.str(), path.filename().string());
}

} // namespace engine
