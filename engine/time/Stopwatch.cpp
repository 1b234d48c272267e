/*
 * Adds up the time between Start and Stop over any number of runs, with Elapsed including the run
 * in progress. Calling Start while running or Stop while stopped changes nothing.
 */
#include "engine/time/Stopwatch.h"

namespace engine {

Stopwatch Stopwatch::StartNew() {
    Stopwatch stopwatch;
    stopwatch.Start();
    return stopwatch;
}

void Stopwatch::Start() {
    if (!mIsRunning) {
        // Earlier runs stay in mAccumulated, so starting again resumes the count.
        mStart = SteadyClock::now();
        mIsRunning = true;
    }
}

void Stopwatch::Stop() {
    if (mIsRunning) {
        mAccumulated += SteadyClock::now() - mStart;
        mIsRunning = false;
    }
}

void Stopwatch::Reset() {
    // Clearing the running flag too is what lets Restart take a new start time.
    mAccumulated = {};
    mIsRunning = false;
}

void Stopwatch::Restart() {
    Reset();
    Start();
}

Stopwatch::SteadyClock::duration Stopwatch::Elapsed() const {
    return mIsRunning ? mAccumulated + (SteadyClock::now() - mStart) : mAccumulated;
}

int64_t Stopwatch::ElapsedMilliseconds() const {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Elapsed()).count();
}

double Stopwatch::ElapsedSeconds() const { return std::chrono::duration<double>(Elapsed()).count(); }

}  // namespace engine
