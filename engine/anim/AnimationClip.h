#pragma once

#include <glm/glm.hpp>

#include <cstddef>
#include <string>
#include <vector>

namespace engine {

// Which local channel of a bone a track drives. Rotation tracks hold Euler degrees (applied z, x,
// then y), so a key may turn past 360 and a spin of 1080 degrees is three keys.
enum class TrackProperty { Position, Rotation, Scale };

// Linear: straight between keys. Hermite: a smooth curve through the keys with tangents from the
// neighbouring keys (flat at the ends of a one-shot clip, continuous across the wrap of a loop
// whose first and last keys sit at 0 and the duration). Constant: holds each key until the next.
enum class KeyInterpolation { Linear, Hermite, Constant };

struct AnimationKey {
    float Time = 0.0f; // seconds from the clip's start
    glm::vec3 Value{0.0f};
    glm::vec3 Tangent{0.0f}; // change per second; filled in by AnimationClip::Finish
};

// One channel of one bone: the bone is found by Path below the animated object ("" is the object
// itself, "Body/Head" a descendant).
struct AnimationTrack {
    std::string Path;
    TrackProperty Property = TrackProperty::Position;
    KeyInterpolation Interpolation = KeyInterpolation::Linear;
    std::vector<AnimationKey> Keys;
    int Binding = -1; // index into the controller's bone list; set when the controller is finished
};

enum class EventArgType { None, Float, Int, String };

// A by-name call at a time within the clip, made on the components of the animated object.
struct AnimationEvent {
    float Time = 0.0f;
    std::string Method;
    EventArgType ArgType = EventArgType::None;
    float FloatArg = 0.0f;
    int IntArg = 0;
    std::string StringArg;
    int Index = -1; // unique within a controller; set when the controller is finished
};

// A procedural move: keyframed local position, rotation and scale of named bones, plus events.
// Built once at load (AddTrack/AddEvent, then Finish) and read-only afterwards.
class AnimationClip {
public:
    AnimationClip() = default;
    // duration is clamped to at least 1/1000 s so normalised time is always defined.
    AnimationClip(std::string name, float duration, bool loop);

    void AddTrack(AnimationTrack track);
    void AddEvent(AnimationEvent event);
    // Sorts keys and events by time, drops keys outside [0, duration] and tracks without keys, and
    // computes the Hermite tangents. Call once after the last Add.
    void Finish();

    const std::string& Name() const { return mName; }
    float Duration() const { return mDuration; }
    bool IsLooping() const { return mLoop; }
    const std::vector<AnimationTrack>& Tracks() const { return mTracks; }
    const std::vector<AnimationEvent>& Events() const { return mEvents; }

    // The clip's own time for a state time in seconds: wrapped into [0, duration) when looping,
    // held at the ends otherwise (the end of a one-shot clip samples its last pose).
    float ClipTime(double stateSeconds) const;
    // A track's value at clip time t (seconds, inside [0, duration]).
    glm::vec3 Sample(const AnimationTrack& track, float t) const;

    // Calls sink(event) for every event whose time falls in [from, to) of state time (seconds,
    // unwrapped: a loop's k-th pass covers [k·duration, (k+1)·duration)). At most maxPasses passes
    // are reported, the latest ones, so a huge step cannot flood the caller.
    template <class Sink>
    void ForEachEvent(double from, double to, int maxPasses, Sink&& sink) const;

private:
    friend class AnimatorController; // numbers the bones and events of its clips
    void ComputeTangents(AnimationTrack& track) const;

    std::string mName;
    float mDuration = 1.0f;
    bool mLoop = false;
    std::vector<AnimationTrack> mTracks;
    std::vector<AnimationEvent> mEvents;
};

template <class Sink>
void AnimationClip::ForEachEvent(double from, double to, int maxPasses, Sink&& sink) const {
    if (mEvents.empty() || !(to > from)) return;
    if (!mLoop) {
        for (const AnimationEvent& event : mEvents) {
            if (event.Time >= from && event.Time < to) sink(event);
        }
        return;
    }
    // A pass's events are checked from the pass before the window: an event at the very end of a
    // pass falls on the next pass's start.
    const double duration = mDuration;
    const long long firstPass = static_cast<long long>(from / duration) - 1;
    const long long lastPass = static_cast<long long>(to / duration);
    long long pass = lastPass - firstPass >= maxPasses ? lastPass - maxPasses + 1 : firstPass;
    if (pass < 0) pass = 0;
    for (; pass <= lastPass; ++pass) {
        const double start = static_cast<double>(pass) * duration;
        for (const AnimationEvent& event : mEvents) {
            const double at = start + event.Time;
            if (at >= from && at < to) sink(event);
        }
    }
}

} // namespace engine
