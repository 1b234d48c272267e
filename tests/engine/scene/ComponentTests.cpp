/*
 * Checks when the scene calls a component's hooks, and in which order. The tests build objects
 * with recording components, change their state or run frames, then compare the lines the hooks
 * left in a shared log. Take hands over those lines and empties the log, so an expectation covers
 * just what happened since the previous Take. Awake and OnEnable run inside the call that
 * activates an object, whereas Start waits for the next frame.
 */
#include "SceneFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

namespace engine::test {
namespace {

class ComponentLifeCycleTest : public SceneTest {};

TEST_F(ComponentLifeCycleTest, AwakeAndOnEnableRunAtOnceOnAnActiveObject) {
    GameObject& object = Create("A");
    Add(object);
    EXPECT_EQ(Take(), (Lines{"A.Awake", "A.OnEnable"}));
}

TEST_F(ComponentLifeCycleTest, AnInactiveObjectAwakesAtItsFirstActivation) {
    GameObject& object = Create("A", nullptr, false);
    Add(object);
    EXPECT_TRUE(Take().empty());
    RunFrames(2);
    EXPECT_TRUE(Take().empty()) << "an inactive object gets no hooks at all";

    object.SetActive(true);
    EXPECT_EQ(Take(), (Lines{"A.Awake", "A.OnEnable"}));
    object.SetActive(false);
    EXPECT_EQ(Take(), (Lines{"A.OnDisable"}));
    object.SetActive(true);
    EXPECT_EQ(Take(), (Lines{"A.OnEnable"})) << "Awake runs once, OnEnable on every activation";
    object.SetActive(true);
    EXPECT_TRUE(Take().empty()) << "setting the same state again changes nothing";
}

TEST_F(ComponentLifeCycleTest, AwakeAndOnEnableInterleavePerComponentInComponentOrder) {
    // Both paths that bring components to life: activating an inactive object, and a loader
    // finishing a tree it built.
    GameObject& inactive = Create("A", nullptr, false);
    Add<Recorder>(inactive);
    Add<SecondRecorder>(inactive);
    inactive.SetActive(true);
    // A component gets both of its hooks before the next one gets its first, so A's OnEnable
    // cannot count on the second component being awake.
    EXPECT_EQ(Take(), (Lines{"A.Awake", "A.OnEnable", "A#2.Awake", "A#2.OnEnable"}));

    GameObject& built = mWorld.CreateObjectUnderConstruction("B", nullptr, mWorld.ActiveScene());
    Add<Recorder>(built);
    Add<SecondRecorder>(built);
    GameObject& child = mWorld.CreateObjectUnderConstruction("C", &built.GetTransform(), 0);
    Add<Recorder>(child);
    EXPECT_TRUE(Take().empty()) << "nothing runs while the tree is being built";
    // One call on the root brings the whole tree to life, parent first. The child needs no call of
    // its own.
    mWorld.FinishConstruction(built);
    EXPECT_EQ(Take(), (Lines{"B.Awake", "B.OnEnable", "B#2.Awake", "B#2.OnEnable", "C.Awake", "C.OnEnable"}));
}

TEST_F(ComponentLifeCycleTest, ParentActivationReachesActiveChildrenOnly) {
    GameObject& parent = Create("P", nullptr, false);
    Add(parent);
    // The child is active by its own flag but sits under an inactive parent, so its hooks wait for
    // the parent. ActiveSelf reports the flag, ActiveInHierarchy the combined state.
    GameObject& child = Create("C", &parent);
    Add(child);
    GameObject& off = Create("Off", &parent, false);
    Add(off);
    EXPECT_FALSE(child.ActiveInHierarchy());
    EXPECT_TRUE(child.ActiveSelf());

    parent.SetActive(true);
    EXPECT_EQ(Take(), (Lines{"P.Awake", "P.OnEnable", "C.Awake", "C.OnEnable"}));
    // Off was never activated, so it gets no OnDisable either.
    parent.SetActive(false);
    EXPECT_EQ(Take(), (Lines{"P.OnDisable", "C.OnDisable"}));
    EXPECT_TRUE(child.ActiveSelf());
    EXPECT_FALSE(child.ActiveInHierarchy());
}

TEST_F(ComponentLifeCycleTest, DisabledComponentAwakesButIsNotEnabled) {
    GameObject& object = Create("A", nullptr, false);
    Recorder& recorder = Add(object);
    // Awake depends on the object being active, OnEnable on the component's own flag as well.
    // Disabling before the first activation separates the two.
    recorder.SetEnabled(false);
    object.SetActive(true);
    EXPECT_EQ(Take(), (Lines{"A.Awake"}));
    EXPECT_FALSE(recorder.IsActiveAndEnabled());
    RunFrames(1);
    EXPECT_TRUE(Take().empty()) << "a disabled component neither starts nor updates";

    recorder.SetEnabled(true);
    EXPECT_TRUE(recorder.IsActiveAndEnabled());
    RunFrames(1);
    // The log was not taken after SetEnabled, so this list holds OnEnable from that call followed
    // by the hooks of the frame. Awake is absent because it already ran.
    EXPECT_EQ(Take(), (Lines{"A.OnEnable", "A.Start", "A.FixedUpdate", "A.Update", "A.LateUpdate"}));
    recorder.SetEnabled(false);
    EXPECT_EQ(Take(), (Lines{"A.OnDisable"}));
}

TEST_F(ComponentLifeCycleTest, StartRunsAtTheBeginningOfTheNextFrameBeforeFixedUpdateAndUpdate) {
    // Adds the world's own phases to the log, which pins the physics step between FixedUpdate and
    // Update. The second frame repeats the first without Start.
    RecordPhases();
    GameObject& object = Create("A");
    Add(object);
    Take();
    RunFrames(2);
    EXPECT_EQ(Take(), (Lines{"BeforeStarts", "A.Start", "A.FixedUpdate", "PhysicsStep", "A.Update", "A.LateUpdate",
                             "AfterLateUpdate", "Render", "EndOfFrame",
                             "BeforeStarts", "A.FixedUpdate", "PhysicsStep", "A.Update", "A.LateUpdate",
                             "AfterLateUpdate", "Render", "EndOfFrame"}));
}

TEST_F(ComponentLifeCycleTest, StartsOfOneFrameRunInCreationOrder) {
    // Keeps FixedUpdate, Update and LateUpdate out of the log, while Start and the enable and
    // destroy hooks are still recorded.
    mLog.RecordFrameHooks = false;
    // A tree built depth first, the way loaders build: creation order is depth-first pre-order.
    GameObject& root = mWorld.CreateObjectUnderConstruction("Root", nullptr, mWorld.ActiveScene());
    Add(root);
    GameObject& a = mWorld.CreateObjectUnderConstruction("A", &root.GetTransform(), 0);
    Add(a);
    GameObject& a1 = mWorld.CreateObjectUnderConstruction("A1", &a.GetTransform(), 0);
    Add(a1);
    GameObject& b = mWorld.CreateObjectUnderConstruction("B", &root.GetTransform(), 0);
    Add(b);
    mWorld.FinishConstruction(root);

    // Enabled in the reverse of their creation order: Start still follows creation.
    GameObject& late = Create("Late", nullptr, false);
    Add(late);
    GameObject& early = Create("Early", nullptr, false);
    Add(early);
    early.SetActive(true);
    late.SetActive(true);
    // Drops the Awake and OnEnable lines, leaving the log to the Start calls of the coming frame.
    Take();

    RunFrames(1);
    EXPECT_EQ(Take(), (Lines{"Root.Start", "A.Start", "A1.Start", "B.Start", "Late.Start", "Early.Start"}));
}

TEST_F(ComponentLifeCycleTest, ObjectActivatedDuringUpdateStartsInTheNextFrame) {
    GameObject& target = Create("T", nullptr, false);
    Add(target);
    GameObject& trigger = Create("Trigger");
    Recorder& activator = Add(trigger);
    mLog.RecordFrameHooks = false;
    // Gets the trigger's own Start out of the way, so that the next frame shows only the effect of
    // the activation.
    RunFrames(1);
    Take();

    mLog.RecordFrameHooks = true;
    // Activating an active object logs nothing, so it does no harm if this runs again in the
    // following frame. The captured target must outlive the frames run below.
    activator.DuringUpdate = [&] { target.SetActive(true); };
    RunFrames(1);
    EXPECT_EQ(Take(), (Lines{"Trigger.FixedUpdate", "Trigger.Update", "T.Awake", "T.OnEnable", "Trigger.LateUpdate"}))
        << "no Start, Update or LateUpdate for T in the frame that activated it";
    RunFrames(1);
    // T was created before Trigger but enabled after it, and its frame hooks come second: here
    // their order follows enabling, unlike that of Start.
    EXPECT_EQ(Take(), (Lines{"T.Start", "Trigger.FixedUpdate", "T.FixedUpdate", "Trigger.Update", "T.Update",
                             "Trigger.LateUpdate", "T.LateUpdate"}));
}

TEST_F(ComponentLifeCycleTest, StartRunsOnceAndOnlyWhileActiveAndEnabled) {
    mLog.RecordFrameHooks = false;
    // Each case changes the object between its creation and its first frame. An empty firstFrame
    // means that Start is still owed.
    struct Case {
        const char* name;
        std::function<void(GameObject&, Recorder&)> beforeFirstFrame;
        Lines firstFrame;
    };
    const std::vector<Case> cases = {
        {"untouched", [](GameObject&, Recorder&) {}, {"X.Start"}},
        {"deactivated", [](GameObject& o, Recorder&) { o.SetActive(false); }, {}},
        {"disabled", [](GameObject&, Recorder& r) { r.SetEnabled(false); }, {}},
        {"off and on again", [](GameObject& o, Recorder&) { o.SetActive(false); o.SetActive(true); },
         {"X.Start"}},
        {"destroyed", [this](GameObject& o, Recorder&) { mWorld.Destroy(o); }, {"X.OnDisable", "X.OnDestroy"}},
    };
    for (const Case& c : cases) {
        GameObject& object = Create("X");
        Recorder& recorder = Add(object);
        // Tells after the frame whether the object survived. In the destroyed case it is empty,
        // and touching object or recorder would reach freed memory.
        const Ref<GameObject> ref(&object);
        c.beforeFirstFrame(object, recorder);
        // Discards whatever the change itself logged. In the destroyed case OnDisable and
        // OnDestroy still show up afterwards, so they run during the frame and not inside Destroy.
        Take();
        RunFrames(1);
        EXPECT_EQ(Take(), c.firstFrame) << c.name;
        if (ref) {
            // Both switches are turned on, since either may be what held Start back. The off and
            // on that follows causes another OnEnable, which must not bring a second Start.
            object.SetActive(true);
            recorder.SetEnabled(true);
            object.SetActive(false);
            object.SetActive(true);
            Take();
            RunFrames(2);
            const Lines later = Take();
            const int starts = static_cast<int>(std::count(later.begin(), later.end(), "X.Start"));
            // Over these two frames a case that already started must add 0 starts, and one that
            // was held back must add 1.
            EXPECT_EQ(starts, c.firstFrame.empty() ? 1 : 0) << c.name << ": Start runs exactly once";
            // The object is removed and its last lines are taken, so the next case can use the
            // name X again with an empty log.
            mWorld.Destroy(object);
            RunFrames(1);
            Take();
        }
    }
}

TEST_F(ComponentLifeCycleTest, ComponentAddedToARunningObjectStartsNextFrame) {
    GameObject& object = Create("A");
    Add<Recorder>(object);
    RunFrames(1);
    Take();
    Add<SecondRecorder>(object);
    EXPECT_EQ(Take(), (Lines{"A#2.Awake", "A#2.OnEnable"}));
    RunFrames(1);
    // The new component's Start comes before the FixedUpdate of the older one, since the frame's
    // starts finish before its other hooks begin.
    EXPECT_EQ(Take(), (Lines{"A#2.Start", "A.FixedUpdate", "A#2.FixedUpdate", "A.Update", "A#2.Update",
                             "A.LateUpdate", "A#2.LateUpdate"}));
}

} // namespace
} // namespace engine::test
