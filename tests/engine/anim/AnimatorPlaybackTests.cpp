/*
 * Drives AnimatorPlayback frame by frame and checks the states it enters, the events it fires and
 * the pose it samples. Tests set parameters or call Play between updates, and each Update leaves
 * its entered states, fired events and pose to be read. The fixture adds the first two up over
 * many frames. Tests of integer conditions, looping exit times and controller numbering build
 * their own controllers; the others share the runner controller. Global new and delete are
 * replaced in order to count allocations.
 */
#include "engine/anim/AnimatorPlayback.h"

#include "AnimatorTestController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <map>
#include <new>
#include <string>

namespace {
// Sits in a namespace block of its own above the operators, which have to be defined at global
// scope and need it. Atomic, because allocations on any thread of the test program pass through
// them.
std::atomic<long> gAllocations{0};
} // namespace

// Counts heap allocations, so the steady-state update can be shown to make none. Under ASan the
// sanitizer's allocator is left alone and the count stays 0.
#if !defined(__SANITIZE_ADDRESS__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    ++gAllocations;
    // malloc(0) may return null, which would look like running out of memory here, so at least one
    // byte is requested.
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
// Forwards to the single-object form, so an array is counted once, there. The memory comes from
// malloc in both cases, which is why each delete form ends in free.
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop
#endif

namespace {

using animtest::Bones;
using engine::AnimatorPlayback;
using engine::AnimatorParameterType;

constexpr float kFrame = 1.0f / 60.0f;

class AnimatorPlaybackTests : public ::testing::Test {
protected:
    // The playback is built on a reference to the controller, so a new controller needs a new
    // playback. The recorded entries and events are not cleared; tests that call this themselves
    // do so before running any frames.
    void Build(float jumpBlend = 0.0f) {
        mController = animtest::MakeRunnerController(jumpBlend);
        mPlayback = std::make_unique<AnimatorPlayback>(*mController);
    }
    void SetUp() override { Build(); }

    // Runs frames, recording every entered state and event.
    void Frames(int count, float step = kFrame) {
        for (int i = 0; i < count; ++i) {
            mPlayback->Update(step);
            // Both lists describe the latest update alone, so they are copied into the totals
            // before the next one replaces them.
            for (int state : mPlayback->EnteredStates()) mEntered.push_back(mController->States()[state].Name);
            for (const engine::AnimationEvent* event : mPlayback->FiredEvents()) ++mEvents[event->Method];
        }
    }
    int Entries(const std::string& state) const {
        return static_cast<int>(std::count(mEntered.begin(), mEntered.end(), state));
    }

    // Declared before mPlayback and therefore destroyed after it, so the controller outlives the
    // playback that was built on it.
    std::unique_ptr<engine::AnimatorController> mController;
    std::unique_ptr<AnimatorPlayback> mPlayback;
    std::vector<std::string> mEntered;
    std::map<std::string, int> mEvents;
};

TEST_F(AnimatorPlaybackTests, ParametersByNameAndType) {
    EXPECT_FLOAT_EQ(mPlayback->GetFloat(mPlayback->Find("Blend", AnimatorParameterType::Float)), 0.5f);
    EXPECT_TRUE(mPlayback->SetFloat("Blend", 2.5f));
    EXPECT_TRUE(mPlayback->SetInteger("Count", 7));
    EXPECT_TRUE(mPlayback->SetBool("Jump", true));
    EXPECT_TRUE(mPlayback->SetTrigger("Dead"));
    // The numbers are positions in the controller's parameter list: Jump is 0, Dead 1, Count 2 and
    // Blend 3. Later tests use them directly.
    EXPECT_FLOAT_EQ(mPlayback->GetFloat(3), 2.5f);
    EXPECT_EQ(mPlayback->GetInteger(2), 7);
    EXPECT_TRUE(mPlayback->GetBool(0));
    // GetBool answers for a trigger as well: true while it is set and waiting to be used.
    EXPECT_TRUE(mPlayback->GetBool(1));
    // Wrong type or unknown name: refused, nothing changes.
    EXPECT_FALSE(mPlayback->SetBool("Count", true));
    EXPECT_FALSE(mPlayback->SetTrigger("Jump"));
    EXPECT_FALSE(mPlayback->SetFloat("Nope", 1.0f));
    EXPECT_EQ(mPlayback->GetInteger(2), 7);
    EXPECT_EQ(mPlayback->Find("Jump", AnimatorParameterType::Trigger), -1);
    EXPECT_FALSE(mPlayback->SetFloat(99, 1.0f));
    EXPECT_TRUE(mPlayback->ResetTrigger("Dead"));
    EXPECT_FALSE(mPlayback->GetBool(1));
    // Parameters go back to their starting values, which for Blend is 0.5 and not zero.
    mPlayback->Reset();
    EXPECT_FLOAT_EQ(mPlayback->GetFloat(3), 0.5f);
    EXPECT_FALSE(mPlayback->GetBool(0));
}

TEST_F(AnimatorPlaybackTests, DefaultStateIsEnteredOnTheFirstUpdate) {
    // Run is current from the start, but its entry is reported by the first update and not again
    // while the state stays.
    EXPECT_EQ(mPlayback->CurrentStateName(), "Run");
    Frames(1);
    EXPECT_EQ(mEntered, std::vector<std::string>{"Run"});
    Frames(10);
    EXPECT_EQ(Entries("Run"), 1);
}

TEST_F(AnimatorPlaybackTests, BoolTransitionsAndExitTimeOnTheWayBack) {
    Frames(3);
    EXPECT_TRUE(mPlayback->SetBool("Jump", true));
    Frames(1);
    EXPECT_EQ(mPlayback->CurrentStateName(), "Jump");
    EXPECT_EQ(mEntered.back(), "Jump");
    // The bool stays set (unlike a trigger), and back to Run needs it cleared and the clip's end.
    EXPECT_TRUE(mPlayback->GetBool(0));
    EXPECT_TRUE(mPlayback->SetBool("Jump", false));
    Frames(15); // 0.25 s: half of the jump
    EXPECT_EQ(mPlayback->CurrentStateName(), "Jump");
    // 15 and 16 frames make about 0.517 s, just past the end of the 0.5 s jump, so the exit time
    // is reached.
    Frames(16);
    EXPECT_EQ(mPlayback->CurrentStateName(), "Run");
}

TEST_F(AnimatorPlaybackTests, TriggerStartsOneTransitionAndIsConsumed) {
    Frames(2);
    EXPECT_TRUE(mPlayback->SetTrigger("Dead"));
    EXPECT_TRUE(mPlayback->SetTrigger("Dead")); // twice before an update is still one request
    Frames(1);
    EXPECT_EQ(mPlayback->CurrentStateName(), "Death");
    // The transition took the trigger, so no later update can use the same request again.
    EXPECT_FALSE(mPlayback->GetBool(1));
    Frames(70); // Death ends after 1 s and hands over to Idle; the trigger does not come back
    EXPECT_EQ(mPlayback->CurrentStateName(), "Idle");
    EXPECT_EQ(Entries("Death"), 1);
    Frames(60);
    EXPECT_EQ(Entries("Death"), 1);
}

TEST_F(AnimatorPlaybackTests, AnyStateDoesNotRestartItsOwnTargetAndTheTriggerWaits) {
    EXPECT_TRUE(mPlayback->SetTrigger("Dead"));
    Frames(2);
    ASSERT_EQ(mPlayback->CurrentStateName(), "Death");
    // Death is already current, so the transition from any state into it is passed over, and the
    // trigger it would have used stays set.
    EXPECT_TRUE(mPlayback->SetTrigger("Dead"));
    Frames(5);
    EXPECT_EQ(Entries("Death"), 1);
    EXPECT_TRUE(mPlayback->GetBool(1)); // unused triggers stay set until a transition takes them
}

TEST_F(AnimatorPlaybackTests, IntConditionModes) {
    using engine::AnimatorConditionMode;
    // Each mode gets one value that passes and one that does not. Greater and Less are strict: a
    // value of 2 against a threshold of 2 moves neither.
    const struct {
        AnimatorConditionMode Mode;
        float Threshold;
        int Value;
        bool Moves;
    } cases[] = {
        {AnimatorConditionMode::Greater, 2.0f, 3, true},  {AnimatorConditionMode::Greater, 2.0f, 2, false},
        {AnimatorConditionMode::Less, 2.0f, 1, true},     {AnimatorConditionMode::Less, 2.0f, 2, false},
        {AnimatorConditionMode::Equals, 4.0f, 4, true},   {AnimatorConditionMode::Equals, 4.0f, 5, false},
        {AnimatorConditionMode::NotEqual, 4.0f, 5, true}, {AnimatorConditionMode::NotEqual, 4.0f, 4, false},
    };
    for (const auto& c : cases) {
        engine::AnimatorController controller;
        controller.AddParameter({"N", AnimatorParameterType::Int});
        const int from = controller.AddState({"From"});
        const int to = controller.AddState({"To"});
        EXPECT_TRUE(controller.AddTransition({from, to, {{0, c.Mode, c.Threshold}}}));
        controller.Finish();
        AnimatorPlayback playback(controller);
        EXPECT_TRUE(playback.SetInteger(0, c.Value));
        // The transition has a condition and no exit time, so a single update decides the outcome.
        playback.Update(kFrame);
        EXPECT_EQ(playback.CurrentState() == to, c.Moves) << static_cast<int>(c.Mode) << " " << c.Value;
    }
}

TEST_F(AnimatorPlaybackTests, LoopingExitTimeWaitsForTheNextCrossing) {
    engine::AnimatorController controller;
    controller.AddParameter({"Go", AnimatorParameterType::Bool});
    const int loop = controller.AddClip(engine::AnimationClip("Loop", 1.0f, true));
    const int from = controller.AddState({"From", loop});
    const int to = controller.AddState({"To"});
    engine::AnimatorTransition transition{from, to, {{0, engine::AnimatorConditionMode::If}}};
    // The exit time is counted in passes, and in a loop it comes round again: 0.5, then 1.5. The
    // bool is set at 0.7, so the change waits until frame 90 reaches 1.5; the last check comes
    // after 92 frames, at about 1.53.
    transition.ExitTime = 0.5f;
    EXPECT_TRUE(controller.AddTransition(transition));
    controller.Finish();
    AnimatorPlayback playback(controller);
    for (int i = 0; i < 42; ++i) playback.Update(kFrame); // 0.7 of the first pass: the mark is behind
    EXPECT_TRUE(playback.SetBool(0, true));
    for (int i = 0; i < 40; ++i) playback.Update(kFrame); // 1.37: not yet
    EXPECT_EQ(playback.CurrentState(), from);
    for (int i = 0; i < 10; ++i) playback.Update(kFrame); // crosses 1.5
    EXPECT_EQ(playback.CurrentState(), to);
}

TEST_F(AnimatorPlaybackTests, EventsFireOncePerPassWithTheStateSpeed) {
    Frames(150); // 2.5 s of a 1 s loop
    // Two and a half passes have three starts, at 0, 1 and 2, so the event at time 0 of the very
    // first pass counts too.
    EXPECT_EQ(mEvents["Begin"], 3);
    EXPECT_EQ(mEvents["Step"], 3);
    mEvents.clear();
    Frames(10, -kFrame); // backwards: no events
    EXPECT_TRUE(mEvents.empty());
    Frames(1, 0.0f);
    EXPECT_TRUE(mEvents.empty());
}

TEST_F(AnimatorPlaybackTests, PoseIsSampledAtTheStateTime) {
    Frames(15); // 0.25 s
    const engine::BonePose& body = mPlayback->Pose()[Bones::kBody];
    EXPECT_NEAR(body.Position.x, 0.25f, 1e-4f);
    // The channel bits tell which parts of a bone's pose are being animated. Zero means that the
    // animation has no say over the bone at this moment.
    EXPECT_EQ(mPlayback->PoseChannels()[Bones::kBody], engine::kChannelPosition);
    EXPECT_EQ(mPlayback->PoseChannels()[Bones::kHead], 0); // Run leaves the head alone
    EXPECT_NEAR(mPlayback->NormalizedTime(), 0.25f, 1e-4f);
    Frames(60);
    // 75 frames give 1.25: the normalized time goes on counting passes, while the pose is sampled
    // at the wrapped position, 0.25.
    EXPECT_NEAR(mPlayback->NormalizedTime(), 1.25f, 1e-4f);
    EXPECT_NEAR(mPlayback->Pose()[Bones::kBody].Position.x, 0.25f, 1e-4f);
}

TEST_F(AnimatorPlaybackTests, BlendMixesBothStatesAndFallsBackToTheRestPose) {
    Build(0.2f);
    engine::BonePose rest;
    rest.Position = {0, 0, 5};
    mPlayback->SetRestPose(Bones::kBody, rest);
    Frames(30); // Run at 0.5
    EXPECT_TRUE(mPlayback->SetBool("Jump", true));
    Frames(1); // transition starts: Run at 0.5167, Jump at 0
    ASSERT_TRUE(mPlayback->IsInTransition());
    Frames(6); // 0.1 s into a 0.2 s blend
    EXPECT_NEAR(mPlayback->TransitionWeight(), 0.5f, 1e-3f);
    const engine::BonePose& body = mPlayback->Pose()[Bones::kBody];
    // Run's x (about 0.617) and Jump's y (0.4 at 0.1 s) each weighed by half.
    EXPECT_NEAR(body.Position.x, 0.5f * (31.0f + 6.0f) / 60.0f, 2e-3f);
    EXPECT_NEAR(body.Position.y, 0.5f * 0.4f, 2e-3f);
    EXPECT_EQ(mPlayback->PoseChannels()[Bones::kHead], engine::kChannelRotation);
    // 6 and 7 frames are about 0.217 s, past the 0.2 s blend.
    Frames(7);
    EXPECT_FALSE(mPlayback->IsInTransition());

    // Head is only animated by Jump: after blending back to Run it returns to rest and is released.
    EXPECT_TRUE(mPlayback->SetBool("Jump", false));
    // Jump has played 13 of its 30 frames. These 40 cover the 17 still needed for the exit time
    // and leave 23 for blending back.
    Frames(40);
    EXPECT_EQ(mPlayback->CurrentStateName(), "Run");
    EXPECT_EQ(mPlayback->PoseChannels()[Bones::kHead], 0);
}

TEST_F(AnimatorPlaybackTests, AnInstantChangeReturnsTheLeftChannelsToRestOnce) {
    engine::BonePose rest;
    // Not the identity, so a head that was merely set to no rotation would not pass for one at
    // rest.
    rest.Rotation = glm::angleAxis(0.3f, glm::vec3(1, 0, 0));
    mPlayback->SetRestPose(Bones::kHead, rest);
    EXPECT_TRUE(mPlayback->Play("Jump"));
    Frames(10);
    ASSERT_EQ(mPlayback->PoseChannels()[Bones::kHead], engine::kChannelRotation);
    EXPECT_TRUE(mPlayback->Play("Run"));
    // No blend leads the head back here, so the first frame in Run still reports its rotation
    // channel, now with the rest value, and the next frame lets go. Released at once, the head
    // would be left with the last rotation Jump gave it.
    Frames(1);
    EXPECT_EQ(mPlayback->PoseChannels()[Bones::kHead], engine::kChannelRotation);
    EXPECT_FLOAT_EQ(mPlayback->Pose()[Bones::kHead].Rotation.x, rest.Rotation.x);
    Frames(1);
    EXPECT_EQ(mPlayback->PoseChannels()[Bones::kHead], 0);
}

TEST_F(AnimatorPlaybackTests, SteadyUpdatesDoNotAllocate) {
    Build(0.1f);
    Frames(5); // warm
    // Read after the warm-up frames, so whatever they set up is not counted. From here on neither
    // the updates nor the calls that set parameters or start states may allocate.
    const long before = gAllocations.load();
    // The rounds mix several kinds of change: Jump flips each round, Dead is set in rounds 0, 5,
    // 10 and 15, Count in 2, 7, 12 and 17, and Run is started directly in 3, 10 and 17.
    for (int round = 0; round < 20; ++round) {
        (void)mPlayback->SetBool("Jump", round % 2 == 0);
        if (round % 5 == 0) (void)mPlayback->SetTrigger("Dead");
        if (round % 5 == 2) (void)mPlayback->SetInteger("Count", 3);
        if (round % 7 == 3) (void)mPlayback->Play("Run", 0.5f);
        for (int i = 0; i < 20; ++i) mPlayback->Update(kFrame);
    }
    EXPECT_EQ(gAllocations.load() - before, 0);
}

TEST_F(AnimatorPlaybackTests, PlayAndCrossFadeByName) {
    EXPECT_TRUE(mPlayback->Play("Jump", 0.5f));
    Frames(1);
    EXPECT_EQ(mPlayback->CurrentStateName(), "Jump");
    EXPECT_EQ(mEntered.back(), "Jump");
    // Play's second argument is the starting point in passes. One frame then adds 1/60 s of a 0.5
    // s clip, so 0.5 becomes about 0.533.
    EXPECT_NEAR(mPlayback->NormalizedTime(), 0.5f + kFrame / 0.5f, 1e-4f);
    EXPECT_FALSE(mPlayback->Play("Nowhere"));
    EXPECT_EQ(mPlayback->CurrentStateName(), "Jump");
    // Here 0.5 is the length of the blend, not a starting point as in Play, so one frame later the
    // change is still under way.
    EXPECT_TRUE(mPlayback->CrossFade(mController->FindState("Idle"), 0.5f));
    Frames(1);
    EXPECT_TRUE(mPlayback->IsInTransition());
    EXPECT_EQ(mController->States()[mPlayback->PreviousState()].Name, "Jump");
    EXPECT_FALSE(mPlayback->CrossFade(-1, 0.5f));
}

TEST_F(AnimatorPlaybackTests, BadStepsDoNotBreakTheState) {
    // Neither step may move the time: a NaN or an infinity once added to it would stay in each
    // later sum.
    Frames(1, std::numeric_limits<float>::quiet_NaN());
    Frames(1, std::numeric_limits<float>::infinity());
    EXPECT_EQ(mPlayback->CurrentStateName(), "Run");
    EXPECT_FLOAT_EQ(mPlayback->NormalizedTime(), 0.0f);
    // The step spans 1000 passes of the 1 s loop, so without the limit Step would be reported
    // about a thousand times in one update.
    Frames(1, 1000.0f); // a huge step reports at most a few passes of events
    EXPECT_LE(mEvents["Step"], AnimatorPlayback::kMaxEventPassesPerUpdate);
}

// Covers the rules for building a controller: a name already taken is refused with −1, a
// transition has to refer to existing states and parameters, and Finish works out exit times and
// the numbering of bones and events.
TEST(AnimatorControllerTests, ValidatesTransitionsAndNumbersBonesAndEvents) {
    using namespace engine;
    AnimatorController controller;
    EXPECT_EQ(controller.AddParameter({"A", AnimatorParameterType::Bool}), 0);
    EXPECT_EQ(controller.AddParameter({"A", AnimatorParameterType::Float}), -1);
    AnimationClip first("First", 1.0f, false);
    first.AddTrack({"Arm", TrackProperty::Rotation, KeyInterpolation::Linear, {{0.0f, {}}}});
    first.AddEvent({0.5f, "X"});
    AnimationClip second("Second", 1.0f, false);
    second.AddTrack({"Arm", TrackProperty::Scale, KeyInterpolation::Linear, {{0.0f, {1, 1, 1}}}});
    second.AddTrack({"", TrackProperty::Position, KeyInterpolation::Linear, {{0.0f, {}}}});
    second.AddEvent({0.1f, "Y"});
    second.AddEvent({0.2f, "Z"});
    const int a = controller.AddState({"A", controller.AddClip(std::move(first))});
    const int b = controller.AddState({"B", controller.AddClip(std::move(second))});
    EXPECT_EQ(controller.AddState({"A"}), -1);
    // State 7 and parameter 5 do not exist, so both transitions are refused, and only the third is
    // found under state A below.
    EXPECT_FALSE(controller.AddTransition({a, 7, {}}));
    EXPECT_FALSE(controller.AddTransition({a, b, {{5, AnimatorConditionMode::If}}}));
    EXPECT_TRUE(controller.AddTransition({a, b, {}}));
    controller.Finish();
    // A transition with neither conditions nor exit time would fire at once, every time.
    ASSERT_EQ(controller.TransitionsFrom(a).size(), 1u);
    EXPECT_EQ(controller.TransitionsFrom(a)[0].ExitTime, 1.0f);
    // Bones are numbered in the order their paths first appear across the clips. Arm occurs in
    // both and is bone 0 just once, with the channels of both clips combined; the empty path is a
    // bone of its own.
    EXPECT_EQ(controller.BonePaths(), (std::vector<std::string>{"Arm", ""}));
    EXPECT_EQ(controller.BoneChannels()[0], kChannelRotation | kChannelScale);
    EXPECT_EQ(controller.EventCount(), 3);
    EXPECT_EQ(controller.MaxEventsPerClip(), 2);
    // Event numbers run on through the clips: X is 0, Y is 1 and Z is 2. An event's position in
    // its own clip is therefore not its Index.
    EXPECT_EQ(controller.Clips()[1].Events()[1].Index, 2);
    EXPECT_FLOAT_EQ(controller.StateLength(b), 1.0f);
}

} // namespace
