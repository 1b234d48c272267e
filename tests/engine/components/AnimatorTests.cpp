/*
 * Checks the Animator component from its JSON content to the bones it moves. The first fixture
 * writes a small controller, two clips and a puppet template to a temporary folder, spawns the
 * puppet through the TemplateLoader and steps the world at 60 frames a second. The tests then read
 * bone transforms, the current state, the log and the calls that PuppetVoice recorded. They cover
 * clip playback, events, listeners, speed, look-at and faulty content. The second fixture runs the
 * game's own camera rig and runner controllers on bare object hierarchies.
 */
#include "engine/components/Animator.h"

#include "engine/anim/AnimatorController.h"
#include "engine/assets/Resources.h"
#include "engine/components/AnimComponents.h"
#include "engine/components/AnimatorAssets.h"
#include "engine/log/LogCapture.h"
#include "engine/math/VectorMath.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TemplateLoader.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using engine::Animator;
using engine::VectorMath;

// Answers the by-name calls the test clips make, and records them.
class PuppetVoice : public engine::Component {
public:
    static constexpr const char* kTypeName = "PuppetVoice";
    // Clip events and onEnter hooks find a method by the string given here, so these names must
    // match the ones in the JSON below. Step takes the event's int and Say its string.
    static void DeclareMethods(engine::MethodSet<PuppetVoice>& m) {
        m.Add("PlayJump", &PuppetVoice::PlayJump)
            .Add("Step", &PuppetVoice::Step)
            .Add("Say", &PuppetVoice::Say)
            .Add("OnJumpEnter", &PuppetVoice::OnJumpEnter);
    }
    void PlayJump() { Calls.push_back("PlayJump"); }
    void Step(int foot) { Calls.push_back("Step" + std::to_string(foot)); }
    void Say(std::string text) { Calls.push_back("Say " + text); }
    void OnJumpEnter() { Calls.push_back("OnJumpEnter"); }
    // Calls in the order they arrived; tests compare the whole list, so a repeated, missing or
    // misplaced call shows up.
    std::vector<std::string> Calls;
};

// Walk goes to Jump while the Jump bool is set, and comes back only when it is clear and the clip
// has played through once (exitTime 1). The Hop trigger leads to Jump from any state, including
// Jump itself, which lets a test enter the same state several times.
constexpr const char* kController = R"({"$type": "AnimatorController", "defaultState": "Walk",
    "parameters": [{"name": "Jump", "type": "Bool"}, {"name": "Hop", "type": "Trigger"},
                   {"name": "RepeatCount", "type": "Int", "default": 3}],
    "states": [{"name": "Walk", "clip": "Animations/Test/Walk"},
               {"name": "Jump", "clip": "Animations/Test/Jump", "onEnter": "OnJumpEnter"}],
    "transitions": [{"from": "Walk", "to": "Jump", "conditions": [{"parameter": "Jump", "mode": "If"}]},
                    {"from": "*", "to": "Jump", "conditions": [{"parameter": "Hop", "mode": "If"}], "canTransitionToSelf": true},
                    {"from": "Jump", "to": "Walk", "conditions": [{"parameter": "Jump", "mode": "IfNot"}], "exitTime": 1}]})";

// Arm swings about x through 0 → 40 → 0 degrees in 1 s; Body moves up 0.5 and back; two steps.
constexpr const char* kWalk = R"({"$type": "AnimationClip", "duration": 1.0, "loop": true,
    "tracks": [{"path": "Body/Arm", "property": "Rotation", "keys": [[0, 0, 0, 0], [0.5, 40, 0, 0], [1.0, 0, 0, 0]]},
               {"path": "Body", "property": "Position", "keys": [[0, 0, 1, 0], [0.5, 0, 1.5, 0], [1.0, 0, 1, 0]]}],
    "events": [{"time": 0.25, "method": "Step", "int": 1}, {"time": 0.75, "method": "Step", "int": 2}]})";

// There is no loop flag, so the clip plays once and holds its end, where Body's scale is 2.
// PuppetVoice has no NobodyListens, which makes the last event one that finds no receiver.
constexpr const char* kJump = R"({"$type": "AnimationClip", "duration": 0.5,
    "tracks": [{"path": "Body", "property": "Scale", "keys": [[0, 1, 1, 1], [0.5, 2, 2, 2]]}],
    "events": [{"time": 0.1, "method": "PlayJump"}, {"time": 0.2, "method": "Say", "string": "hup"},
               {"time": 0.3, "method": "NobodyListens"}]})";

// The arm has a position and a rotation of its own, but Walk animates only its rotation, so a test
// can tell written channels from untouched ones. No track names Untouched or Head. Body rests at y
// = 1, the value of Walk's first key.
constexpr const char* kPuppet = R"({"name": "Puppet", "components": [
        {"type": "Animator", "fields": {"controller": "Animations/Test/Puppet", "lookAtBone": "Body/Head"}},
        {"type": "PuppetVoice"}],
    "children": [{"name": "Body", "position": [0, 1, 0], "children": [
        {"name": "Head", "position": [0, 1, 0]},
        {"name": "Arm", "position": [0.5, 0.5, 0], "rotation": [0, 0, 10]}]},
      {"name": "Untouched", "position": [3, 0, 0]}]})";

class AnimatorTests : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The test name and process id keep tests that run side by side out of each other's
        // folders.
        mRoot = std::filesystem::temp_directory_path() /
                ("splotchly-animator-" + std::string(info->name()) + "-" + std::to_string(getpid()));
        std::filesystem::remove_all(mRoot);
        Write("Animations/Test/Puppet", kController);
        Write("Animations/Test/Walk", kWalk);
        Write("Animations/Test/Jump", kJump);
        Write("Objects/Puppet", kPuppet);
        mResources = std::make_unique<engine::Resources>(mRoot);
        engine::RegisterAnimComponents(mTypes);
        // The template names its components by type, so both registrations must come before the
        // first Spawn.
        mTypes.Register<PuppetVoice>(PuppetVoice::kTypeName);
        mWorld = std::make_unique<engine::World>(mTypes, mTime);
        mWorld->SetService<engine::Resources>(mResources.get());
        mTemplates = std::make_unique<engine::TemplateLoader>(*mWorld, *mResources);
    }
    void TearDown() override {
        // The loader was built on the world, and the world holds a plain pointer to mResources, so
        // they go in that order while mResources is still alive.
        mTemplates.reset();
        mWorld.reset();
        std::filesystem::remove_all(mRoot);
    }
    // Takes the path as the content names it, without the extension. The temporary stream closes
    // at the end of its statement, so the file is complete when Write returns; tests may add
    // content after SetUp as long as it is written before it is loaded.
    void Write(const std::string& path, const std::string& json) {
        std::filesystem::create_directories((mRoot / (path + ".json")).parent_path());
        std::ofstream(mRoot / (path + ".json")) << json;
    }
    // Points mAnimator and mVoice at the new puppet's components. If the template fails to load it
    // returns null and leaves both as they were, so tests check the result before using them.
    engine::GameObject* Spawn() {
        engine::GameObject* puppet = mTemplates->Instantiate("Objects/Puppet");
        if (puppet != nullptr) {
            mAnimator = puppet->GetComponent<Animator>();
            mVoice = puppet->GetComponent<PuppetVoice>();
        }
        return puppet;
    }
    // Steps of a fixed 1/60 s make times easy to work out: 15 frames are 0.25 s and 60 are one
    // pass of Walk.
    void Frames(int count) {
        for (int i = 0; i < count; ++i) mWorld->Frame(1.0 / 60.0);
    }
    // The path runs from root's children downwards and must exist, since the result of Find is
    // dereferenced directly.
    engine::Transform& Bone(engine::GameObject& root, const char* path) { return *root.GetTransform().Find(path); }

    std::filesystem::path mRoot;
    std::unique_ptr<engine::Resources> mResources;
    engine::TypeRegistry mTypes;
    engine::Time mTime;
    std::unique_ptr<engine::World> mWorld;
    std::unique_ptr<engine::TemplateLoader> mTemplates;
    // Not owned: these belong to the spawned puppet and are null until Spawn succeeds.
    Animator* mAnimator = nullptr;
    PuppetVoice* mVoice = nullptr;
};

TEST_F(AnimatorTests, TemplateBonesFollowTheClip) {
    engine::GameObject* puppet = Spawn();
    ASSERT_NE(puppet, nullptr);
    ASSERT_TRUE(mAnimator->HasController());
    Frames(15);
    EXPECT_EQ(mAnimator->CurrentStateName(), "Walk");
    const float t = mAnimator->NormalizedTime(); // a 1 s loop: seconds = normalised time
    // The tolerance is a little more than one frame (0.0167), so the test does not depend on
    // whether the first frame already advances the clock. The checks below use the measured t for
    // the same reason.
    EXPECT_NEAR(t, 0.25f, 0.02f);
    // The first half of the clip turns the arm from 0 to 40 degrees in 0.5 s, so t = 0.25 gives 20
    // degrees about x.
    const glm::quat expectedArm = VectorMath::Euler({40.0f * t / 0.5f, 0.0f, 0.0f});
    EXPECT_TRUE(VectorMath::Approximately(Bone(*puppet, "Body/Arm").LocalRotation(), expectedArm));
    // Only the animated channels are written: the arm keeps its authored position.
    EXPECT_TRUE(VectorMath::Approximately(Bone(*puppet, "Body/Arm").LocalPosition(), glm::vec3(0.5f, 0.5f, 0.0f)));
    // Body rises 0.5 in 0.5 s from y = 1, which is exactly 1 + t until the middle of the clip.
    EXPECT_NEAR(Bone(*puppet, "Body").LocalPosition().y, 1.0f + t, 1e-4f);
    EXPECT_TRUE(VectorMath::Approximately(Bone(*puppet, "Untouched").LocalPosition(), glm::vec3(3, 0, 0)));
    // Bone must hand out the live transform itself, not a copy.
    EXPECT_EQ(mAnimator->Bone("Body/Arm"), &Bone(*puppet, "Body/Arm"));
}

TEST_F(AnimatorTests, EventsReachComponentMethodsByNameOncePerPass) {
    engine::GameObject* puppet = Spawn();
    ASSERT_NE(puppet, nullptr);
    Frames(120); // two passes of the walk
    EXPECT_EQ(mVoice->Calls, (std::vector<std::string>{"Step1", "Step2", "Step1", "Step2"}));
    mVoice->Calls.clear();
    mAnimator->SetBool("Jump", true);
    // 40 frames are 0.67 s, past the 0.5 s clip, so all its events are due. The bool stays set,
    // which keeps the Jump to Walk transition closed.
    Frames(40);
    // Entering Jump calls its hook, then its events run in order; one nobody answers is harmless.
    EXPECT_EQ(mVoice->Calls, (std::vector<std::string>{"OnJumpEnter", "PlayJump", "Say hup"}));
    EXPECT_EQ(mAnimator->CurrentStateName(), "Jump");
    // The one-shot holds its last pose.
    EXPECT_TRUE(VectorMath::Approximately(Bone(*puppet, "Body").LocalScale(), glm::vec3(2.0f)));
}

TEST_F(AnimatorTests, StateEnterListenersRunAndMayChangeParameters) {
    engine::GameObject* puppet = Spawn();
    ASSERT_NE(puppet, nullptr);
    std::vector<std::string> entered;
    // An empty state name listens to every state. Walk is still reported although the listener is
    // added after the spawn, so the first state is entered on a frame and not while the template
    // loads.
    mAnimator->AddStateEnterListener("", [&entered](Animator&, const std::string& state) { entered.push_back(state); });
    // Like a click hint that counts down its repeats each time its state starts.
    const int id = mAnimator->AddStateEnterListener(
        "Jump", [](Animator& animator, const std::string&) {
            animator.SetInteger("RepeatCount", animator.GetInteger("RepeatCount") - 1);
        });
    Frames(2);
    EXPECT_EQ(entered, std::vector<std::string>{"Walk"});
    // Each Hop enters Jump anew, the second time from Jump itself, so RepeatCount goes 3, 2, 1.
    // Three frames are far less than the clip's 0.5 s, so the return to Walk never gets in
    // between.
    for (int i = 0; i < 2; ++i) {
        mAnimator->SetTrigger("Hop");
        Frames(3);
    }
    EXPECT_EQ(mAnimator->GetInteger("RepeatCount"), 1);
    EXPECT_EQ(entered, (std::vector<std::string>{"Walk", "Jump", "Jump"}));
    mAnimator->RemoveStateEnterListener(id);
    mAnimator->SetTrigger("Hop");
    Frames(3);
    // The third Hop entered Jump as well, but with its listener removed the count stays at 1.
    EXPECT_EQ(mAnimator->GetInteger("RepeatCount"), 1);
    EXPECT_FALSE(mAnimator->GetBool("Hop")); // consumed by the transition
}

TEST_F(AnimatorTests, AHookMaySwapTheControllerWhileItIsCalled) {
    engine::GameObject* puppet = Spawn();
    ASSERT_NE(puppet, nullptr);
    std::vector<std::string> seen;
    mAnimator->AddStateEnterListener("Walk", [this, &seen](Animator& animator, const std::string& state) {
        // LoadSingleClip makes a controller whose one state bears the clip's name, so the new
        // state is Jump. The check on seen limits the swap to the first call.
        if (seen.empty()) animator.SetController(engine::AnimatorAssets::LoadSingleClip(*mResources, "Animations/Test/Jump"));
        seen.push_back(state); // still readable after the swap
    });
    mAnimator->AddStateEnterListener("", [&seen](Animator&, const std::string& state) { seen.push_back("any " + state); });
    Frames(3);
    // The swap ends the old controller's dispatch; the new one reports its own first state.
    EXPECT_EQ(seen, (std::vector<std::string>{"Walk", "any Jump"}));
    EXPECT_EQ(mAnimator->CurrentStateName(), "Jump");
}

TEST_F(AnimatorTests, SpeedAndEnableControlTheClock) {
    engine::GameObject* puppet = Spawn();
    ASSERT_NE(puppet, nullptr);
    Frames(12);
    const float before = mAnimator->NormalizedTime();
    mAnimator->SetSpeed(0.0f);
    Frames(10);
    EXPECT_FLOAT_EQ(mAnimator->NormalizedTime(), before);
    mAnimator->SetSpeed(2.0f);
    Frames(6);
    // Six frames at double speed count as twelve, 0.2 s, and in a clip of 1 s that is also 0.2 of
    // normalised time.
    EXPECT_NEAR(mAnimator->NormalizedTime() - before, 12.0f / 60.0f, 1e-3f);
    const float paused = mAnimator->NormalizedTime();
    const glm::quat arm = Bone(*puppet, "Body/Arm").LocalRotation();
    mAnimator->SetEnabled(false);
    Frames(10);
    EXPECT_FLOAT_EQ(mAnimator->NormalizedTime(), paused);
    EXPECT_TRUE(VectorMath::Approximately(Bone(*puppet, "Body/Arm").LocalRotation(), arm));
    mAnimator->SetEnabled(true);
    Frames(1);
    // Enabling again goes on from the paused time; a restart would put the clock back near 0 and
    // fail here.
    EXPECT_GT(mAnimator->NormalizedTime(), paused);
}

TEST_F(AnimatorTests, LookAtTurnsTheHeadByItsWeight) {
    engine::GameObject* puppet = Spawn();
    ASSERT_NE(puppet, nullptr);
    engine::Transform& head = Bone(*puppet, "Body/Head");
    // The head faces +z and the target lies along +x from it, so the full turn is 90 degrees.
    const glm::vec3 target = head.Position() + glm::vec3(10.0f, 0.0f, 0.0f);
    mAnimator->SetLookAtPosition(target);
    Frames(2);
    EXPECT_TRUE(VectorMath::Approximately(head.Rotation(), glm::quat(1, 0, 0, 0))); // weight 0: off
    mAnimator->SetLookAtWeight(1.0f);
    Frames(2);
    // The direction is taken from where the head is now, because Walk keeps moving Body, and the
    // head with it, after the target was set.
    EXPECT_NEAR(VectorMath::Angle(head.Forward(), target - head.Position()), 0.0f, 0.1f);
    // Each frame starts again from the head's own rotation: half the weight is half the turn, for good.
    mAnimator->SetLookAtWeight(0.5f);
    Frames(5);
    // Half of the 90 degree turn about y. Five frames are run so that a turn adding up from frame
    // to frame would show.
    EXPECT_NEAR(VectorMath::SignedAngle({0, 0, 1}, head.Forward(), {0, 1, 0}), 45.0f, 0.1f);
    mAnimator->SetLookAtWeight(0.0f);
    Frames(1);
    // No clip rotates the head, so weight 0 must bring back its own rotation instead of leaving
    // the last turn in place.
    EXPECT_TRUE(VectorMath::Approximately(head.Rotation(), glm::quat(1, 0, 0, 0)));
}

// With the clip field set instead of controller, the Animator runs one looping state named after
// the clip.
TEST_F(AnimatorTests, AClipAloneLoopsByItself) {
    Write("Objects/Swing", R"({"name": "Swing", "components": [{"type": "Animator", "fields": {"clip": "Animations/Test/Walk"}},
        {"type": "PuppetVoice"}], "children": [{"name": "Body", "children": [{"name": "Arm"}]}]})");
    engine::GameObject* swing = mTemplates->Instantiate("Objects/Swing");
    ASSERT_NE(swing, nullptr);
    Animator* animator = swing->GetComponent<Animator>();
    ASSERT_TRUE(animator->HasController());
    Frames(150);
    EXPECT_EQ(animator->CurrentStateName(), "Walk");
    // 150 frames are 2.5 s. Normalised time counts whole passes and does not wrap at 1, and the
    // steps fall at 0.25, 0.75, 1.25, 1.75 and 2.25.
    EXPECT_NEAR(animator->NormalizedTime(), 2.5f, 0.05f);
    EXPECT_EQ(swing->GetComponent<PuppetVoice>()->Calls.size(), 5u); // steps at 0.25 and 0.75 of each pass
}

TEST_F(AnimatorTests, UnknownNamesAndMissingContentAreLoggedAndHarmless) {
    engine::LogCapture log;
    engine::GameObject* puppet = Spawn();
    ASSERT_NE(puppet, nullptr);
    mAnimator->SetBool("Nope", true);
    mAnimator->SetBool("Nope", true);
    mAnimator->SetFloat("Jump", 1.0f); // a bool, not a float
    EXPECT_FALSE(mAnimator->Play("Nowhere"));
    // Two calls with the same wrong name give one message, so a call made every frame does not
    // flood the log.
    EXPECT_EQ(log.Count("Animator: Puppet has no parameter Nope of that type"), 1);
    EXPECT_TRUE(log.Contains("Animator: Puppet has no parameter Jump of that type"));
    EXPECT_TRUE(log.Contains("Animator: Puppet has no state Nowhere"));

    Write("Objects/Broken", R"({"name": "Broken", "components": [{"type": "Animator", "fields": {"controller": "Animations/Test/Missing"}}]})");
    engine::GameObject* broken = mTemplates->Instantiate("Objects/Broken");
    ASSERT_NE(broken, nullptr);
    Animator* none = broken->GetComponent<Animator>();
    EXPECT_FALSE(none->HasController());
    EXPECT_TRUE(log.Contains("Animator: Broken has no controller Animations/Test/Missing"));
    // Without a controller, calls and frames must still be harmless: the trigger goes nowhere and
    // the state name is empty.
    none->SetTrigger("Start");
    EXPECT_EQ(none->CurrentStateName(), "");
    Frames(3);
}

// One faulty record must not cost the whole file: each is reported, then dropped or given a
// default, and the rest still loads.
TEST_F(AnimatorTests, BadRecordsKeepWhatIsValid) {
    engine::LogCapture log;
    Write("Animations/Test/Bad", R"({"$type": "AnimatorController",
        "parameters": [{"name": "A", "type": "Bool"}, {"name": "A", "type": "Float"}, {"name": "B", "type": "Colour"}],
        "states": [{"name": "One", "clip": "Animations/Test/BadClip"}, {"name": "Two", "clip": "Animations/Test/Gone"}],
        "transitions": [{"from": "One", "to": "Three"}, {"from": "One", "to": "Two", "conditions": [{"parameter": "Z"}]},
                        {"from": "One", "to": "Two", "conditions": [{"parameter": "A", "mode": "If"}]}]})");
    Write("Animations/Test/BadClip", R"({"$type": "AnimationClip", "duration": -2,
        "tracks": [{"path": "Body", "property": "Position", "keys": [[0, 1, 2], [0.5, 1, 2, 3]]},
                   {"path": "Body", "property": "Wobble", "keys": [[0, 1, 1, 1]]}],
        "events": [{"time": 0.2}]})");
    const auto controller = engine::AnimatorAssets::LoadController(*mResources, "Animations/Test/Bad");
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(controller->Parameters().size(), 2u); // "A" (bool) and "B" (float: its bad type kept the default)
    EXPECT_EQ(controller->States().size(), 2u);
    // Of three transitions from One, the first leads to a missing state and the second tests a
    // missing parameter, so only the third is left.
    EXPECT_EQ(controller->TransitionsFrom(0).size(), 1u);
    ASSERT_NE(controller->ClipOf(0), nullptr);
    // Two keeps its place as a state although its clip is missing, so callers have to expect a
    // null clip.
    EXPECT_EQ(controller->ClipOf(1), nullptr);
    // The refused duration of -2 falls back to 1 s.
    EXPECT_FLOAT_EQ(controller->ClipOf(0)->Duration(), 1.0f);
    EXPECT_EQ(controller->ClipOf(0)->Tracks().size(), 2u);
    // A key needs a time and three values; [0, 1, 2] is one short and is dropped, while the key at
    // 0.5 stays.
    EXPECT_EQ(controller->ClipOf(0)->Tracks()[0].Keys.size(), 1u);
    EXPECT_TRUE(controller->ClipOf(0)->Events().empty());
    EXPECT_TRUE(log.ContainsPart("Animations/Test/Bad.json"));
    EXPECT_TRUE(log.ContainsPart("parameter \"A\" is unnamed or named twice"));
    EXPECT_TRUE(log.ContainsPart("(One -> Three) names a missing state"));
    EXPECT_TRUE(log.ContainsPart("tests the missing parameter \"Z\""));
    EXPECT_TRUE(log.ContainsPart("Animator: Animations/Test/BadClip.json: duration must be positive"));
    EXPECT_TRUE(log.ContainsPart("tracks[0].keys[0] must be [time, x, y, z]"));
    EXPECT_TRUE(log.ContainsPart("Wobble"));
    EXPECT_TRUE(log.ContainsPart("events[0] names no method"));
    EXPECT_TRUE(log.ContainsPart("plays the missing clip Animations/Test/Gone"));

    Write("Animations/Test/Empty", R"({"$type": "AnimatorController", "states": []})");
    // A controller without a single state, or a file that is not JSON, has nothing to keep and
    // gives null.
    EXPECT_EQ(engine::AnimatorAssets::LoadController(*mResources, "Animations/Test/Empty"), nullptr);
    Write("Animations/Test/NotJson", "{ nope");
    EXPECT_EQ(engine::AnimatorAssets::LoadController(*mResources, "Animations/Test/NotJson"), nullptr);
}

// The shipped content: the runner's and the camera rig's controllers drive the moves the game
// asks for by name.
class AnimatorContentTests : public ::testing::Test {
protected:
    void SetUp() override {
        mResources = std::make_unique<engine::Resources>(std::filesystem::path(SPLOTCHLY_SOURCE_DIR) / "assets");
        engine::RegisterAnimComponents(mTypes);
        mWorld = std::make_unique<engine::World>(mTypes, mTime);
        mWorld->SetService<engine::Resources>(mResources.get());
    }
    // The world holds a plain pointer to mResources, so it goes first.
    void TearDown() override { mWorld.reset(); }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) mWorld->Frame(1.0 / 60.0);
    }
    // The names passed here have to match the bone paths in the shipped clips, which look for
    // their targets below the animated object.
    engine::GameObject& Child(engine::GameObject& parent, const char* name) {
        return mWorld->CreateObject(name, &parent.GetTransform());
    }
    std::unique_ptr<engine::Resources> mResources;
    engine::TypeRegistry mTypes;
    engine::Time mTime;
    std::unique_ptr<engine::World> mWorld;
};

TEST_F(AnimatorContentTests, CameraRigMovesOnItsTriggers) {
    engine::LogCapture log;
    engine::GameObject& rig = mWorld->CreateObject("CameraRig");
    engine::GameObject& pivot = Child(rig, "Pivot");
    Animator* animator = rig.AddComponent<Animator>();
    ASSERT_TRUE(animator->SetController("Animations/CameraRig/CameraRigController"));
    // Looked at straight after loading, so any Animator message about the shipped controller fails
    // the test.
    EXPECT_FALSE(log.ContainsPart("Animator:"));
    Frames(2);
    EXPECT_EQ(animator->CurrentStateName(), "Intro");
    animator->SetTrigger("Start");
    Frames(100);
    EXPECT_EQ(animator->CurrentStateName(), "Follow");
    EXPECT_TRUE(VectorMath::Approximately(pivot.GetTransform().LocalPosition(), glm::vec3(0.0f)));
    // Following leaves the pivot to the special views' tweens.
    pivot.GetTransform().SetLocalPosition({0, 12, -2});
    Frames(5);
    // The value set by hand survives five frames, so Follow does not write the pivot's position.
    EXPECT_EQ(pivot.GetTransform().LocalPosition(), glm::vec3(0, 12, -2));
    pivot.GetTransform().SetLocalPosition({0, 0, 0});

    const struct {
        const char* Trigger;
        const char* State;
    } moves[] = {{"Dead", "Death"}, {"Restore", "Restore"}, {"DropHole", "DropHole"}, {"Restore", "Restore"}};
    for (const auto& move : moves) {
        animator->SetTrigger(move.Trigger);
        // Two frames are enough to enter the state but not to play it out; the 90 that follow, 1.5
        // s, let it run.
        Frames(2);
        EXPECT_EQ(animator->CurrentStateName(), move.State) << move.Trigger;
        Frames(90);
        if (std::string(move.State) != "Restore") {
            EXPECT_GT(pivot.GetTransform().LocalPosition().y, 3.0f) << move.State; // pulled up over the runner
        }
    }
    EXPECT_EQ(animator->CurrentStateName(), "Follow");
    EXPECT_TRUE(VectorMath::Approximately(pivot.GetTransform().LocalPosition(), glm::vec3(0.0f)));
    EXPECT_TRUE(VectorMath::Approximately(pivot.GetTransform().LocalRotation(), glm::quat(1, 0, 0, 0)));
}

TEST_F(AnimatorContentTests, RunnerFollowsItsBools) {
    engine::LogCapture log;
    engine::GameObject& model = mWorld->CreateObject("Runner");
    engine::GameObject& pelvis = Child(model, "Pelvis");
    engine::GameObject& torso = Child(pelvis, "Torso");
    Child(torso, "Head");
    Child(torso, "ArmL");
    Child(torso, "ArmR");
    engine::GameObject& legL = Child(pelvis, "LegL");
    Child(pelvis, "LegR");
    Animator* animator = model.AddComponent<Animator>();
    ASSERT_TRUE(animator->SetController("Animations/Runner/RunnerController"));
    EXPECT_FALSE(log.ContainsPart("Animator:"));
    Frames(3);
    EXPECT_EQ(animator->CurrentStateName(), "Run");
    const glm::quat early = legL.GetTransform().LocalRotation();
    Frames(15);
    EXPECT_FALSE(VectorMath::Approximately(legL.GetTransform().LocalRotation(), early)); // the legs swing

    const struct {
        const char* Name;
        bool Jump, Falling, Railing;
        const char* State;
    } steps[] = {
        {"take-off", true, false, false, "Jump"},     {"in the air", true, true, false, "Jump"},
        {"falling after the jump", false, true, false, "Falling"}, {"landed", false, false, false, "Run"},
        {"on a rail", false, false, true, "Slide"},   {"off the rail", false, false, false, "Run"},
        {"off an edge", false, true, false, "Falling"}, {"landed on a rail", false, false, true, "Slide"},
    };
    for (const auto& step : steps) {
        // All three bools are set before a frame runs, so the controller never sees a mix of two
        // rows.
        animator->SetBool("Jump", step.Jump);
        animator->SetBool("Falling", step.Falling);
        animator->SetBool("Railing", step.Railing);
        Frames(40);
        EXPECT_EQ(animator->CurrentStateName(), step.State) << step.Name;
    }
    // The last row left the runner in Slide, so Dead has to work from there too, and Restore has
    // to lead back to Run.
    animator->SetTrigger("Dead");
    Frames(5);
    EXPECT_EQ(animator->CurrentStateName(), "Death");
    animator->SetTrigger("Restore");
    Frames(5);
    EXPECT_EQ(animator->CurrentStateName(), "Run");
}

} // namespace
