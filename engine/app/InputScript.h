#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Events of a scripted headless run, keyed by frame number, so a run replays exactly.
//
// One event per line: "<frame> <event> [arguments]"; '#' starts a comment. Events:
//   pause | resume          the application goes to the background / comes back
//   focus | unfocus         the window gains / loses focus
//   quit                    ends the run after that frame
//   background S            pause, the device clock S seconds on with no frame run, resume
// Input events (fingers, keys) extend the same format.
struct ScriptEvent {
    enum class Kind { Pause, Resume, Focus, Unfocus, Quit, FingerDown, FingerMove, FingerUp, Key, Background };
    int64_t Frame = 0;
    Kind Type = Kind::Quit;
    int Finger = 0;
    float X = 0.0f;
    float Y = 0.0f;
    double Seconds = 0.0; // Background: how long the application stays away
    std::string Key;
};

class InputScript {
public:
    // Bad lines are logged with their line number and skipped.
    static InputScript Parse(std::string_view text, std::string_view fileName = "input");
    static std::optional<InputScript> Load(const std::filesystem::path& path);

    const std::vector<ScriptEvent>& Events() const { return mEvents; }
    // Events of one frame, in file order. Frames must be asked in increasing order.
    template <class F> void ForFrame(int64_t frame, F&& handle) {
        while (mNext < mEvents.size() && mEvents[mNext].Frame < frame) ++mNext;
        while (mNext < mEvents.size() && mEvents[mNext].Frame == frame) handle(mEvents[mNext++]);
    }
    int64_t LastFrame() const { return mEvents.empty() ? -1 : mEvents.back().Frame; }

private:
    std::vector<ScriptEvent> mEvents;
    size_t mNext = 0;
};

} // namespace engine
