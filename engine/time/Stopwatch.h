#pragma once

#include <chrono>
#include <cstdint>

namespace engine {

// Measures real elapsed time for timing logs ("... (ms) 12"); never drives game logic.
class Stopwatch {
public:
    // A stopwatch that is already running.
    static Stopwatch StartNew();

    void Start();
    void Stop();
    void Reset();
    void Restart();
    bool IsRunning() const { return mIsRunning; }
    // Whole milliseconds, truncated.
    int64_t ElapsedMilliseconds() const;
    double ElapsedSeconds() const;

private:
    using SteadyClock = std::chrono::steady_clock;
    SteadyClock::duration Elapsed() const;

    SteadyClock::time_point mStart{};
    SteadyClock::duration mAccumulated{};
    bool mIsRunning = false;
};

}  // namespace engine
