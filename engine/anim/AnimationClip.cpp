/*
 * Turns keyframes into values over time. A clip is filled with tracks and events, then Finish
 * brings them into the form the readers rely on: sorted, with distinct key times and ready
 * tangents. During playback ClipTime folds a state's running seconds into the clip, and Sample
 * evaluates one track at that time.
 */
#include "engine/anim/AnimationClip.h"

#include "engine/math/Mathf.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr float kMinDuration = 0.001f;

// Cubic curve from a to b, with s running from 0 to 1. Tangents are per second, so each is scaled
// by span to match s. At s = 0.5 both values weigh 0.5 and the tangents 0.125 and -0.125. The key
// times must differ, because span is a divisor.
glm::vec3 Hermite(const AnimationKey& a, const AnimationKey& b, float t) {
    const float span = b.Time - a.Time;
    const float s = (t - a.Time) / span;
    const float s2 = s * s;
    const float s3 = s2 * s;
    const float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
    const float h10 = s3 - 2.0f * s2 + s;
    const float h01 = -2.0f * s3 + 3.0f * s2;
    const float h11 = s3 - s2;
    return h00 * a.Value + h10 * span * a.Tangent + h01 * b.Value + h11 * span * b.Tangent;
}

} // namespace

AnimationClip::AnimationClip(std::string name, float duration, bool loop)
    : mName(std::move(name)), mDuration(std::isfinite(duration) ? std::max(duration, kMinDuration) : 1.0f),
      mLoop(loop) {}

void AnimationClip::AddTrack(AnimationTrack track) { mTracks.push_back(std::move(track)); }

void AnimationClip::AddEvent(AnimationEvent event) { mEvents.push_back(std::move(event)); }

void AnimationClip::Finish() {
    for (AnimationTrack& track : mTracks) {
        std::erase_if(track.Keys, [this](const AnimationKey& key) {
            return !std::isfinite(key.Time) || key.Time < 0.0f || key.Time > mDuration;
        });
        // Stable, so keys with equal times stay in the order they were added, which decides the
        // survivor below.
        std::stable_sort(track.Keys.begin(), track.Keys.end(),
                         [](const AnimationKey& a, const AnimationKey& b) { return a.Time < b.Time; });
        // Two keys at one time would make a zero-length segment; the later one wins.
        auto last = std::unique(track.Keys.rbegin(), track.Keys.rend(),
                                [](const AnimationKey& a, const AnimationKey& b) { return a.Time == b.Time; });
        // The reverse pass packs the survivors at the end, and last.base() is the first of them.
        // For times 0, 1, 1 one leftover slot at the front is erased.
        track.Keys.erase(track.Keys.begin(), last.base());
        ComputeTangents(track);
    }
    std::erase_if(mTracks, [](const AnimationTrack& track) { return track.Keys.empty(); });
    // Unlike keys, events outside the clip are moved to its nearer end, not dropped.
    for (AnimationEvent& event : mEvents) event.Time = Mathf::Clamp(std::isfinite(event.Time) ? event.Time : 0.0f, 0.0f, mDuration);
    std::stable_sort(mEvents.begin(), mEvents.end(),
                     [](const AnimationEvent& a, const AnimationEvent& b) { return a.Time < b.Time; });
}

void AnimationClip::ComputeTangents(AnimationTrack& track) const {
    std::vector<AnimationKey>& keys = track.Keys;
    const size_t n = keys.size();
    for (AnimationKey& key : keys) key.Tangent = glm::vec3(0.0f);
    if (n < 2) return;
    // An inner key takes the slope of the line between its two neighbours.
    for (size_t i = 1; i + 1 < n; ++i) {
        keys[i].Tangent = (keys[i + 1].Value - keys[i - 1].Value) / (keys[i + 1].Time - keys[i - 1].Time);
    }
    // A loop that starts and ends on its boundaries joins smoothly: both ends share the slope
    // across the wrap.
    if (mLoop && n >= 3 && keys.front().Time == 0.0f && keys.back().Time == mDuration) {
        // Time from the last inner key across the wrap to the first: with duration 1 and inner
        // keys at 0.25 and 0.75 it is 0.25 + 0.25 = 0.5.
        const float span = keys[1].Time + (mDuration - keys[n - 2].Time);
        const glm::vec3 slope = (keys[1].Value - keys[n - 2].Value) / span;
        keys.front().Tangent = slope;
        keys.back().Tangent = slope;
    }
}

float AnimationClip::ClipTime(double stateSeconds) const {
    const double duration = mDuration;
    if (!std::isfinite(stateSeconds)) return 0.0f;
    if (mLoop) {
        // In double: a state that has looped for an hour still wraps to the exact phase.
        const double wrapped = stateSeconds - std::floor(stateSeconds / duration) * duration;
        // Rounding can leave the result just outside the clip. Negative times wrap too: -0.25 in a
        // 1 s loop gives 0.75.
        return Mathf::Clamp(static_cast<float>(wrapped), 0.0f, mDuration);
    }
    return static_cast<float>(std::clamp(stateSeconds, 0.0, duration));
}

glm::vec3 AnimationClip::Sample(const AnimationTrack& track, float t) const {
    const std::vector<AnimationKey>& keys = track.Keys;
    if (keys.empty()) return glm::vec3(0.0f);
    if (t <= keys.front().Time) return keys.front().Value;
    if (t >= keys.back().Time) return keys.back().Value;
    // Tracks have a handful of keys; the binary search is for the rare long one.
    const auto next = std::upper_bound(keys.begin(), keys.end(), t,
                                       [](float time, const AnimationKey& key) { return time < key.Time; });
    // The early returns put t strictly between the first and last key, so next is neither begin
    // nor end. At a key's exact time that key is a.
    const AnimationKey& b = *next;
    const AnimationKey& a = *(next - 1);
    switch (track.Interpolation) {
    case KeyInterpolation::Constant: return a.Value;
    case KeyInterpolation::Hermite: return Hermite(a, b, t);
    case KeyInterpolation::Linear:
    default: {
        const float s = (t - a.Time) / (b.Time - a.Time);
        return a.Value + (b.Value - a.Value) * s;
    }
    }
}

} // namespace engine
