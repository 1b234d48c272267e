/*
 * Drives a headless world frame by frame and compares the log with the exact lines, order and
 * frame numbers expected from routines and from methods invoked by name. A routine's first step
 * runs inside StartRoutine and its later steps while frames run, so an expected number follows
 * from how many frames the test has run so far. Routines and test bodies write to one shared log,
 * and Take empties it, so a comparison covers only what came after the previous Take. The two
 * table tests over time scales build a world per case, which restarts the frame count.
 */
#include "SceneFixture.h"

#include "engine/log/LogCapture.h"
#include "engine/scene/AsyncOperation.h"
#include "engine/scene/Routine.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine::test {
namespace {

// Logs when the routine's frame is freed, to prove a stopped routine does not leak or linger.
struct FrameGuard {
    // The log must outlive the guard. The fixture declares mLog before mWorld, so the world is
    // destroyed first and a routine still suspended at teardown can write here.
    HookLog* Log;
    std::string Text;
    ~FrameGuard() { Log->Add(Text); }
};

class SchedulerTest : public SceneTest {
public:
    // The count is 0 until the first RunFrames, so a step taken before it reads "@0" and one taken
    // in the first frame reads "@1".
    std::string Frame() const { return std::to_string(mTime.frameCount()); }

    // "<name> <step>@<frame>" for steps 0..steps, one frame apart; "<name> freed" when its frame goes.
    Routine Counter(std::string name, int steps) {
        // The guard is a local of the coroutine, so it is destroyed when the body ends or when the
        // suspended frame is destroyed. The name is taken by value for the same reason: the frame
        // owns the text across waits, where a reference to a caller's temporary would dangle.
        FrameGuard guard{&mLog, name + " freed"};
        for (int step = 0; step <= steps; ++step) {
            if (step > 0) co_await NextFrame();
            Note(name + Numbered(" ", step) + "@" + Frame());
        }
    }
};

TEST_F(SchedulerTest, FirstStepRunsInsideStartRoutine) {
    Host& host = Add<Host>(Create("A"));
    const RoutineHandle handle = host.StartRoutine(Counter("r", 1));
    Note("returned");
    EXPECT_EQ(Take(), (Lines{"r 0@0", "returned"}));
    EXPECT_TRUE(mWorld.GetScheduler().IsRunning(handle));
    RunFrames(1);
    EXPECT_EQ(Take(), (Lines{"r 1@1", "r freed"}));
    EXPECT_FALSE(mWorld.GetScheduler().IsRunning(handle));

    const RoutineHandle instant = host.StartRoutine(Counter("i", 0));
    EXPECT_EQ(Take(), (Lines{"i 0@1", "i freed"})) << "a routine without a wait ends inside StartRoutine";
    // Valid tells that the start was accepted, not that the routine still runs. A start refused on
    // an inactive object gives a handle that is not valid.
    EXPECT_TRUE(instant.Valid());
    EXPECT_FALSE(mWorld.GetScheduler().IsRunning(instant));
}

// The wait starts between frames 1 and 2, and a routine resumed in frame n is reported as n - 1.
// For 0.1 s, five frames give 0.0833335 s and six give 0.1000002 s, so the answer is 6 and the
// routine resumes in frame 7. At half speed a frame adds half as much game time, which doubles
// this to 12.
TEST_F(SchedulerTest, EachWaitResumesAtItsFrame) {
    struct Case {
        const char* name;
        float timeScale;
        std::function<detail::WaitAwaiter()> wait;
        int framesUntilResumed; // counted from the frame before the start; -1: not within 120 frames
        bool inFixedStep;
    };
    // At time scale 0 game time stands still and no fixed step runs, so those two kinds of wait
    // outlast all 120 frames, while NextFrame and the realtime wait still end.
    const std::vector<Case> cases = {
        {"next frame", 1.0f, [] { return NextFrame(); }, 1, false},
        {"next frame, paused", 0.0f, [] { return NextFrame(); }, 1, false},
        {"0 s", 1.0f, [] { return WaitForSeconds(0.0); }, 1, false},
        {"0.005 s", 1.0f, [] { return WaitForSeconds(0.005); }, 1, false},
        {"0.1 s", 1.0f, [] { return WaitForSeconds(0.1); }, 6, false},
        {"1 s", 1.0f, [] { return WaitForSeconds(1.0); }, 60, false},
        {"0.1 s at half speed", 0.5f, [] { return WaitForSeconds(0.1); }, 12, false},
        {"0.1 s paused", 0.0f, [] { return WaitForSeconds(0.1); }, -1, false},
        {"0.1 s real", 1.0f, [] { return WaitForSecondsRealtime(0.1); }, 6, false},
        {"0.1 s real, paused", 0.0f, [] { return WaitForSecondsRealtime(0.1); }, 6, false},
        {"fixed step", 1.0f, [] { return WaitForFixedUpdate(); }, 1, true},
        {"fixed step, paused", 0.0f, [] { return WaitForFixedUpdate(); }, -1, false},
    };
    for (const Case& c : cases) {
        TypeRegistry types;
        Time time;
        World world(types, time);
        Host& host = *world.CreateObject("A").AddComponent<Host>();
        time.SetTimeScale(c.timeScale);
        world.Frame(kFrameSeconds);
        std::optional<int64_t> resumedAt;
        bool inFixedStep = false;
        // The routines are static functions rather than capturing lambdas: parameters are stored
        // in the coroutine frame, but a lambda's captures stay in the lambda object and dangle
        // once it is gone. Reference parameters remain references, so what they name must live
        // until the last step that uses it.
        struct Local {
            static Routine Wait(detail::WaitAwaiter wait, Time& time, std::optional<int64_t>& at, bool& fixed) {
                co_await wait;
                at = time.frameCount();
                // Read straight after resuming, so it tells which phase resumed the routine.
                fixed = time.inFixedTimeStep();
            }
        };
        host.StartRoutine(Local::Wait(c.wait(), time, resumedAt, inFixedStep));
        for (int i = 0; i < 120 && !resumedAt; ++i) world.Frame(kFrameSeconds);
        EXPECT_EQ(resumedAt ? static_cast<int>(*resumedAt - 1) : -1, c.framesUntilResumed) << c.name;
        EXPECT_EQ(inFixedStep, c.inFixedStep) << c.name;
    }
}

// The loop waits again while the first step's routines are being resumed. That new wait must hold
// until the second step: ending it at once would log "step" twice after one PhysicsStep, and
// leaving it to the next frame would lose the second "step".
TEST_F(SchedulerTest, FixedStepWaitResumesAfterEveryStep) {
    RecordPhases();
    mTime.SetTimeScale(2.0f); // two fixed steps per frame
    Host& host = Add<Host>(Create("A"));
    struct Local {
        static Routine EveryStep(SchedulerTest& t) {
            // The routine has no end of its own; it is still suspended when the fixture's world is
            // destroyed.
            for (;;) {
                co_await WaitForFixedUpdate();
                t.Note("step");
            }
        }
    };
    host.StartRoutine(Local::EveryStep(*this));
    RunFrames(1);
    EXPECT_EQ(Take(), (Lines{"BeforeStarts", "PhysicsStep", "step", "PhysicsStep", "step", "AfterLateUpdate", "Render",
                             "EndOfFrame"}));
}

TEST_F(SchedulerTest, ConditionsAreCheckedFromTheNextFrame) {
    Host& host = Add<Host>(Create("A"));
    bool flag = true;
    struct Local {
        static Routine Until(SchedulerTest& t, bool& flag) {
            // The condition holds the flag by reference, so a check sees the value the test has
            // set by then, not the one at the start.
            co_await WaitUntil([&flag] { return flag; });
            t.Note("until@" + t.Frame());
            co_await WaitWhile([&flag] { return flag; });
            t.Note("while@" + t.Frame());
        }
    };
    host.StartRoutine(Local::Until(*this, flag));
    EXPECT_TRUE(Take().empty()) << "even a condition that already holds waits for the next frame";
    RunFrames(1);
    EXPECT_EQ(Take(), (Lines{"until@1"}));
    // Frames 2 to 4 pass with the flag still true, so WaitWhile holds. The flag is cleared between
    // frames 4 and 5, and the check in frame 5 sees it.
    RunFrames(3);
    EXPECT_TRUE(Take().empty());
    flag = false;
    RunFrames(1);
    EXPECT_EQ(Take(), (Lines{"while@5"}));
}

TEST_F(SchedulerTest, NoWaitStartedInAnUpdateEndsInThatFrame) {
    // The routine phase follows the update phase in the same frame; a wait begun in an update
    // that is already satisfied must still hold the routine until the next frame.
    auto done = std::make_shared<AsyncOperation>();
    done->Finish();
    struct Case {
        const char* name;
        std::function<Routine(SchedulerTest&)> make;
    };
    struct Local {
        static Routine Awaiting(SchedulerTest& t, detail::WaitAwaiter wait) {
            co_await wait;
            t.Note("resumed@" + t.Frame());
        }
        static Routine AwaitingOperation(SchedulerTest& t, AsyncOperationPtr op) {
            co_await op;
            t.Note("resumed@" + t.Frame());
        }
    };
    const std::vector<Case> cases = {
        {"next frame", [](SchedulerTest& t) { return Local::Awaiting(t, NextFrame()); }},
        {"0 s", [](SchedulerTest& t) { return Local::Awaiting(t, WaitForSeconds(0.0)); }},
        {"0.005 s", [](SchedulerTest& t) { return Local::Awaiting(t, WaitForSeconds(0.005)); }},
        {"0 s real", [](SchedulerTest& t) { return Local::Awaiting(t, WaitForSecondsRealtime(0.0)); }},
        {"until true", [](SchedulerTest& t) { return Local::Awaiting(t, WaitUntil([] { return true; })); }},
        {"while false", [](SchedulerTest& t) { return Local::Awaiting(t, WaitWhile([] { return false; })); }},
        {"finished operation", [done](SchedulerTest& t) { return Local::AwaitingOperation(t, done); }},
    };
    GameObject& object = Create("A");
    Recorder& recorder = Add(object);
    // Without this, the recorder's own Update lines would stand among the started and resumed
    // lines compared below.
    mLog.RecordFrameHooks = false;
    RunFrames(1);
    for (const Case& c : cases) {
        Take();
        bool started = false;
        // Update runs in both frames of a case, so the started flag limits it to one routine. The
        // callback refers to locals of this iteration; the next iteration replaces it before more
        // frames run, and no frame runs after the loop.
        recorder.DuringUpdate = [&] {
            if (started) return;
            started = true;
            Note("started@" + Frame());
            recorder.StartRoutine(c.make(*this));
        };
        RunFrames(2);
        const std::string frame = std::to_string(mTime.frameCount() - 1);
        const std::string next = std::to_string(mTime.frameCount());
        EXPECT_EQ(Take(), (Lines{"started@" + frame, "resumed@" + next})) << c.name;
    }
}

TEST_F(SchedulerTest, WaitingForAnotherRoutineByHandle) {
    Host& host = Add<Host>(Create("A"));
    const RoutineHandle worker = host.StartRoutine(Counter("w", 3));
    struct Local {
        static Routine Await(SchedulerTest& t, RoutineHandle target) {
            co_await target;
            t.Note("waiter@" + t.Frame());
        }
    };
    host.StartRoutine(Local::Await(*this, worker));
    RunFrames(3);
    // The waiter resumes in the frame in which the worker ends, and after the worker's frame has
    // been freed, so it can rely on the worker's locals being gone.
    EXPECT_EQ(Take(), (Lines{"w 0@0", "w 1@1", "w 2@2", "w 3@3", "w freed", "waiter@3"}));

    host.StartRoutine(Local::Await(*this, worker));
    EXPECT_EQ(Take(), (Lines{"waiter@3"})) << "a routine that has ended is not waited for";
    host.StartRoutine(Local::Await(*this, RoutineHandle{}));
    EXPECT_EQ(Take(), (Lines{"waiter@3"}));

    const RoutineHandle stopped = host.StartRoutine(Counter("s", 10));
    host.StartRoutine(Local::Await(*this, stopped));
    RunFrames(1);
    // Stopping between frames frees the target at once but does not run the waiter from inside
    // StopRoutine; it goes on in the next frame, hence "waiter@5" and not "waiter@4".
    host.StopRoutine(stopped);
    RunFrames(1);
    EXPECT_EQ(Take(), (Lines{"s 0@3", "s 1@4", "s freed", "waiter@5"})) << "a stopped routine counts as ended";
}

TEST_F(SchedulerTest, NestedRoutineResumesItsParentWhenItEnds) {
    Host& host = Add<Host>(Create("A"));
    struct Local {
        static Routine Parent(SchedulerTest& t, int childSteps) {
            t.Note("parent before");
            // Awaiting a Routine starts it at once as a child, and the parent goes on in the same
            // frame in which the child ends. With two child steps that is frame 2, and the
            // parent's own NextFrame then leads to frame 3.
            co_await t.Counter("child", childSteps);
            t.Note("parent after@" + t.Frame());
            co_await NextFrame();
            t.Note("parent end@" + t.Frame());
        }
    };
    host.StartRoutine(Local::Parent(*this, 2));
    EXPECT_EQ(Take(), (Lines{"parent before", "child 0@0"}));
    RunFrames(3);
    EXPECT_EQ(Take(), (Lines{"child 1@1", "child 2@2", "child freed", "parent after@2", "parent end@3"}));

    host.StartRoutine(Local::Parent(*this, 0));
    EXPECT_EQ(Take(), (Lines{"parent before", "child 0@3", "child freed", "parent after@3"}))
        << "a child that ends at once lets its parent go on at once";
    RunFrames(1);
    // Drops "parent end@4" from the run above.
    Take();

    // The child belongs to the same component: deactivating the object ends both.
    GameObject& object = host.GetGameObject();
    host.StartRoutine(Local::Parent(*this, 5));
    RunFrames(1);
    object.SetActive(false);
    RunFrames(3);
    EXPECT_EQ(Take(), (Lines{"parent before", "child 0@4", "child 1@5", "child freed"}));
    // The parent has no guard and so leaves no line when it is freed; the count is what shows that
    // it ended along with its child.
    EXPECT_EQ(mWorld.GetScheduler().RunningCount(), 0);
}

TEST_F(SchedulerTest, AwaitingAnAsyncOperation) {
    GameObject& object = Create("A");
    Recorder& recorder = Add<Recorder>(object);
    mLog.RecordFrameHooks = false;
    RunFrames(1);
    Take();
    auto operation = std::make_shared<AsyncOperation>();
    struct Local {
        static Routine Await(SchedulerTest& t, AsyncOperationPtr op) {
            co_await op;
            t.Note("loaded@" + t.Frame());
        }
    };
    recorder.StartRoutine(Local::Await(*this, operation));
    RunFrames(3);
    EXPECT_TRUE(Take().empty());
    // Finished during an update: the routine phase of that same frame sees it.
    recorder.DuringUpdate = [&] {
        // The routine has been waiting since frame 1, so finishing the operation in frame 5's
        // update resumes it in frame 5. This differs from a wait that only begins in an update,
        // which holds until the next frame even if the operation is already finished.
        if (mTime.frameCount() == 5) operation->Finish();
    };
    RunFrames(2);
    EXPECT_EQ(Take(), (Lines{"loaded@5"}));
    EXPECT_FLOAT_EQ(operation->Progress(), 1.0f);
}

TEST_F(SchedulerTest, StopRoutineAndStopAllRoutines) {
    Host& first = Add<Host>(Create("A"));
    Host& second = Add<Host>(Create("B"));
    const RoutineHandle a = first.StartRoutine(Counter("a", 10));
    first.StartRoutine(Counter("b", 10));
    second.StartRoutine(Counter("c", 10));
    RunFrames(1);
    Take();

    first.StopRoutine(a);
    EXPECT_EQ(Take(), (Lines{"a freed"}));
    EXPECT_FALSE(mWorld.GetScheduler().IsRunning(a));
    first.StopRoutine(a); // harmless twice
    RunFrames(1);
    EXPECT_EQ(Take(), (Lines{"b 2@2", "c 2@2"}));
    first.StopAllRoutines();
    EXPECT_EQ(Take(), (Lines{"b freed"}));
    RunFrames(1);
    EXPECT_EQ(Take(), (Lines{"c 3@3"})) << "another component's routines go on";
}

TEST_F(SchedulerTest, DeactivationAndDestructionEndRoutines) {
    GameObject& parent = Create("P");
    GameObject& child = Create("C", &parent);
    Host& host = Add<Host>(child);
    host.StartRoutine(Counter("r", 10));
    RunFrames(1);
    parent.SetActive(false); // deactivating a parent reaches the child's routines
    EXPECT_EQ(Take(), (Lines{"r 0@0", "r 1@1", "r freed"}));
    parent.SetActive(true);
    RunFrames(2);
    EXPECT_TRUE(Take().empty()) << "reactivation does not bring routines back";

    host.StartRoutine(Counter("d", 10));
    // Destroy takes effect at the end of the next frame run, not here, so the routine still gets
    // its step in frame 4 before it is freed.
    mWorld.Destroy(child);
    RunFrames(1);
    EXPECT_EQ(Take(), (Lines{"d 0@3", "d 1@4", "d freed"})) << "a destroyed object's routine ends with the frame";
    RunFrames(2);
    EXPECT_TRUE(Take().empty());

    LogCapture capture;
    GameObject& off = Create("Off", nullptr, false);
    Host& offHost = Add<Host>(off);
    const RoutineHandle refused = offHost.StartRoutine(Counter("never", 1));
    EXPECT_FALSE(refused.Valid());
    // "never freed" is missing too: the refused coroutine's body was never entered, so its guard
    // was never constructed.
    EXPECT_TRUE(Take().empty()) << "an inactive object runs no routine, not even its first step";
    EXPECT_TRUE(capture.ContainsPart("'Off' is inactive"));
}

TEST_F(SchedulerTest, RoutineThatDeactivatesItsObjectOrStopsItself) {
    GameObject& object = Create("A");
    Host& host = Add<Host>(object);
    struct Local {
        static Routine Deactivate(SchedulerTest& t, GameObject& object) {
            FrameGuard guard{&t.mLog, "deactivator freed"};
            co_await NextFrame();
            // A coroutine may be destroyed only while it is suspended, so a routine that ends
            // itself runs on to its next wait and is freed there. The log shows this order: the
            // note after the call comes first, then the guard's line, and the code behind the wait
            // is not reached.
            object.SetActive(false);
            t.Note("after SetActive");
            co_await NextFrame();
            t.Note("never");
        }
        static Routine StopSelf(SchedulerTest& t, Host& host, RoutineHandle& self) {
            FrameGuard guard{&t.mLog, "stopper freed"};
            co_await NextFrame();
            host.StopRoutine(self);
            t.Note("after StopRoutine");
            // The routine counts as ended from the moment of the call, although its code is still
            // executing.
            EXPECT_FALSE(t.mWorld.GetScheduler().IsRunning(self));
            co_await NextFrame();
            t.Note("never");
        }
    };
    host.StartRoutine(Local::Deactivate(*this, object));
    RunFrames(3);
    EXPECT_EQ(Take(), (Lines{"after SetActive", "deactivator freed"}));

    object.SetActive(true);
    RoutineHandle self;
    // The first step runs before StartRoutine returns, when self is still empty. The routine
    // therefore takes it by reference and reads it only after its NextFrame, by which time the
    // assignment is done; a copy would stay empty.
    self = host.StartRoutine(Local::StopSelf(*this, host, self));
    RunFrames(3);
    EXPECT_EQ(Take(), (Lines{"after StopRoutine", "stopper freed"}));
    EXPECT_EQ(mWorld.GetScheduler().RunningCount(), 0);
}

TEST_F(SchedulerTest, RoutineThatStartsAnotherRoutine) {
    Host& host = Add<Host>(Create("A"));
    struct Local {
        static Routine Starter(SchedulerTest& t, Host& host) {
            co_await NextFrame();
            for (int i = 0; i < 300; ++i) host.StartRoutine(t.Counter(Numbered("n", i), 1)); // grows the table
            t.Note("started");
            co_await NextFrame();
            t.Note("starter end");
        }
    };
    host.StartRoutine(Local::Starter(*this, host));
    RunFrames(1);
    Lines lines = Take();
    // 300 first steps plus "started". In the next frame each of the 300 routines writes its step 1
    // and its freed line, which with "starter end" makes 601.
    ASSERT_EQ(lines.size(), 301u);
    EXPECT_EQ(lines.front(), "n0 0@1") << "the new routine's first step runs at once";
    EXPECT_EQ(lines.back(), "started");
    RunFrames(1);
    lines = Take();
    EXPECT_EQ(lines.front(), "starter end");
    EXPECT_EQ(lines[1], "n0 1@2") << "routines started in a frame's routine phase resume in the next";
    EXPECT_EQ(lines.size(), 601u);
}

TEST_F(SchedulerTest, WorldTeardownEndsRoutinesWhileTheirComponentsStillExist) {
    // A routine's locals are destroyed when the world goes; one that restores its component on the
    // way out must find the component alive (ASan checks it).
    struct Restorer : Component {
        bool Busy = false;
    };
    struct BusyFlag {
        Restorer& Owner;
        ~BusyFlag() { Owner.Busy = false; }
    };
    struct Local {
        static Routine Work(Restorer& owner) {
            owner.Busy = true;
            BusyFlag flag{owner};
            // Far longer than the single frame run below, so the routine is still suspended, with
            // its BusyFlag alive, when the world is destroyed.
            co_await WaitForSeconds(10.0);
        }
    };
    TypeRegistry types;
    Time time;
    auto world = std::make_unique<World>(types, time);
    Restorer& restorer = *world->CreateObject("A").AddComponent<Restorer>();
    restorer.StartRoutine(Local::Work(restorer));
    world->Frame(kFrameSeconds);
    EXPECT_TRUE(restorer.Busy);
    // Runs ~BusyFlag, which writes to the component; the memory access itself is the check.
    // Afterwards restorer refers to a destroyed object and must not be read.
    world.reset();
}

// Callable by name: counts and records each call with the frame it came in.
class Caller : public Component {
public:
    static constexpr const char* kTypeName = "Caller";
    // Invoke, IsInvoking and CancelInvoke work with these strings, not with the C++ names, so a
    // renamed method keeps answering to its old string until that is changed here.
    static void DeclareMethods(MethodSet<Caller>& methods) {
        methods.Add("Ping", &Caller::Ping).Add("Pong", &Caller::Pong);
    }
    void Ping() { Record("Ping"); }
    void Pong() { Record("Pong"); }

private:
    void Record(const char* what) {
        // The log is used without a null check, so a world that runs a Caller must have a HookLog
        // installed as a service.
        GetWorld().Service<HookLog>()->Add(std::string(what) + "@" + std::to_string(GetTime().frameCount()));
    }
};

// A derived type registered with its base finds the base's methods.
class LoudCaller : public Caller {};

TEST_F(SchedulerTest, InvokeAfterAGameTimeDelay) {
    struct Case {
        float timeScale;
        float delay;
        Lines expected; // within 30 frames after the call
    };
    // The call comes after frame 1. A delay of 0.22 s lies between 13 frames (0.2166671 s) and 14
    // (0.2333338 s), so it fires in frame 1 + 14 = 15. At double speed three frames make up 0.1 s,
    // giving frame 4. At scale 0 the delay never runs out.
    const std::vector<Case> cases = {
        {1.0f, 0.0f, {"Ping@2"}},
        {1.0f, 0.1f, {"Ping@7"}},
        {1.0f, 0.22f, {"Ping@15"}},
        {2.0f, 0.1f, {"Ping@4"}},
        {0.0f, 0.1f, {}},
    };
    for (const Case& c : cases) {
        TypeRegistry types;
        Time time;
        World world(types, time);
        HookLog log;
        world.SetService<HookLog>(&log);
        time.SetTimeScale(c.timeScale);
        Caller& caller = *world.CreateObject("A").AddComponent<Caller>();
        world.Frame(kFrameSeconds);
        caller.Invoke("Ping", c.delay);
        EXPECT_TRUE(caller.IsInvoking("Ping"));
        for (int i = 0; i < 30; ++i) world.Frame(kFrameSeconds);
        EXPECT_EQ(log.Lines, c.expected) << c.timeScale << " " << c.delay;
        // A single call is no longer pending once it has fired; the paused one still is after 30
        // frames.
        EXPECT_EQ(caller.IsInvoking("Ping"), c.expected.empty());
    }
}

TEST_F(SchedulerTest, InvokeRepeatingAndCancelByName) {
    Caller& caller = Add<Caller>(Create("A"));
    caller.InvokeRepeating("Ping", 0.05f, 0.1f);
    caller.Invoke("Pong", 0.2f);
    EXPECT_TRUE(caller.IsInvoking());
    RunFrames(20);
    // Ping is due at 0.05, 0.15 and 0.25 s, which frames 3, 9 and 15 are the first to reach; its
    // next time, 0.35 s, lies beyond frame 20. Pong is due at 0.2 s, in frame 12.
    EXPECT_EQ(Take(), (Lines{"Ping@3", "Ping@9", "Pong@12", "Ping@15"}));
    EXPECT_TRUE(caller.IsInvoking("Ping"));
    EXPECT_FALSE(caller.IsInvoking("Pong"));

    caller.Invoke("Pong", 0.1f);
    caller.CancelInvoke("Ping");
    EXPECT_FALSE(caller.IsInvoking("Ping"));
    EXPECT_TRUE(caller.IsInvoking("Pong")) << "cancelling one name keeps the others";
    RunFrames(20);
    EXPECT_EQ(Take(), (Lines{"Pong@26"}));

    caller.InvokeRepeating("Ping", 0.0f, 0.1f);
    caller.Invoke("Pong", 0.1f);
    // Without a name it cancels both the repeating and the single call.
    caller.CancelInvoke();
    EXPECT_FALSE(caller.IsInvoking());
    RunFrames(20);
    EXPECT_TRUE(Take().empty());
}

TEST_F(SchedulerTest, InvokeOfAnUnknownNameLogsAndDoesNothing) {
    Caller& caller = Add<Caller>(Create("A"));
    Host& host = Add<Host>(caller.GetGameObject());
    LogCapture capture;
    caller.Invoke("Nope", 0.0f);
    host.InvokeRepeating("Ping", 0.0f, 1.0f); // Ping is Caller's, not Host's
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "Trying to invoke method Caller.Nope which does not exist"));
    // Host declares no type name, so only the part of the message from the dot on is matched.
    EXPECT_TRUE(capture.ContainsPart(".Ping which does not exist"));
    EXPECT_FALSE(caller.IsInvoking());
    EXPECT_FALSE(host.IsInvoking());
    EXPECT_FALSE(caller.CallMethod("Nope"));
    RunFrames(2);
    EXPECT_TRUE(Take().empty());
}

TEST_F(SchedulerTest, InvokeReachesMethodsOfTheRegisteredBase) {
    // The second type argument names the base and links the two types for the lookup by name.
    mTypes.Register<LoudCaller, Caller>("LoudCaller");
    LoudCaller& caller = Add<LoudCaller>(Create("A"));
    caller.Invoke("Pong", 0.0f);
    RunFrames(1);
    EXPECT_EQ(Take(), (Lines{"Pong@1"}));
}

TEST_F(SchedulerTest, DelayedCallsEndWithTheirComponent) {
    GameObject& object = Create("A");
    Caller& caller = Add<Caller>(object);
    caller.InvokeRepeating("Ping", 0.0f, 0.0166667f);
    RunFrames(2);
    EXPECT_EQ(Take(), (Lines{"Ping@1", "Ping@2"}));
    mWorld.Destroy(object);
    // Destruction waits for the end of the frame, so the repeating call fires once more in frame 3
    // and then no longer.
    RunFrames(3);
    EXPECT_EQ(Take(), (Lines{"Ping@3"})) << "it still answers in the frame it was destroyed in";
}

} // namespace
} // namespace engine::test
