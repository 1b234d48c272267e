#pragma once

namespace engine {

enum class SleepTimeout { SystemSetting, NeverSleep };

// Whether the screen may dim and lock while the game runs (the prize board keeps it awake).
// With a video subsystem running the setting goes to SDL's screen saver switch; headless, it is
// only recorded so the game's choice can still be checked.
class ScreenSleep {
public:
    void Set(SleepTimeout timeout);
    SleepTimeout Get() const { return mTimeout; }
    // True when the last Set reached a live video subsystem.
    bool WasApplied() const { return mWasApplied; }

private:
    SleepTimeout mTimeout = SleepTimeout::SystemSetting;
    bool mWasApplied = false;
};

}  // namespace engine
