/*
 * Drives a fixed-size pool of tweens that read a start value through a getter and write eased
 * values through a setter. To returns a builder that sets delay, loops, ease, target and callbacks
 * and converts to a handle; Update then takes a game delta and a real delta and moves each tween
 * by one of them. Tweens end by finishing, by a kill through handle, target or id, or when their
 * link reports false. Many tests change the pool from inside callbacks, since kills and new tweens
 * must work while Update is running.
 */
#include "engine/tween/TweenManager.h"

#include "engine/log/LogCapture.h"

#include "tests/support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>


namespace {

using engine::AnimationCurve;
using engine::Ease;
using engine::LoopType;
using engine::TweenHandle;
using engine::TweenManager;
using engine::UpdateTime;

// A float property with a count of how often the tween set it.
struct Prop {
    float Value = 0.0f;
    int Sets = 0;
    // Both lambdas capture this, so a Prop must outlive its tweens and stay at the same address.
    auto Get() { return [this] { return Value; }; }
    auto Set() {
        return [this](float v) {
            Value = v;
            ++Sets;
        };
    }
};

// GoogleTest builds a new fixture for each test, so every test begins with an empty pool of 32
// slots and a Prop at 0.
struct TweenManagerTest : ::testing::Test {
    TweenManager tweens{32};
    Prop prop;

    // Advances game time in equal frames of dt until `seconds` have passed.
    void Run(float seconds, float dt = 0.01f) {
        // Adding 0.5 rounds to the nearest frame; plain truncation could lose one when the float
        // quotient falls just below a whole number.
        const int frames = static_cast<int>(seconds / dt + 0.5f);
        for (int i = 0; i < frames; ++i) {
            tweens.Update(dt, dt);
        }
    }
};

TEST_F(TweenManagerTest, MovesFromTheStartValueAndEndsExactlyOnTheEndValue) {
    prop.Value = 2.0f;
    int completions = 0;
    const TweenHandle h = tweens.To(prop.Get(), prop.Set(), 10.0f, 1.0f).OnComplete([&] { ++completions; });
    EXPECT_TRUE(tweens.IsActive(h));
    EXPECT_EQ(tweens.ActiveCount(), 1);
    tweens.Update(0.25f, 0.25f);
    // A quarter of the way from 2 to 10 is 2 + 8 * 0.25 = 4.
    EXPECT_FLOAT_EQ(prop.Value, 4.0f);
    tweens.Update(0.5f, 0.5f);
    EXPECT_FLOAT_EQ(prop.Value, 8.0f);
    EXPECT_EQ(completions, 0);
    // The total is now 1.05 s for a 1 s tween. The overshoot must not reach the value, hence the
    // exact comparison with 10.
    tweens.Update(0.3f, 0.3f);
    EXPECT_EQ(prop.Value, 10.0f);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(tweens.IsActive(h));
    EXPECT_EQ(tweens.ActiveCount(), 0);
    const int sets = prop.Sets;
    // A finished tween gets no further set and no second completion.
    tweens.Update(1.0f, 1.0f);
    EXPECT_EQ(prop.Sets, sets);
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenManagerTest, EaseShapesTheValue) {
    // The handle is dropped here; the tween belongs to the manager and runs without it.
    tweens.To(prop.Get(), prop.Set(), 1.0f, 1.0f).SetEase(Ease::InQuad);
    tweens.Update(0.5f, 0.5f);
    EXPECT_FLOAT_EQ(prop.Value, 0.25f);
}

TEST_F(TweenManagerTest, StartValueIsReadWhenTheDelayEnds) {
    tweens.To(prop.Get(), prop.Set(), 10.0f, 1.0f).SetDelay(0.5f);
    tweens.Update(0.25f, 0.25f);
    // During the delay the setter is not called at all, not even with the start value.
    EXPECT_EQ(prop.Sets, 0);
    prop.Value = 4.0f; // changed by someone else during the delay
    tweens.Update(0.5f, 0.5f); // 0.25 s of delay left, 0.25 s of movement
    EXPECT_FLOAT_EQ(prop.Value, 4.0f + 6.0f * 0.25f);
}

TEST_F(TweenManagerTest, RelativeEndIsAnOffsetFromTheStart) {
    prop.Value = 3.0f;
    // The end becomes 3 + 2 = 5, so half way is 4.
    tweens.To(prop.Get(), prop.Set(), 2.0f, 1.0f).SetRelative();
    tweens.Update(0.5f, 0.5f);
    EXPECT_FLOAT_EQ(prop.Value, 4.0f);
    tweens.Update(0.5f, 0.5f);
    EXPECT_FLOAT_EQ(prop.Value, 5.0f);
}

TEST(TweenLoopTest, LoopTypesGiveTheirValuesAtChosenTimes) {
    struct Case {
        LoopType type;
        int loops;
        float time;
        float expected;
        bool isDone;
    };
    // 0 -> 10 in 1 s, linear. A Yoyo loop is the round trip (2 s).
    const Case cases[] = {
        {LoopType::Restart, 3, 0.5f, 5.0f, false},    {LoopType::Restart, 3, 1.25f, 2.5f, false},
        {LoopType::Restart, 3, 2.75f, 7.5f, false},   {LoopType::Restart, 3, 3.2f, 10.0f, true},
        {LoopType::Yoyo, 2, 0.5f, 5.0f, false},       {LoopType::Yoyo, 2, 1.25f, 7.5f, false},
        {LoopType::Yoyo, 2, 1.75f, 2.5f, false},      {LoopType::Yoyo, 2, 2.5f, 5.0f, false},
        {LoopType::Yoyo, 2, 3.5f, 5.0f, false},       {LoopType::Yoyo, 2, 4.1f, 0.0f, true},
        {LoopType::Incremental, 3, 1.5f, 15.0f, false}, {LoopType::Incremental, 3, 2.25f, 22.5f, false},
        {LoopType::Incremental, 3, 3.5f, 30.0f, true},  {LoopType::Yoyo, -1, 41.25f, 7.5f, false},
        {LoopType::Restart, -1, 100.5f, 5.0f, false},
    };
    // Some rows traced: Yoyo at 1.25 s is 0.25 s into the way back, 10 - 2.5 = 7.5. Yoyo at 41.25
    // s has 20 round trips behind it and gives the same 7.5. Incremental at 2.25 s has two loops
    // of 10 behind it, 20 + 2.5 = 22.5. Times such as 3.2 and 4.1 lie past the last loop, so the
    // tween rests on its final value, which for Yoyo is the start.
    for (const Case& c : cases) {
        // Once in small frames, once in a single frame: both must land on the same value.
        for (const float dt : {0.05f, c.time}) {
            TweenManager tweens(4);
            Prop prop;
            int completions = 0;
            const TweenHandle h = tweens.To(prop.Get(), prop.Set(), 10.0f, 1.0f)
                                      .SetLoops(c.loops, c.type)
                                      .OnComplete([&] { ++completions; });
            // Each time in the table is a multiple of 0.05, so the small frames add up to the same
            // time as the single one.
            const int frames = static_cast<int>(c.time / dt + 0.5f);
            for (int i = 0; i < frames; ++i) {
                tweens.Update(dt, dt);
            }
            const std::string label = "type " + std::to_string(static_cast<int>(c.type)) + " loops " +
                                      std::to_string(c.loops) + " t " + std::to_string(c.time) + " dt " +
                                      std::to_string(dt);
            EXPECT_NEAR(prop.Value, c.expected, 1e-3f) << label;
            EXPECT_EQ(!tweens.IsActive(h), c.isDone) << label;
            // A single large frame may cross several loop ends and must still complete just once;
            // endless tweens do not complete.
            EXPECT_EQ(completions, c.isDone ? 1 : 0) << label;
        }
    }
}

TEST_F(TweenManagerTest, YoyoReturnMirrorsTheEasedWayThere) {
    tweens.To(prop.Get(), prop.Set(), 1.0f, 1.0f).SetEase(Ease::InQuad).SetLoops(1, LoopType::Yoyo);
    tweens.Update(0.3f, 0.3f);
    const float there = prop.Value;
    // The way back replays the eased way there in reverse, so 1.7 s reads like 0.3 s: 0.3 * 0.3 =
    // 0.09. Easing the return afresh would give 1 - 0.7 * 0.7 = 0.51.
    tweens.Update(1.4f, 1.4f); // 1.7 s: 0.3 s before the end of the way back
    EXPECT_NEAR(prop.Value, there, 1e-5f);
    EXPECT_NEAR(there, 0.09f, 1e-5f);
}

TEST_F(TweenManagerTest, LoopCallbackRunsBetweenLoopsAndCompletionOnceAtTheEnd) {
    int loops = 0;
    int completions = 0;
    float valueAtCompletion = -1.0f;
    tweens.To(prop.Get(), prop.Set(), 1.0f, 0.5f)
        .SetLoops(3)
        .OnLoop([&] { ++loops; })
        .OnComplete([&] {
            ++completions;
            // Reading the property here shows that the end value is set before the completion
            // callback runs.
            valueAtCompletion = prop.Value;
        });
    Run(2.0f);
    // Three loops have two boundaries between them; the end of the third reports completion
    // instead of a loop.
    EXPECT_EQ(loops, 2);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(valueAtCompletion, 1.0f);
}

TEST_F(TweenManagerTest, KillStopsWithoutCompletingUnlessAskedTo) {
    int completions = 0;
    const TweenHandle plain = tweens.To(prop.Get(), prop.Set(), 10.0f, 1.0f).OnComplete([&] { ++completions; });
    tweens.Update(0.5f, 0.5f);
    EXPECT_TRUE(tweens.Kill(plain));
    // The first kill made the handle stale, so a second one reports false.
    EXPECT_FALSE(tweens.Kill(plain));
    tweens.Update(1.0f, 1.0f);
    // A plain kill leaves the property where it was, half way to 10.
    EXPECT_FLOAT_EQ(prop.Value, 5.0f);
    EXPECT_EQ(completions, 0);

    Prop other;
    other.Value = 1.0f;
    const TweenHandle completed = tweens.To(other.Get(), other.Set(), 3.0f, 1.0f)
                                      .SetDelay(5.0f)
                                      .OnComplete([&] { ++completions; });
    // Completing a tween still in its delay reads its start and lands on the end.
    EXPECT_TRUE(tweens.Kill(completed, true));
    EXPECT_EQ(other.Value, 3.0f);
    EXPECT_EQ(completions, 1);
    // The tween is already gone, so Complete must neither succeed nor run the callback again.
    EXPECT_FALSE(tweens.Complete(completed));
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenManagerTest, CompletingAnEndlessTweenEndsItsCurrentLoop) {
    const TweenHandle incremental =
        tweens.To(prop.Get(), prop.Set(), 1.0f, 1.0f).SetLoops(-1, LoopType::Incremental);
    Prop yoyo;
    const TweenHandle pingPong = tweens.To(yoyo.Get(), yoyo.Set(), 1.0f, 1.0f).SetLoops(-1, LoopType::Yoyo);
    // At 2.5 s the incremental tween is in its third loop, which ends at 3. The Yoyo tween is half
    // way up its second round trip, which ends back at 0.
    tweens.Update(2.5f, 2.5f);
    EXPECT_FLOAT_EQ(prop.Value, 2.5f);
    EXPECT_TRUE(tweens.Complete(incremental));
    EXPECT_FLOAT_EQ(prop.Value, 3.0f);
    EXPECT_TRUE(tweens.Complete(pingPong));
    EXPECT_FLOAT_EQ(yoyo.Value, 0.0f);
}

TEST_F(TweenManagerTest, KillTargetLeavesOtherTargetsAndChildren) {
    int parent = 0;
    int child = 0;
    Prop a;
    Prop b;
    Prop c;
    int completions = 0;
    tweens.To(a.Get(), a.Set(), 1.0f, 1.0f).SetTarget(&parent).OnComplete([&] { ++completions; });
    tweens.To(b.Get(), b.Set(), 1.0f, 1.0f).SetTarget(&parent);
    const TweenHandle childTween = tweens.To(c.Get(), c.Set(), 1.0f, 1.0f).SetTarget(&child);
    const TweenHandle untargeted = tweens.To(prop.Get(), prop.Set(), 1.0f, 1.0f);
    // A null target matches nothing, although one tween here was started without a target.
    EXPECT_EQ(tweens.KillTarget(nullptr), 0);
    // The ints serve as addresses. A kill by target compares pointers and knows of no parent or
    // child relation, so the caller must kill each object's tweens separately.
    EXPECT_EQ(tweens.KillTarget(&parent), 2);
    EXPECT_EQ(tweens.KillTarget(&parent), 0);
    EXPECT_EQ(completions, 0);
    EXPECT_TRUE(tweens.IsActive(childTween));
    EXPECT_TRUE(tweens.IsActive(untargeted));
    tweens.Update(0.5f, 0.5f);
    // Both tweens died before their first update, so neither setter ever ran.
    EXPECT_EQ(a.Sets + b.Sets, 0);
    EXPECT_FLOAT_EQ(c.Value, 0.5f);

    // The second argument asks for completion, which moves the value from 0.5 to its end.
    EXPECT_EQ(tweens.KillTarget(&child, true), 1);
    EXPECT_EQ(c.Value, 1.0f);
}

TEST_F(TweenManagerTest, KillIdAndKillAll) {
    Prop a;
    Prop b;
    tweens.To(a.Get(), a.Set(), 1.0f, 1.0f).SetId(7);
    tweens.To(b.Get(), b.Set(), 1.0f, 1.0f).SetId(8);
    tweens.To(prop.Get(), prop.Set(), 1.0f, 1.0f);
    EXPECT_EQ(tweens.KillId(7), 1);
    EXPECT_EQ(tweens.KillId(0), 0); // tweens without an id do not answer to id 0
    EXPECT_EQ(tweens.ActiveCount(), 2);
    EXPECT_EQ(tweens.KillAll(), 2);
    EXPECT_EQ(tweens.ActiveCount(), 0);
}

TEST_F(TweenManagerTest, CallbacksMayKillThemselvesAndOthersDuringUpdate) {
    Prop later;
    // The callbacks capture these handles by reference and first run in Update, after both have
    // been assigned.
    TweenHandle self;
    TweenHandle victim;
    int selfUpdates = 0;
    int completions = 0;
    self = tweens.To(prop.Get(), prop.Set(), 1.0f, 1.0f)
               .OnUpdate([&] {
                   ++selfUpdates;
                   EXPECT_TRUE(tweens.Kill(self));
                   EXPECT_TRUE(tweens.Kill(victim));
               })
               .OnComplete([&] { ++completions; });
    victim = tweens.To(later.Get(), later.Set(), 1.0f, 1.0f).OnComplete([&] { ++completions; });
    // The first tween takes its turn first and kills itself and the second one. The update must
    // then skip the second, and must not complete the tween whose callback it is still running.
    tweens.Update(0.1f, 0.1f);
    tweens.Update(0.1f, 0.1f);
    EXPECT_EQ(selfUpdates, 1);
    EXPECT_EQ(later.Sets, 0); // killed before its turn in the same update
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(tweens.ActiveCount(), 0);
}

TEST_F(TweenManagerTest, SetterKillingItsOwnTargetAndKillAllInsideUpdateAreSafe) {
    int target = 0;
    Prop other;
    // Completing a tween writes its end value through the setter, so this setter asks for a call
    // to itself in the middle of a set. The update must still return and the tween must end.
    tweens.To(prop.Get(), [&](float) { tweens.KillTarget(&target, true); }, 1.0f, 1.0f).SetTarget(&target);
    // This empties the whole pool while the update is walking it.
    tweens.To(other.Get(), other.Set(), 1.0f, 1.0f).OnUpdate([&] { tweens.KillAll(); });
    tweens.Update(0.1f, 0.1f);
    tweens.Update(0.1f, 0.1f);
    EXPECT_EQ(tweens.ActiveCount(), 0);
}

TEST_F(TweenManagerTest, CompletionMayStartTheNextTweenWhichRunsFromTheNextUpdate) {
    int target = 0;
    Prop second;
    TweenHandle next;
    tweens.To(prop.Get(), prop.Set(), 1.0f, 0.5f).SetTarget(&target).OnComplete([&] {
        next = tweens.To(second.Get(), second.Set(), 1.0f, 0.5f).SetTarget(&target);
    });
    // The 0.1 s left over after the first tween ends is not passed on to its successor.
    tweens.Update(0.6f, 0.6f);
    EXPECT_TRUE(tweens.IsActive(next));
    EXPECT_EQ(second.Sets, 0);
    tweens.Update(0.25f, 0.25f);
    // 0.25 s of a 0.5 s duration is half; passing on the leftover would have given 0.7.
    EXPECT_FLOAT_EQ(second.Value, 0.5f);

    // Chained completion inside a kill by target: the successor survives the kill that spawned it.
    int chained = 0;
    Prop third;
    // Clears the half-finished second tween, which shares the target and would spoil the counts
    // below.
    tweens.KillAll();
    tweens.To(prop.Get(), prop.Set(), 1.0f, 1.0f).SetTarget(&target).OnComplete([&] {
        tweens.To(third.Get(), third.Set(), 1.0f, 1.0f).SetTarget(&target);
        ++chained;
    });
    // The successor has the same target but starts during the kill, so it is neither killed nor
    // counted.
    EXPECT_EQ(tweens.KillTarget(&target, true), 1);
    EXPECT_EQ(chained, 1);
    EXPECT_EQ(tweens.ActiveCount(), 1);
}

TEST_F(TweenManagerTest, RealTimeTweensRunWhileGameTimeIsFrozen) {
    Prop real;
    tweens.To(prop.Get(), prop.Set(), 1.0f, 1.0f);
    tweens.To(real.Get(), real.Set(), 1.0f, 1.0f).SetUpdate(UpdateTime::Real).SetDelay(0.2f);
    // Game time stands still while 0.6 s of real time passes: 0.2 s goes to the delay and 0.4 s to
    // movement.
    tweens.Update(0.0f, 0.6f);
    EXPECT_FLOAT_EQ(real.Value, 0.4f);
    EXPECT_EQ(prop.Value, 0.0f);
    // Now the roles are swapped, and the real-time tween holds its value.
    tweens.Update(0.5f, 0.0f);
    EXPECT_FLOAT_EQ(real.Value, 0.4f);
    EXPECT_FLOAT_EQ(prop.Value, 0.5f);
}

TEST_F(TweenManagerTest, ZeroDurationFinishesOnTheNextUpdate) {
    int completions = 0;
    tweens.To(prop.Get(), prop.Set(), 6.0f, 0.0f).OnComplete([&] { ++completions; });
    // To sets nothing by itself, even for a zero duration; the jump to the end waits for the next
    // update.
    EXPECT_EQ(prop.Value, 0.0f);
    tweens.Update(0.016f, 0.016f);
    EXPECT_EQ(prop.Value, 6.0f);
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenManagerTest, BadDeltasAndDurationsDoNotBreakTheTween) {
    // The negative duration and the NaN delay act as zero, so the tween can finish in an update
    // whose deltas add no time.
    tweens.To(prop.Get(), prop.Set(), 1.0f, -3.0f).SetDelay(std::numeric_limits<float>::quiet_NaN());
    tweens.Update(std::numeric_limits<float>::quiet_NaN(), -1.0f);
    EXPECT_EQ(prop.Value, 1.0f);
    // Empty callables are allowed: a tween with no getter starts from 0; one with no setter only times.
    int completions = 0;
    tweens.To(std::function<float()>{}, std::function<void(float)>{}, 1.0f, 0.5f).OnComplete([&] { ++completions; });
    // Running 0.6 s is enough for the 0.5 s tween, whose completion must arrive without any
    // setter.
    Run(0.6f);
    EXPECT_EQ(completions, 1);
}

TEST(TweenCapacityTest, FullPoolRefusesNewTweensUntilOneFinishes) {
    // Created before the manager is used, so it can catch the message about the full pool.
    engine::LogCapture log;
    TweenManager tweens(3);
    Prop props[4];
    for (int i = 0; i < 3; ++i) {
        // Durations of 1, 2 and 3 s mean that the update of 1 s below frees exactly one slot.
        EXPECT_TRUE(tweens.To(props[i].Get(), props[i].Set(), 1.0f, 1.0f + static_cast<float>(i)).IsValid());
    }
    // A refused tween still returns a builder, so the chained calls must have no effect rather
    // than fail.
    const auto refused = tweens.To(props[3].Get(), props[3].Set(), 1.0f, 1.0f).SetDelay(1.0f).SetLoops(3);
    EXPECT_FALSE(refused.IsValid());
    EXPECT_FALSE(tweens.IsActive(refused));
    EXPECT_FALSE(tweens.Kill(refused));
    EXPECT_EQ(tweens.ActiveCount(), 3);
    EXPECT_EQ(tweens.RefusedCount(), 1);
    EXPECT_FALSE(tweens.To(props[3].Get(), props[3].Set(), 1.0f, 1.0f).IsValid());
    EXPECT_EQ(tweens.RefusedCount(), 2);
    // Two refusals, but one message: the count rises each time while the log line is not repeated.
    EXPECT_EQ(log.Count("TweenManager: all 3 tweens are in use; new tweens are refused"), 1);
    tweens.Update(1.0f, 1.0f);
    EXPECT_EQ(props[3].Sets, 0);
    EXPECT_EQ(tweens.ActiveCount(), 2);
    EXPECT_TRUE(tweens.To(props[3].Get(), props[3].Set(), 1.0f, 1.0f).IsValid());

    // With no slots at all, starting is refused and updating has nothing to do.
    TweenManager none(0);
    EXPECT_FALSE(none.To(props[0].Get(), props[0].Set(), 1.0f, 1.0f).IsValid());
    none.Update(1.0f, 1.0f);
}

TEST(TweenCapacityTest, SlotFreedDuringUpdateIsReusedOnlyAfterIt) {
    TweenManager tweens(1);
    Prop first;
    Prop second;
    // Starts as true so that the check below also fails if the callback never runs.
    bool startedInside = true;
    tweens.To(first.Get(), first.Set(), 1.0f, 0.0f).OnComplete([&] {
        startedInside = tweens.To(second.Get(), second.Set(), 1.0f, 1.0f).IsValid();
    });
    tweens.Update(0.1f, 0.1f);
    // The finished tween still holds the single slot while its own completion runs, so a start
    // from there is refused.
    EXPECT_FALSE(startedInside);
    EXPECT_TRUE(tweens.To(second.Get(), second.Set(), 1.0f, 1.0f).IsValid());
}

TEST_F(TweenManagerTest, OldHandleDoesNotReachTheSlotsNextTween) {
    const TweenHandle old = tweens.To(prop.Get(), prop.Set(), 1.0f, 0.1f);
    tweens.Update(0.2f, 0.2f);
    Prop next;
    const TweenHandle fresh = tweens.To(next.Get(), next.Set(), 1.0f, 1.0f);
    // The slot is reused, so the index alone cannot tell the two tweens apart; the old handle must
    // still count as dead.
    EXPECT_EQ(fresh.Index, old.Index);
    EXPECT_FALSE(tweens.IsActive(old));
    EXPECT_FALSE(tweens.Kill(old));
    EXPECT_TRUE(tweens.IsActive(fresh));
    EXPECT_FALSE(tweens.IsActive(TweenHandle{}));
    // Index 999 lies outside the 32 slots, so the manager has to check the range before it looks
    // anything up.
    EXPECT_FALSE(tweens.IsActive(TweenHandle{999, 1}));
}

TEST_F(TweenManagerTest, RotationTurnsPast360Degrees) {
    glm::vec3 euler{10.0f, 0.0f, 0.0f};
    std::vector<float> ys;
    tweens
        .Rotate([&] { return euler; },
                [&](glm::vec3 e) {
                    euler = e;
                    ys.push_back(e.y);
                },
                glm::vec3(0.0f, 1080.0f, 0.0f), 1.0f)
        .SetRelative()
        .SetEase(Ease::InOutQuad);
    tweens.Update(0.5f, 0.5f);
    // InOutQuad is 0.5 at its midpoint, so half of the 1080 degrees has been added.
    EXPECT_FLOAT_EQ(euler.y, 540.0f);
    Run(0.5f);
    // The offset for x is 0, and because the end is relative x stays at 10 instead of turning to
    // 0.
    EXPECT_EQ(euler, glm::vec3(10.0f, 1080.0f, 0.0f));
    for (std::size_t i = 1; i < ys.size(); ++i) {
        EXPECT_GE(ys[i], ys[i - 1]); // one way round, never wrapped back
    }
}

TEST_F(TweenManagerTest, VectorAndColourTweensSetEveryComponent) {
    glm::vec2 size{0.0f, 10.0f};
    glm::vec3 position{1.0f, 2.0f, 3.0f};
    glm::vec4 colour{1.0f, 1.0f, 1.0f, 1.0f};
    tweens.To([&] { return size; }, [&](glm::vec2 v) { size = v; }, glm::vec2(10.0f, 0.0f), 1.0f);
    tweens.To([&] { return position; }, [&](glm::vec3 v) { position = v; }, glm::vec3(3.0f, 4.0f, 5.0f), 1.0f);
    tweens.To([&] { return colour; }, [&](glm::vec4 v) { colour = v; }, glm::vec4(0.0f, 0.5f, 1.0f, 0.0f), 1.0f);
    tweens.Update(0.5f, 0.5f);
    // Each component is halfway between its own ends. These values are exact in binary, so plain
    // equality works for whole vectors.
    EXPECT_EQ(size, glm::vec2(5.0f, 5.0f));
    EXPECT_EQ(position, glm::vec3(2.0f, 3.0f, 4.0f));
    EXPECT_EQ(colour, glm::vec4(0.5f, 0.75f, 1.0f, 0.5f));
}

TEST_F(TweenManagerTest, ValueTweenAndCurveEasing) {
    // The curve rises to 1 by a quarter and stays there: progress 0.5 reads the plateau.
    const AnimationCurve plateau({{0.0f, 0.0f, 4.0f, 4.0f}, {0.25f, 1.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 0.0f, 0.0f}});
    float seen = 0.0f;
    tweens.Value(2.0f, 4.0f, 1.0f, [&](float v) { seen = v; }).SetEase(plateau);
    // Value takes its start as an argument and needs no getter. The curve already returns 1 at
    // half time, so the result is 2 + 2 * 1 = 4.
    tweens.Update(0.5f, 0.5f);
    EXPECT_FLOAT_EQ(seen, 4.0f);
    // SetEase(Ease) after a curve goes back to the named ease.
    tweens.Value(0.0f, 1.0f, 1.0f, prop.Set()).SetEase(plateau).SetEase(Ease::Linear);
    tweens.Update(0.25f, 0.25f);
    // The plateau curve is already at 1 at a quarter, so reading 0.25 proves that the named ease
    // replaced it.
    EXPECT_FLOAT_EQ(prop.Value, 0.25f);
}

TEST(TweenAllocationTest, StartingAndRunningTweensWithSmallLambdasDoesNotAllocate) {
    TweenManager tweens(800);
    // Sized once up front, because the lambdas below keep pointers to its elements.
    std::vector<Prop> props(800);
    const AnimationCurve curve({{0.0f, 0.0f, 0.0f, 0.0f}, {0.5f, 0.8f, 1.0f, 1.0f}, {1.0f, 1.0f, 0.0f, 0.0f}});
    int updates = 0;
    int completions = 0;
    int owner = 0;

    // Counting starts after the pool, the properties and the curve exist, so just the starting and
    // running of tweens is measured.
    const long before = static_cast<long>(engine::bench::AllocationCount());
    for (int round = 0; round < 3; ++round) {
        for (std::size_t i = 0; i < props.size(); ++i) {
            // Capturing one pointer by value keeps the lambdas small; larger captures could move
            // to the heap and break the zero count.
            Prop* p = &props[i];
            auto builder = tweens.To([p] { return p->Value; }, [p](float v) { p->Value = v; }, 1.0f, 0.5f)
                               .SetTarget(&owner)
                               .SetDelay(0.05f)
                               .OnUpdate([&updates] { ++updates; })
                               .OnComplete([&completions, p] {
                                   ++completions;
                                   p->Sets = 1;
                               });
            // Half of the tweens also use a curve, so setting and evaluating one is held to the
            // same limit.
            if (i % 2 == 0) {
                builder.SetEase(curve).SetLoops(2, LoopType::Yoyo);
            }
        }
        // 140 frames of 0.016 s are 2.24 s. The longest tween needs 0.05 s of delay plus two round
        // trips of 1 s, 2.05 s, so the pool is empty before the next round claims all 800 slots.
        for (int frame = 0; frame < 140; ++frame) {
            tweens.Update(0.016f, 0.016f);
        }
    }
    const long after = static_cast<long>(engine::bench::AllocationCount());
    EXPECT_EQ(after - before, 0);
    // A refused start would lower this count, so it also shows that every slot was freed between
    // rounds.
    EXPECT_EQ(completions, 3 * 800);
    EXPECT_GT(updates, 0);
    EXPECT_EQ(tweens.ActiveCount(), 0);
}

} // namespace

namespace {

// An endless spin on an object that is destroyed: the tween ends at its next update without
// touching the object, and its slot serves the next tween.
TEST(TweenLinkTest, DeadLinkEndsTheTweenWithoutSetsOrCallbacks) {
    // With a single slot, the later tween can start only if the dead one gave its slot back.
    TweenManager tweens{1};
    bool alive = true;
    int sets = 0;
    int completes = 0;
    float value = 0.0f;
    const TweenHandle spin = tweens.To([&] { return value; }, [&](float v) { value = v; ++sets; }, 360.0f, 1.0f)
                                 .SetLoops(-1)
                                 .SetLink([&] { return alive; })
                                 .OnComplete([&] { ++completes; });
    tweens.Update(0.1f, 0.1f);
    const int setsWhileAlive = sets;
    // Makes sure the tween really ran, or the unchanged count below would prove nothing.
    EXPECT_GT(setsWhileAlive, 0);
    alive = false;
    tweens.Update(0.1f, 0.1f);
    // The link is asked before the setter, so the update that finds it dead writes nothing.
    EXPECT_EQ(sets, setsWhileAlive);
    EXPECT_EQ(completes, 0);
    EXPECT_FALSE(tweens.IsActive(spin));
    EXPECT_EQ(tweens.ActiveCount(), 0);
    // The freed slot takes a new tween; the new one knows nothing of the old link.
    float other = 0.0f;
    const TweenHandle next = tweens.To([&] { return other; }, [&](float v) { other = v; }, 1.0f, 0.5f);
    EXPECT_TRUE(next.IsValid());
    // alive is still false here, so a link left behind in the slot would end this tween before it
    // moved.
    tweens.Update(1.0f, 1.0f);
    EXPECT_FLOAT_EQ(other, 1.0f);
    EXPECT_EQ(tweens.RefusedCount(), 0);
}

// A link that dies while the tween still waits for its delay ends it before it reads its start.
TEST(TweenLinkTest, DeadLinkDuringDelayNeverReadsTheStart) {
    TweenManager tweens{4};
    int gets = 0;
    const TweenHandle handle = tweens.To([&] { ++gets; return 0.0f; }, [](float) {}, 1.0f, 1.0f)
                                   .SetDelay(0.5f)
                                   .SetLink([] { return false; });
    // One second is longer than the 0.5 s delay, so without the link check the getter would be
    // called in this update.
    tweens.Update(1.0f, 1.0f);
    EXPECT_EQ(gets, 0);
    EXPECT_FALSE(tweens.IsActive(handle));
}

} // namespace
