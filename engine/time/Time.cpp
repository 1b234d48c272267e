#include "engine/time/Time.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// A fraction of a step; far above float rounding error, far below anything a player could notice.
constexpr double kStepTolerance = 1e-5;

}  // namespace

int Time::BeginFrame(double realSeconds) {
    if (!std::isfinite(realSeconds) || realSeconds < 0.0) {
        realSeconds = 0.0;
    }
    ++mFrameCount;
    mInFixedTimeStep = false;
    mUnscaledDeltaTime = static_cast<float>(realSeconds);
    mUnscaledTime += realSeconds;

    const double clamped = std::min(realSeconds, static_cast<double>(mMaximumDeltaTime));
    const double scaled = clamped * static_cast<double>(mTimeScale);
    mDeltaTime = static_cast<float>(scaled);
    mTime += scaled;

    mAccumulator += scaled;
    const double step = mFixedDeltaTime;
    const double tolerance = step * kStepTolerance;
    const double steps = std::floor((mAccumulator + tolerance) / step);
    mAccumulator -= steps * step;
    // Snapping a remainder this close to a step boundary to zero keeps float error from building
    // up frame after frame when the frame is meant to be exactly one (or half a) step long.
    if (std::fabs(mAccumulator) < tolerance) {
        mAccumulator = 0.0;
    }
    return static_cast<int>(steps);
}

void Time::BeginFixedStep() {
    mInFixedTimeStep = true;
    mFixedTime += mFixedDeltaTime;
}

void Time::EndFixedStep() { mInFixedTimeStep = false; }

void Time::SetTimeScale(float scale) {
    if (std::isfinite(scale) && scale >= 0.0f) {
        mTimeScale = std::min(scale, kMaxTimeScale);
    }
}

void Time::SetFixedDeltaTime(float seconds) {
    if (std::isfinite(seconds)) {
        mFixedDeltaTime = std::max(seconds, kMinFixedDeltaTime);
    }
}

void Time::SetMaximumDeltaTime(float seconds) {
    if (std::isfinite(seconds) && seconds > 0.0f) {
        mMaximumDeltaTime = seconds;
    }
}

}  // namespace engine
