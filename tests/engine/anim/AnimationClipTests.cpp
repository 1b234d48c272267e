/*
 * Tests animation clips by themselves: sampling tracks, cleaning up keys and events, and finding
 * the events in a span of time. A clip is filled through AddTrack and AddEvent, and Finish then
 * sorts and trims what was added, so the tests call it before they sample or collect events.
 * ClipTime maps a state's running time, which may lie far past the duration, to a position within
 * the clip. ForEachEvent works on that running time directly and takes a limit on the passes it
 * reports.
 */
#include "engine/anim/AnimationClip.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

using engine::AnimationClip;
using engine::AnimationEvent;
using engine::AnimationKey;
using engine::AnimationTrack;
using engine::KeyInterpolation;

AnimationTrack Track(KeyInterpolation interpolation, std::vector<AnimationKey> keys) {
    AnimationTrack track;
    track.Path = "Body";
    track.Interpolation = interpolation;
    track.Keys = std::move(keys);
    return track;
}

AnimationEvent Event(float time, const char* method) {
    AnimationEvent event;
    event.Time = time;
    event.Method = method;
    return event;
}

TEST(AnimationClipTests, SamplesEachInterpolationAtChosenTimes) {
    // The two segments differ in slope, and y moves only in the second, so a sample from the wrong
    // segment shows. At 1.5 s, halfway through the second, linear gives x = 10 + 0.5·20 = 20 and y
    // = 0.5·20 = 10.
    const std::vector<AnimationKey> keys = {{0.0f, {0, 0, 0}}, {1.0f, {10, 0, 0}}, {2.0f, {30, 20, 0}}};
    const struct {
        const char* Name;
        KeyInterpolation Interpolation;
        float Time;
        glm::vec3 Expected;
    } cases[] = {
        {"linear before the first key", KeyInterpolation::Linear, -1.0f, {0, 0, 0}},
        {"linear on a key", KeyInterpolation::Linear, 1.0f, {10, 0, 0}},
        {"linear between", KeyInterpolation::Linear, 0.5f, {5, 0, 0}},
        {"linear second segment", KeyInterpolation::Linear, 1.5f, {20, 10, 0}},
        {"linear after the last key", KeyInterpolation::Linear, 3.0f, {30, 20, 0}},
        {"constant holds the earlier key", KeyInterpolation::Constant, 1.99f, {10, 0, 0}},
        {"constant on a key", KeyInterpolation::Constant, 2.0f, {30, 20, 0}},
        // Flat at the first key, slope (30 − 0) / 2 = 15 at the middle one:
        // h00·0 + h10·0 + h01·10 + h11·1·15 with s = 0.5 gives 5 − 1.875 (y: 0 − 0.125·10).
        {"hermite with a flat start", KeyInterpolation::Hermite, 0.5f, {3.125f, -1.25f, 0}},
        {"hermite passes through keys", KeyInterpolation::Hermite, 1.0f, {10, 0, 0}},
    };
    for (const auto& c : cases) {
        AnimationClip clip("Test", 2.0f, false);
        clip.AddTrack(Track(c.Interpolation, keys));
        clip.Finish();
        const glm::vec3 value = clip.Sample(clip.Tracks()[0], c.Time);
        EXPECT_NEAR(value.x, c.Expected.x, 1e-4f) << c.Name;
        EXPECT_NEAR(value.y, c.Expected.y, 1e-4f) << c.Name;
        EXPECT_NEAR(value.z, c.Expected.z, 1e-4f) << c.Name;
    }
}

TEST(AnimationClipTests, HermiteLoopJoinsSmoothlyAcrossTheWrap) {
    AnimationClip clip("Loop", 1.0f, true);
    // In a loop the first and last key are the same point. Its neighbours are the key at 0.5, half
    // a second before the wrap, and the key at 0.25 after it, so the slope through them is (10 −
    // 20) / 0.75, about −13.3.
    clip.AddTrack(Track(KeyInterpolation::Hermite,
                        {{0.0f, {0, 0, 0}}, {0.25f, {10, 0, 0}}, {0.5f, {20, 0, 0}}, {1.0f, {0, 0, 0}}}));
    clip.Finish();
    const AnimationTrack& track = clip.Tracks()[0];
    constexpr float kStep = 1e-3f;
    const float slopeBefore = (clip.Sample(track, 1.0f).x - clip.Sample(track, 1.0f - kStep).x) / kStep;
    const float slopeAfter = (clip.Sample(track, kStep).x - clip.Sample(track, 0.0f).x) / kStep;
    EXPECT_NEAR(slopeBefore, slopeAfter, 1.0f); // one-sided differences: off by the curvature
    EXPECT_LT(slopeAfter, -5.0f); // the wrap slope comes from the keys either side of it, not zero
    // 3.25 s is three passes and a quarter, which lands on the key with x = 10.
    EXPECT_NEAR(clip.Sample(track, clip.ClipTime(3.25)).x, 10.0f, 1e-4f);
}

TEST(AnimationClipTests, FinishSortsAndCleansKeysAndEvents) {
    AnimationClip clip("Messy", 1.0f, false);
    // Of the five keys, 1.5 and −0.1 lie outside the clip and two share the time 0.2, so two keys
    // remain.
    clip.AddTrack(Track(KeyInterpolation::Linear,
                        {{0.8f, {8, 0, 0}}, {0.2f, {2, 0, 0}}, {1.5f, {99, 0, 0}}, {0.2f, {3, 0, 0}}, {-0.1f, {9, 0, 0}}}));
    clip.AddTrack(Track(KeyInterpolation::Linear, {{2.0f, {1, 1, 1}}})); // nothing left: dropped
    clip.AddEvent(Event(0.9f, "Late"));
    clip.AddEvent(Event(0.1f, "Early"));
    clip.AddEvent(Event(5.0f, "Beyond"));
    clip.Finish();
    ASSERT_EQ(clip.Tracks().size(), 1u);
    const std::vector<AnimationKey>& keys = clip.Tracks()[0].Keys;
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_EQ(keys[0].Time, 0.2f);
    EXPECT_EQ(keys[0].Value.x, 3.0f); // of two keys at one time, the later one counts
    EXPECT_EQ(keys[1].Time, 0.8f);
    // Events beyond the clip are kept, unlike keys: the one at 5.0 moves to the end at 1.0, where
    // it can still fire.
    ASSERT_EQ(clip.Events().size(), 3u);
    EXPECT_EQ(clip.Events()[0].Method, "Early");
    EXPECT_EQ(clip.Events()[2].Method, "Beyond");
    EXPECT_EQ(clip.Events()[2].Time, 1.0f);
    // A zero duration is raised to a small positive one, so that loop time has something to be
    // divided by.
    EXPECT_EQ(AnimationClip("Zero", 0.0f, false).Duration(), 0.001f);
}

TEST(AnimationClipTests, ClipTimeWrapsLoopsAndHoldsOneShots) {
    const AnimationClip loop("Loop", 0.5f, true);
    const AnimationClip once("Once", 0.5f, false);
    EXPECT_FLOAT_EQ(loop.ClipTime(1.2), 0.2f);
    // The time must stay a double until it is wrapped. Near 3600 neighbouring floats lie about
    // 0.00024 apart, far too coarse for the 0.1 expected here.
    EXPECT_FLOAT_EQ(loop.ClipTime(3600.1), 0.1f);
    EXPECT_FLOAT_EQ(once.ClipTime(1.2), 0.5f);
    EXPECT_FLOAT_EQ(once.ClipTime(-1.0), 0.0f);
}

// Steps through state time and counts each event's calls.
std::map<std::string, int> CountEvents(const AnimationClip& clip, double step, double until) {
    std::map<std::string, int> counts;
    // The next t is the same sum as this span's end, so spans join without a gap or an overlap.
    // The small margin keeps rounding in the repeated sum from adding a step after the end.
    for (double t = 0.0; t < until - 1e-9; t += step) {
        clip.ForEachEvent(t, t + step, 4, [&counts](const AnimationEvent& event) { ++counts[event.Method]; });
    }
    return counts;
}

TEST(AnimationClipTests, LoopEventsFireOncePerPassIncludingAtTheWrap) {
    AnimationClip clip("Loop", 1.0f, true);
    clip.AddEvent(Event(0.0f, "Begin"));
    clip.AddEvent(Event(0.25f, "Step"));
    clip.AddEvent(Event(1.0f, "End"));
    clip.Finish();
    // 3 s in steps of 1/8 s (exact in binary): passes start at 0, 1 and 2; ends are reached at 1 and 2.
    std::map<std::string, int> counts = CountEvents(clip, 0.125, 3.0);
    // The last span ends exactly at 3.0 and yields neither a fourth Begin nor a third End, so a
    // span leaves out its own end. The next span would pick them up.
    EXPECT_EQ(counts["Begin"], 3);
    EXPECT_EQ(counts["Step"], 3);
    EXPECT_EQ(counts["End"], 2);
    // Steps that do not divide the pass evenly still give one call per pass.
    counts = CountEvents(clip, 1.0 / 60.0, 2.5);
    EXPECT_EQ(counts["Begin"], 3);
    EXPECT_EQ(counts["Step"], 3);
    EXPECT_EQ(counts["End"], 2);
}

TEST(AnimationClipTests, OneShotEventsFireOnceAndHugeStepsAreCapped) {
    AnimationClip once("Once", 0.5f, false);
    once.AddEvent(Event(0.5f, "AtEnd"));
    once.AddEvent(Event(0.1f, "Early"));
    once.Finish();
    // The steps run on to 3 s, long after the 0.5 s clip is over. An event on the very last moment
    // must fire, and must not repeat while the clip holds its end.
    std::map<std::string, int> counts = CountEvents(once, 1.0 / 60.0, 3.0);
    EXPECT_EQ(counts["AtEnd"], 1);
    EXPECT_EQ(counts["Early"], 1);

    AnimationClip loop("Loop", 0.1f, true);
    loop.AddEvent(Event(0.05f, "Tick"));
    loop.Finish();
    int ticks = 0;
    // 100 s cover 1000 passes of this 0.1 s clip; the limit of 4 passes with one Tick each leaves
    // 4 calls.
    loop.ForEachEvent(0.0, 100.0, 4, [&ticks](const AnimationEvent&) { ++ticks; });
    EXPECT_EQ(ticks, 4);
    ticks = 0;
    loop.ForEachEvent(0.2, 0.2, 4, [&ticks](const AnimationEvent&) { ++ticks; });
    EXPECT_EQ(ticks, 0);
}

} // namespace
