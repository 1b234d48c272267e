/*
 * Checks the frame loop and object lifetimes of a world: phase order, fixed steps against the time
 * scale, scene changes, deferred destruction and lookups. Recorder components write lines into a
 * log from their hooks; a test sets up objects, runs whole frames and compares the log with the
 * exact lines it expects. Take hands over the lines and empties the log, so it is also called
 * after setup to drop lines that are not under test. Destroy waits for the end of the frame, while
 * DestroySceneNow acts at once.
 */
#include "SceneFixture.h"

#include "engine/scene/Routine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace engine::test {
namespace {

class WorldTest : public SceneTest {};

// Writes into the log from a routine and a delayed call, so the frame order can be read back.
class PhaseProbe : public Recorder {
public:
    // InvokeRepeating looks the method up by this string, so the name given there must match the
    // one added here.
    static void DeclareMethods(MethodSet<PhaseProbe>& methods) { methods.Add("Ping", &PhaseProbe::Ping); }
    void Ping() { Note("Invoke"); }
    Routine EveryFrame() {
        for (;;) {
            // Waiting comes before the note, so a line is written after the frame resumes the
            // routine and never by the call that starts it.
            co_await NextFrame();
            Note("Routine");
        }
    }
    Routine EveryFixedStep() {
        for (;;) {
            co_await WaitForFixedUpdate();
            Note("FixedRoutine");
        }
    }
};

TEST_F(WorldTest, FrameRunsItsPhasesInOrder) {
    RecordPhases();
    GameObject& object = Create("A");
    PhaseProbe& probe = Add<PhaseProbe>(object);
    probe.StartRoutine(probe.EveryFrame());
    probe.StartRoutine(probe.EveryFixedStep());
    // The interval of 0.001 s would fit about 16 times into a frame of 1/60 s, yet a single
    // A.Invoke is expected: a repeating call runs at most once per frame.
    probe.InvokeRepeating("Ping", 0.0f, 0.001f);
    GameObject& doomed = Create("D");
    Add(doomed);
    // Marked before the frame begins, D gets no Start and no updates, but its OnDisable and
    // OnDestroy still run between Render and EndOfFrame.
    mWorld.Destroy(doomed);
    Take();

    RunFrames(1);
    EXPECT_EQ(Take(), (Lines{"BeforeStarts", "A.Start", "A.FixedUpdate", "PhysicsStep", "A.FixedRoutine", "A.Update",
                             "A.Routine", "A.Invoke", "A.LateUpdate", "AfterLateUpdate", "Render", "D.OnDisable",
                             "D.OnDestroy", "EndOfFrame"}));
}

TEST_F(WorldTest, FixedStepsPerFrameFollowTheTimeScale) {
    struct Case {
        float scale;
        int frames;
        int fixedSteps;
    };
    const std::vector<Case> cases = {{0.0f, 30, 0}, {0.5f, 30, 15}, {1.0f, 30, 30}, {2.0f, 30, 60}};
    for (const Case& c : cases) {
        // Each case has its own world and clock, so fixed time left over from one scale cannot add
        // a step to the next. The world is declared after the objects it is given and is therefore
        // destroyed before them.
        TypeRegistry types;
        Time time;
        HookLog log; // outlives the world, whose teardown still calls the recorders
        World world(types, time);
        world.SetService<HookLog>(&log);
        int physicsSteps = 0;
        world.AddPhaseHook(FramePhase::PhysicsStep, [&] { ++physicsSteps; });
        world.CreateObject("A").AddComponent<Recorder>();
        time.SetTimeScale(c.scale);
        for (int i = 0; i < c.frames; ++i) world.Frame(kFrameSeconds);
        // At scale 0.5 every second frame reaches a fixed step, at 2 a frame holds two, and at 0
        // none comes; Update still runs once per frame in each case.
        EXPECT_EQ(std::count(log.Lines.begin(), log.Lines.end(), "A.FixedUpdate"), c.fixedSteps) << c.scale;
        EXPECT_EQ(physicsSteps, c.fixedSteps) << c.scale;
        EXPECT_EQ(std::count(log.Lines.begin(), log.Lines.end(), "A.Update"), c.frames) << c.scale;
    }
}

TEST_F(WorldTest, ReplacedSceneIsGoneBeforeTheNewSceneAwakes) {
    // Leaves out the fixed, normal and late update lines; Start and the awake, enable, disable and
    // destroy hooks are still logged.
    mLog.RecordFrameHooks = false;
    const int first = mWorld.ActiveScene();
    GameObject& old = Create("Old");
    Add(old);
    Add(Create("OldChild", &old));
    GameObject& keeper = Create("Keeper");
    Add(keeper);
    GameObject& keeperChild = Create("KeeperChild", &keeper);
    mWorld.DontDestroyOnLoad(keeperChild); // marks the root, so the whole tree survives
    Ref<GameObject> oldRef(&old);
    RunFrames(1);
    Take();

    // The new scene is built before the old one goes (as a loader does), but only comes to life after.
    const int second = mWorld.CreateScene("Level");
    // An object under construction holds back its hooks: adding the recorder logs nothing, and
    // Awake and OnEnable come only with FinishConstruction, after the old scene's last OnDestroy.
    GameObject& fresh = mWorld.CreateObjectUnderConstruction("New", nullptr, second);
    Add(fresh);
    mWorld.SetActiveScene(second);
    mWorld.DestroySceneNow(first);
    mWorld.FinishConstruction(fresh);
    // Teardown goes in two passes, parent before child: OnDisable for both old objects, then
    // OnDestroy, so neither is still enabled when the first one is destroyed.
    EXPECT_EQ(Take(), (Lines{"Old.OnDisable", "OldChild.OnDisable", "Old.OnDestroy", "OldChild.OnDestroy", "New.Awake",
                             "New.OnEnable"}));
    EXPECT_FALSE(oldRef) << "a scene destroyed now is freed now, not at the end of the frame";
    EXPECT_EQ(mWorld.SceneName(second), "Level");
    EXPECT_EQ(keeper.SceneHandle(), World::kDontDestroyScene);
    EXPECT_EQ(keeperChild.SceneHandle(), World::kDontDestroyScene);
    EXPECT_EQ(fresh.SceneHandle(), second);

    std::vector<GameObject*> roots;
    mWorld.RootsOfScene(second, roots);
    EXPECT_EQ(roots, (std::vector<GameObject*>{&fresh}));
    RunFrames(1);
    EXPECT_EQ(Take(), (Lines{"New.Start"})) << "the survivor keeps running without a second Start";
    EXPECT_EQ(mWorld.ObjectCount(), 3);
    EXPECT_EQ(mWorld.Find("Keeper/KeeperChild"), &keeperChild);
}

TEST_F(WorldTest, DetachedObjectStaysInTheSceneOfItsFormerRoot) {
    const int first = mWorld.ActiveScene();
    GameObject& pool = Create("Pool");
    GameObject& item = Create("Item", &pool);
    GameObject& moved = Create("Moved");
    GameObject& deep = Create("Deep", &moved);
    mWorld.DontDestroyOnLoad(pool); // after its children were made
    item.GetTransform().SetParent(nullptr);
    EXPECT_EQ(item.SceneHandle(), World::kDontDestroyScene);

    // A subtree moved under a survivor, then taken out of it again.
    moved.GetTransform().SetParent(&pool.GetTransform());
    deep.GetTransform().SetParent(nullptr);
    EXPECT_EQ(deep.SceneHandle(), World::kDontDestroyScene);

    const Ref<GameObject> itemRef(&item);
    const Ref<GameObject> deepRef(&deep);
    mWorld.SetActiveScene(mWorld.CreateScene("Next"));
    mWorld.DestroySceneNow(first);
    EXPECT_TRUE(itemRef.Exists());
    EXPECT_TRUE(deepRef.Exists());
}

TEST_F(WorldTest, SceneDestroyedFromAnUpdateLeavesTheFrameSound) {
    // A surviving component ends the scene in the middle of the update phase: the components after
    // it in the active list are freed while the phase still walks that list (ASan checks the walk).
    mLog.RecordFrameHooks = false;
    const int first = mWorld.ActiveScene();
    GameObject& trigger = Create("Trigger");
    Recorder& recorder = Add(trigger);
    mWorld.DontDestroyOnLoad(trigger);
    // These are created between the trigger and the keeper so that they stand between them in
    // update order; the keeper's count then shows that the walk got past the freed entries.
    for (int i = 0; i < 8; ++i) Add(Create(Numbered("Other", i)));
    GameObject& keeper = Create("Keeper");
    Recorder& keeperRecorder = Add(keeper);
    mWorld.DontDestroyOnLoad(keeper);
    RunFrames(1);
    Take();

    int keeperUpdates = 0;
    const int second = mWorld.CreateScene("Next");
    bool done = false;
    recorder.DuringUpdate = [&, first, second] {
        // DuringUpdate runs again in the second frame, when the first scene is already gone, so
        // the switch is guarded to happen once.
        if (done) return;
        done = true;
        mWorld.SetActiveScene(second);
        mWorld.DestroySceneNow(first);
    };
    keeperRecorder.DuringUpdate = [&] { ++keeperUpdates; };
    RunFrames(2);
    EXPECT_EQ(keeperUpdates, 2) << "components after the freed ones still update in that frame";
    EXPECT_EQ(mWorld.ObjectCount(), 2);
    const Lines lines = Take();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Other7.OnDestroy"), 1);
}

TEST_F(WorldTest, DestroyIsDeferredToTheEndOfTheFrame) {
    mLog.RecordFrameHooks = false;
    GameObject& parent = Create("P");
    Recorder& recorder = Add(parent);
    GameObject& child = Create("C", &parent);
    Add(child);
    RunFrames(1);
    Take();

    // The body runs inside Update, so its log line shows that Destroy only marks the tree: P and C
    // get their OnDisable later, after Render.
    recorder.DuringUpdate = [&] {
        mWorld.Destroy(parent);
        Note("destroy called");
        EXPECT_TRUE(parent.IsDestroying());
        EXPECT_TRUE(child.IsDestroying()) << "the whole tree is marked at once";
    };
    RecordPhases();
    RunFrames(1);
    EXPECT_EQ(Take(), (Lines{"BeforeStarts", "PhysicsStep", "destroy called", "AfterLateUpdate", "Render", "P.OnDisable",
                             "C.OnDisable", "P.OnDestroy", "C.OnDestroy", "EndOfFrame"}));
    EXPECT_EQ(mWorld.ObjectCount(), 0);
    EXPECT_TRUE(mWorld.RootObjects().empty());
}

TEST_F(WorldTest, ChildTakenOutOfADestroyedTreeSurvives) {
    // A pool takes its item back from a room that is being destroyed, in the same frame.
    mLog.RecordFrameHooks = false;
    GameObject& room = Create("Room");
    GameObject& coin = Create("Coin", &room);
    Add(coin);
    GameObject& spark = Create("Spark", &coin);
    Add(spark);
    GameObject& pool = Create("Pool");
    RunFrames(1);
    Take();

    mWorld.Destroy(room);
    mWorld.Destroy(spark); // destroyed in its own right: stays destroyed wherever it goes
    // Leaving the tree clears the mark that Coin took from Room, but not the one Spark received
    // directly, although Spark moves along as Coin's child.
    coin.GetTransform().SetParent(&pool.GetTransform());
    EXPECT_TRUE(Ref<GameObject>(&coin).Exists());
    EXPECT_FALSE(Ref<GameObject>(&spark).Exists());
    RunFrames(1);
    EXPECT_EQ(Take(), (Lines{"Spark.OnDisable", "Spark.OnDestroy"}));
    EXPECT_EQ(mWorld.Find("Pool/Coin"), &coin);
    EXPECT_EQ(mWorld.ObjectCount(), 2);

    // Moved under a parent that is itself going: it goes too.
    GameObject& other = Create("Other");
    mWorld.Destroy(other);
    coin.GetTransform().SetParent(&other.GetTransform());
    EXPECT_TRUE(coin.IsDestroying());
    RunFrames(1);
    EXPECT_EQ(mWorld.ObjectCount(), 1);
}

TEST_F(WorldTest, NeverActivatedObjectGetsNoDestroyHooks) {
    GameObject& object = Create("A", nullptr, false);
    Add(object);
    mWorld.Destroy(object);
    RunFrames(1);
    // The log is not emptied beforehand, so this also shows that adding a component to an inactive
    // object runs no Awake or OnEnable.
    EXPECT_TRUE(Take().empty()) << "no OnDisable or OnDestroy for a component that never woke";
    EXPECT_EQ(mWorld.ObjectCount(), 0);
}

TEST_F(WorldTest, DestroyedComponentLeavesItsObject) {
    mLog.RecordFrameHooks = false;
    GameObject& object = Create("A");
    Add<Recorder>(object);
    SecondRecorder& second = Add<SecondRecorder>(object);
    RunFrames(1);
    Take();
    mWorld.Destroy(second);
    EXPECT_EQ(object.GetComponent<SecondRecorder>(), &second) << "still there until the end of the frame";
    RunFrames(1);
    EXPECT_EQ(Take(), (Lines{"A#2.OnDisable", "A#2.OnDestroy"}));
    EXPECT_EQ(object.GetComponent<SecondRecorder>(), nullptr);
    EXPECT_EQ(object.Components().size(), 1u);
}

TEST_F(WorldTest, OnDestroyThatDestroysMoreIsFinishedInTheSameFrame) {
    mLog.RecordFrameHooks = false;
    GameObject& a = Create("A");
    Add(a);
    GameObject& b = Create("B");
    Add(b);
    // Marks the end of the frame in the log: B's lines must come before it, so objects queued by
    // an OnDestroy are handled before the frame closes, not in the next one.
    mWorld.AddPhaseHook(FramePhase::EndOfFrame, [this] { Note("EndOfFrame"); });
    // A's destruction takes B with it, from inside A's OnDestroy.
    struct Chain : Component {
        GameObject* Next = nullptr;
        void OnDestroy() override {
            if (Next) GetWorld().Destroy(*Next);
        }
    };
    a.AddComponent<Chain>()->Next = &b;
    RunFrames(1);
    Take();
    mWorld.Destroy(a);
    RunFrames(1);
    EXPECT_EQ(Take(), (Lines{"A.OnDisable", "A.OnDestroy", "B.OnDisable", "B.OnDestroy", "EndOfFrame"}));
    EXPECT_EQ(mWorld.ObjectCount(), 0);
}

TEST_F(WorldTest, DestroyAfterADelayCountsGameTime) {
    mLog.RecordFrameHooks = false;
    GameObject& object = Create("A");
    Add(object);
    Ref<GameObject> ref(&object);
    mWorld.Destroy(object, 0.5f);
    RunFrames(29); // 0.48 s
    EXPECT_TRUE(ref.Exists());
    RunFrames(1); // 0.500001 s
    EXPECT_FALSE(ref);

    GameObject& paused = Create("B");
    Ref<GameObject> pausedRef(&paused);
    // At 1/60 s a frame, 0.1 s is reached with the sixth running frame, as five give only 0.083 s.
    // The 60 frames at scale 0 count for nothing.
    mWorld.Destroy(paused, 0.1f);
    mTime.SetTimeScale(0.0f);
    RunFrames(60);
    EXPECT_TRUE(pausedRef.Exists()) << "game time stands still at time scale 0";
    mTime.SetTimeScale(1.0f);
    RunFrames(5);
    EXPECT_TRUE(pausedRef.Exists());
    RunFrames(1);
    EXPECT_FALSE(pausedRef);
}

TEST_F(WorldTest, FindWithTagAndByName) {
    GameObject& root = Create("Root");
    GameObject& camera = Create("Camera", &root);
    camera.SetTag("MainCamera");
    GameObject& hidden = Create("Hidden", &root, false);
    hidden.SetTag("Secret");
    GameObject& second = Create("Camera2");
    second.SetTag("MainCamera");

    EXPECT_EQ(mWorld.FindWithTag("MainCamera"), &camera);
    std::vector<GameObject*> tagged;
    mWorld.FindObjectsWithTag("MainCamera", tagged);
    EXPECT_EQ(tagged, (std::vector<GameObject*>{&camera, &second}));
    EXPECT_EQ(mWorld.FindWithTag("Secret"), nullptr) << "inactive objects are not found";
    EXPECT_EQ(mWorld.FindWithTag("Nope"), nullptr);

    struct Case {
        const char* query;
        GameObject* expected;
    };
    // A single name matches at any depth, while a path must begin at a root and go from parent to
    // child, so "Camera/Root" fails. Inactive objects are not found either way.
    const std::vector<Case> cases = {
        {"Camera", &camera}, {"Root/Camera", &camera}, {"Root", &root},       {"Root/Hidden", nullptr},
        {"Hidden", nullptr}, {"Root/Nope", nullptr},   {"Camera/Root", nullptr}, {"", nullptr},
    };
    for (const Case& c : cases) EXPECT_EQ(mWorld.Find(c.query), c.expected) << c.query;
}

// An interface some components implement, looked up like a component type.
struct IHitReceiver {
    virtual ~IHitReceiver() = default;
    virtual int Hit() = 0;
};
class Target : public Component, public IHitReceiver {
public:
    int Hit() override { return ++mHits; }

private:
    int mHits = 0;
};
class Marker : public Component {};

TEST_F(WorldTest, FindObjectsOfTypeSkipsInactiveUnlessAsked) {
    GameObject& a = Create("A");
    Marker& ma = Add<Marker>(a);
    GameObject& off = Create("Off", nullptr, false);
    Marker& moff = Add<Marker>(off);
    GameObject& b = Create("B", &a);
    Marker& mb = Add<Marker>(b);
    GameObject& underOff = Create("UnderOff", &off);
    Marker& munder = Add<Marker>(underOff);
    Target& target = Add<Target>(b);

    std::vector<Marker*> found;
    mWorld.FindObjectsOfType(found);
    EXPECT_EQ(found, (std::vector<Marker*>{&ma, &mb}));
    found.clear();
    mWorld.FindObjectsOfType(found, true);
    // The order follows the hierarchy, not creation: B was made after Off but comes before it as a
    // child of A. UnderOff is active itself and was left out above because its parent is not.
    EXPECT_EQ(found, (std::vector<Marker*>{&ma, &mb, &moff, &munder}));
    // As a second base, the interface lies at a different address from the Component part of
    // Target, so the lookup must return a properly converted pointer, not the component's address
    // reinterpreted.
    EXPECT_EQ(mWorld.FindObjectOfType<IHitReceiver>(), static_cast<IHitReceiver*>(&target));

    mWorld.Destroy(b);
    found.clear();
    mWorld.FindObjectsOfType(found);
    EXPECT_EQ(found, (std::vector<Marker*>{&ma})) << "an object being destroyed is no longer found";
}

} // namespace
} // namespace engine::test
