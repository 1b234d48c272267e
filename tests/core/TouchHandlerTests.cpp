// The run's touch controls: drags and swipes from finger sequences at several screen densities, the
// first-finger rule, and the same sequences played by the headless game from an input script, which
// must reach TouchHandler exactly as the bare-world table says.
#include "core/TouchHandler.h"

#include "HeadlessGame.h"
#include "core/CoreComponents.h"
#include "engine/app/Engine.h"
#include "engine/app/InputScript.h"
#include "engine/input/Input.h"
#include "engine/log/LogCapture.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

// A sixtieth of a second, rounded up. Input and world both advance by it, so finger times and
// frame times stay in step.
constexpr double kFrame = 0.0166667;

// Counts the finger events the way the head-up display would receive them.
class FingerEventCounter : public engine::Component {
public:
    int pressed = 0;
    int lifted = 0;
    void Awake() override {
        // Without a handler the counts just stay at zero. The handler therefore has to wake before
        // this component, which is why the worlds here and the JSON scene create it first.
        if (TouchHandler::instance == nullptr) return;
        TouchHandler::instance->OnFingerPressed.Add(this, &FingerEventCounter::Pressed);
        TouchHandler::instance->OnFingerLifted.Add(this, &FingerEventCounter::Lifted);
    }
    void OnDestroy() override {
        // During teardown the handler may already be destroyed and instance cleared; then there is
        // nothing left to unsubscribe from.
        if (TouchHandler::instance == nullptr) return;
        TouchHandler::instance->OnFingerPressed.Remove(this, &FingerEventCounter::Pressed);
        TouchHandler::instance->OnFingerLifted.Remove(this, &FingerEventCounter::Lifted);
    }

private:
    void Pressed() { ++pressed; }
    void Lifted() { ++lifted; }
};

// What the runner sees after one frame. The gestures are read and cleared as the runner does.
struct Sample {
    float DeltaX = 0.0f;
    float DeltaY = 0.0f;
    bool Up = false;
    bool Down = false;
    // These are counts, not flags, so that two presses or lifts within one frame would show up.
    int Pressed = 0;
    int Lifted = 0;
    // Compares the floats exactly, without a tolerance; the headless test relies on this to demand
    // identical traces.
    bool operator==(const Sample&) const = default;
};
using Trace = std::vector<Sample>;

// Lets GoogleTest print a readable trace when two of them differ. It shows that a press or lift
// happened, not how many.
std::ostream& operator<<(std::ostream& out, const Sample& s) {
    return out << "{" << s.DeltaX << ", " << s.DeltaY << (s.Up ? ", up" : "") << (s.Down ? ", down" : "")
               << (s.Pressed ? ", pressed" : "") << (s.Lifted ? ", lifted" : "") << "}";
}

Sample Consume(TouchHandler& touch, FingerEventCounter& counter) {
    // The values are assigned by position, so their order must match the fields of Sample.
    Sample sample{touch.deltaX, touch.deltaY, touch.swipingUp, touch.swipingDown, counter.pressed, counter.lifted};
    // Clearing the flags and counts makes each sample stand for its own frame; a flag left set
    // could be listed again in later frames. The deltas are read but not cleared.
    touch.swipingUp = false;
    touch.swipingDown = false;
    counter.pressed = 0;
    counter.lifted = 0;
    return sample;
}

// The deltas expected at one frame, already scaled by dpi and sensitivity.
struct Steer {
    int Frame;
    float DeltaX;
    float DeltaY;
};

struct GestureCase {
    const char* Name;
    float Dpi;
    // Input script: "<frame> down|move|up <finger> <x> <y>", pixels from the bottom left.
    const char* Script;
    // Frame numbers match those in the script and count from 0. The four lists are complete: a
    // frame missing from a list must show no such event.
    std::vector<int> UpFrames;
    std::vector<int> DownFrames;
    std::vector<int> PressedFrames;
    std::vector<int> LiftedFrames;
    // Only the frames listed here are checked; steering in other frames is left open.
    std::vector<Steer> Steering;
};

// 1.17 is the sensitivity divisor: 46.8 px is 40 scaled units on a 326-dpi screen, 23.4 px is 20.
const std::vector<GestureCase> kCases = {
    {"a 10 px step up steers 10 x 0.5 / 1.17 on a 326-dpi screen", 326.0f,
     "1 down 0 500 500\n2 move 0 500 510\n3 move 0 495 510\n4 up 0 495 510\n",
     {}, {}, {1}, {4},
     {{1, 0, 0}, {2, 0, 4.2735043f}, {3, -2.1367521f, 0}, {4, 0, 0}}},
    {"the same steps steer twice as far on a 163-dpi screen", 163.0f,
     "1 down 0 500 500\n2 move 0 500 510\n3 move 0 495 510\n4 up 0 495 510\n",
     {}, {}, {1}, {4},
     {{2, 0, 8.5470085f}, {3, -4.2735043f, 0}}},
    {"a screen that reports no dpi steers at the reference scale", 0.0f,
     "1 down 0 500 500\n2 move 0 500 510\n3 up 0 500 510\n",
     {}, {}, {1}, {3},
     {{2, 0, 4.2735043f}}},
    {"a screen that reports 1 dpi steers at the reference scale", 1.0f,
     "1 down 0 500 500\n2 move 0 500 510\n3 up 0 500 510\n",
     {}, {}, {1}, {3},
     {{2, 0, 4.2735043f}}},
    {"a finger that rests a step before moving steers by its movement per step", 326.0f,
     "1 down 0 500 500\n3 move 0 500 510\n4 up 0 500 510\n",
     {}, {}, {1}, {4},
     {{2, 0, 0}, {3, 0, 2.1367521f}}},
    {"a flick up of 40 that ends with the lift is a swipe up", 326.0f,
     "1 down 0 500 500\n2 move 0 500 546.8\n3 up 0 500 546.8\n",
     {3}, {}, {1}, {3},
     {{2, 0, 20.0f}}},
    {"the same flick held is no swipe until the finger moves on past 50", 326.0f,
     "1 down 0 500 500\n2 move 0 500 546.8\n4 move 0 500 570.2\n6 up 0 500 570.2\n",
     {4}, {}, {1}, {6},
     {}},
    {"a held upward drag swipes each time it passes 50 anew", 326.0f,
     "1 down 0 500 500\n2 move 0 500 523.4\n3 move 0 500 546.8\n4 move 0 500 570.2\n"
     "5 move 0 500 593.6\n6 move 0 500 617\n7 move 0 500 640.4\n8 up 0 500 640.4\n",
     {4, 7}, {}, {1}, {8},
     {}},
    {"half the flick is a swipe up on a 163-dpi screen", 163.0f,
     "1 down 0 500 500\n2 move 0 500 523.4\n3 up 0 500 523.4\n",
     {3}, {}, {1}, {3},
     {}},
    {"half the flick is too short on a 326-dpi screen", 326.0f,
     "1 down 0 500 500\n2 move 0 500 523.4\n3 up 0 500 523.4\n",
     {}, {}, {1}, {3},
     {}},
    {"the whole flick is too short on a 652-dpi screen", 652.0f,
     "1 down 0 500 500\n2 move 0 500 546.8\n3 up 0 500 546.8\n",
     {}, {}, {1}, {3},
     {{2, 0, 10.0f}}},
    {"a diagonal stroke is none while held but a swipe up at the lift", 326.0f,
     "1 down 0 500 500\n2 move 0 546.8 570.2\n4 up 0 546.8 570.2\n",
     {4}, {}, {1}, {4},
     {{2, 20.0f, 30.0f}}},
    {"a held downward stroke slams once more than 150 went down within five steps", 326.0f,
     "1 down 0 500 900\n2 move 0 500 853.2\n3 move 0 500 806.4\n4 move 0 500 759.6\n5 move 0 500 712.8\n"
     "7 up 0 500 712.8\n",
     {}, {5}, {1}, {7},
     {{2, 0, -20.0f}}},
    {"a slow downward drag never slams while held but does at the lift", 326.0f,
     "1 down 0 500 900\n2 move 0 500 870.75\n3 move 0 500 841.5\n4 move 0 500 812.25\n5 move 0 500 783\n"
     "6 move 0 500 753.75\n7 move 0 500 724.5\n8 up 0 500 724.5\n",
     {}, {8}, {1}, {8},
     {}},
    {"a sideways drag steers and is no swipe", 326.0f,
     "1 down 0 200 500\n2 move 0 300 520\n3 move 0 400 540\n4 up 0 400 540\n",
     {}, {}, {1}, {4},
     {{2, 42.735043f, 8.5470085f}, {3, 42.735043f, 8.5470085f}}},
    {"only the first finger counts", 326.0f,
     "1 down 0 500 500\n2 down 1 800 800\n3 move 1 800 1000\n4 up 1 800 1000\n5 move 0 500 510\n6 up 0 500 510\n",
     {}, {}, {1}, {6},
     // Finger 0 rested four steps before its 10 px move, so the move counts a quarter per step.
     {{3, 0, 0}, {4, 0, 0}, {5, 0, 1.0683761f}}},
    {"a tap within one frame presses, then lifts", 326.0f,
     "1 down 0 500 500\n1 up 0 500 500\n",
     {}, {}, {1}, {2},
     {}},
};

// The last scripted frame plus one gives the count, since frames start at 0, and two more frames
// let late effects show. The one-frame tap needs this: its last event is in frame 1 but the lift
// is seen in frame 2, and 1 + 3 runs frames 0 to 3.
int FramesFor(const GestureCase& c) {
    return static_cast<int>(engine::InputScript::Parse(c.Script, c.Name).LastFrame()) + 3;
}

// The bare world: input injected by hand, one frame and one physics step at a time.
Trace RunInBareWorld(const GestureCase& c) {
    engine::TypeRegistry types;
    RegisterSingleton<TouchHandler>(types, "TouchHandler");
    types.Register<FingerEventCounter>("FingerEventCounter");
    engine::Time time;
    engine::World world(types, time);
    engine::Input input;
    // Set before the first world frame, because the handler works out its scale from the dpi when
    // it starts.
    input.SetDpi(c.Dpi);
    world.SetService<engine::Input>(&input);
    auto* touch = world.CreateObject("TouchHandler").AddComponent<TouchHandler>();
    auto* counter = world.CreateObject("Counter").AddComponent<FingerEventCounter>();

    engine::InputScript script = engine::InputScript::Parse(c.Script, c.Name);
    Trace trace;
    // One sample is pushed per pass, so an index into the trace is also the script's frame number.
    for (int frame = 0; frame < FramesFor(c); ++frame) {
        // Events go in before the world runs its frame, so that a press scripted for frame 1 lands
        // in sample 1, as the table expects.
        script.ForFrame(frame, [&](const engine::ScriptEvent& e) {
            if (e.Type == engine::ScriptEvent::Kind::FingerDown) input.InjectFingerDown(e.Finger, e.X, e.Y);
            if (e.Type == engine::ScriptEvent::Kind::FingerMove) input.InjectFingerMove(e.Finger, e.X, e.Y);
            if (e.Type == engine::ScriptEvent::Kind::FingerUp) input.InjectFingerUp(e.Finger, e.X, e.Y);
        });
        input.BeginFrame(kFrame);
        world.Frame(kFrame);
        trace.push_back(Consume(*touch, *counter));
    }
    return trace;
}

// The type of the member pointer picks the overload: &Sample::Up comes here, &Sample::Pressed goes
// to the counting one below.
std::vector<int> FramesWhere(const Trace& trace, bool Sample::*flag) {
    std::vector<int> frames;
    for (size_t i = 0; i < trace.size(); ++i) {
        if (trace[i].*flag) frames.push_back(static_cast<int>(i));
    }
    return frames;
}

// Lists a frame once per event, so counts of 0, 2, 1 give {1, 1, 2}. A match with {1} thus proves
// a single press, not just some press in frame 1.
std::vector<int> FramesWhere(const Trace& trace, int Sample::*count) {
    std::vector<int> frames;
    for (size_t i = 0; i < trace.size(); ++i) {
        for (int n = 0; n < trace[i].*count; ++n) frames.push_back(static_cast<int>(i));
    }
    return frames;
}

} // namespace

TEST(TouchHandler, GesturesAndSteeringFromFingerSequences) {
    for (const GestureCase& c : kCases) {
        SCOPED_TRACE(c.Name);
        const Trace trace = RunInBareWorld(c);
        // Whole lists are compared, so a swipe too many fails just like a missing one.
        EXPECT_EQ(FramesWhere(trace, &Sample::Up), c.UpFrames);
        EXPECT_EQ(FramesWhere(trace, &Sample::Down), c.DownFrames);
        EXPECT_EQ(FramesWhere(trace, &Sample::Pressed), c.PressedFrames);
        EXPECT_EQ(FramesWhere(trace, &Sample::Lifted), c.LiftedFrames);
        for (const Steer& steer : c.Steering) {
            // Stops the test before a mistyped frame number in the table could index past the end
            // of the trace.
            ASSERT_LT(steer.Frame, static_cast<int>(trace.size()));
            // The tolerance covers the rounding of the table's decimals. As an example, 10 px on a
            // 163-dpi screen has scale 326 / 163 = 2 and gives 10 x 2 x 0.5 / 1.17 = 8.547.
            EXPECT_NEAR(trace[steer.Frame].DeltaX, steer.DeltaX, 1e-4) << "frame " << steer.Frame;
            EXPECT_NEAR(trace[steer.Frame].DeltaY, steer.DeltaY, 1e-4) << "frame " << steer.Frame;
        }
    }
}

// Switching the handler off stops its sampling but not the input: fingers go on moving and lifting
// while its deltas, swipe flags and touching state stay frozen.
TEST(TouchHandler, SwitchedOffItSamplesNothingAndKeepsItsGestures) {
    engine::TypeRegistry types;
    RegisterSingleton<TouchHandler>(types, "TouchHandler");
    types.Register<FingerEventCounter>("FingerEventCounter");
    engine::Time time;
    engine::World world(types, time);
    engine::Input input;
    input.SetDpi(326.0f);
    world.SetService<engine::Input>(&input);
    auto* touch = world.CreateObject("TouchHandler").AddComponent<TouchHandler>();
    auto* counter = world.CreateObject("Counter").AddComponent<FingerEventCounter>();
    auto frame = [&] {
        input.BeginFrame(kFrame);
        world.Frame(kFrame);
    };

    input.InjectFingerDown(0, 500, 500);
    frame();
    input.InjectFingerMove(0, 500, 510);
    frame();
    const float steering = touch->deltaY;
    // The later check compares against this value, and comparing two zeros would prove nothing.
    ASSERT_GT(steering, 0.0f);

    touch->touchEnabled = false;
    // Set by hand as a gesture not yet consumed, which must survive the frames while the handler
    // is off.
    touch->swipingDown = true;
    input.InjectFingerMove(0, 500, 600); // a flick that would be a swipe up at the lift
    frame();
    input.InjectFingerUp(0, 500, 600);
    frame();
    EXPECT_EQ(touch->deltaY, steering);
    EXPECT_TRUE(touch->swipingDown);
    EXPECT_FALSE(touch->swipingUp);
    // The finger was lifted while the handler was off, so it still believes in a touch and has
    // sent no lift event.
    EXPECT_TRUE(touch->touching);
    EXPECT_EQ(counter->lifted, 0);

    touch->touchEnabled = true;
    // Drops the pending swipe, so that a gesture from before the pause can't fire once touch is
    // back on.
    touch->Reset();
    EXPECT_FALSE(touch->swipingDown);
    input.InjectFingerDown(0, 100, 100);
    frame();
    // Nothing clears the counter in this test, so 2 is the very first press plus this new one.
    EXPECT_EQ(counter->pressed, 2);
    // A new press has no movement yet, so the steering kept from before the pause must give way to
    // zero.
    EXPECT_EQ(touch->deltaY, 0.0f);
}

TEST(TouchHandler, LogsTheScreenAtStart) {
    struct Case {
        float Dpi;
        std::vector<std::string> Lines;
        float ScaleDpi;
    };
    // The scale is 326 / dpi, so 163 gives 2, and the widths fit 1080 px divided by the dpi: 1080
    // / 326 is about 3.3129. A dpi of 0 falls back to scale 1, yet the width is still divided by
    // it and prints as inf.
    const std::vector<Case> cases = {
        {326.0f, {"DPI : 326 - SCALE DPI 1", "Screen physical width: 3.3128834"}, 1.0f},
        {163.0f, {"DPI : 163 - SCALE DPI 2", "Screen physical width: 6.6257668"}, 2.0f},
        {0.0f, {"DPI : 0 - SCALE DPI 1", "Screen physical width: inf"}, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Dpi);
        // Capturing begins before the world exists, so no line logged at start can be missed.
        engine::LogCapture log;
        engine::TypeRegistry types;
        RegisterSingleton<TouchHandler>(types, "TouchHandler");
        engine::Time time;
        engine::World world(types, time);
        engine::Input input;
        input.SetDpi(c.Dpi);
        world.SetService<engine::Input>(&input);
        auto* touch = world.CreateObject("TouchHandler").AddComponent<TouchHandler>();
        // A single frame is enough for the handler to start and write its lines.
        world.Frame(kFrame);
        for (const std::string& line : c.Lines) EXPECT_TRUE(log.Contains(line)) << line;
        EXPECT_TRUE(log.Contains("Screen sensititivty ration: 1.17, 1.17"));
        EXPECT_EQ(touch->scaleDPI, c.ScaleDpi);
        EXPECT_EQ(touch->screenRatioX, 1.17f);
        EXPECT_EQ(touch->screenRatioY, 1.17f);
    }
}

// The headless game plays each table case from an input script file, with --dpi as the case says.
TEST(TouchHandler, ScriptedHeadlessRunReachesItExactlyAsTheTableSays) {
    // Holds the assets, the scripts and the game's data folder, so one call at the end removes
    // everything.
    const coretest::fs::path root = coretest::MakeTempDir("touch");
    coretest::fs::create_directories(root / "assets/Scenes");
    std::ofstream(root / "assets/Scenes/Touch.json")
        << R"({"objects": [{"name": "TouchHandler", "components": [{"type": "TouchHandler"}]},
                           {"name": "Counter", "components": [{"type": "FingerEventCounter"}]}]})";
    int caseNumber = 0;
    for (const GestureCase& c : kCases) {
        SCOPED_TRACE(c.Name);
        const coretest::fs::path script = root / ("case" + std::to_string(caseNumber++) + ".txt");
        std::ofstream(script) << c.Script;
        // This string and scriptText are named variables because argv keeps only pointers into
        // them, which must stay valid while the command line is parsed.
        const std::string dpi = std::to_string(c.Dpi);
        const std::string scriptText = script.string();
        const char* argv[] = {"splotchly", "--headless", "--dpi", dpi.c_str(), "--input", scriptText.c_str()};
        std::string error;
        // The 6 counts the entries of argv, program name included, and has to change along with
        // the array.
        auto options = engine::ParseCommandLine(6, argv, error);
        ASSERT_TRUE(options) << error;
        options->DataDir = root / "data";

        // A new engine for each case, destroyed at the end of the pass, so no finger, gesture or
        // singleton carries over to the next.
        engine::Engine game(*options);
        ASSERT_TRUE(game.Init(root / "assets"));
        RegisterCoreComponents(game.Types());
        // The scene file refers to components by their registered names, so both registrations
        // have to come before the scene is opened.
        game.Types().Register<FingerEventCounter>("FingerEventCounter");
        game.OpenFirstScene("Touch");
        Trace trace;
        for (int frame = 0; frame < FramesFor(c); ++frame) {
            game.Step();
            // Both objects are looked up after each step, and the assertions end the test before a
            // null pointer could be used.
            ASSERT_NE(TouchHandler::instance, nullptr);
            auto* counter = game.GetWorld().FindObjectOfType<FingerEventCounter>();
            ASSERT_NE(counter, nullptr);
            trace.push_back(Consume(*TouchHandler::instance, *counter));
        }
        // Goes further than the table: each sample, steering included, must equal the bare world's
        // exactly, whether or not the table lists that frame.
        EXPECT_EQ(trace, RunInBareWorld(c));
    }
    coretest::fs::remove_all(root);
}

TEST(TouchHandler, LivesInTheGameplayScene) {
    const coretest::fs::path data = coretest::MakeTempDir("touchscene");
    {
        // The inner block destroys the game before the data folder it was given is deleted.
        coretest::HeadlessGame game(data);
        ASSERT_TRUE(game.Initialised());
        game.Start();
        // The handler's scene need not be loaded right after Start, so the game steps until
        // instance shows that the handler is awake.
        ASSERT_TRUE(game.StepUntil([] { return TouchHandler::instance != nullptr; }));
        const engine::GameObject& object = TouchHandler::instance->GetGameObject();
        EXPECT_EQ(game.Engine().GetWorld().SceneName(object.SceneHandle()), "GameplayMaster");
        EXPECT_EQ(TouchHandler::instance->scaleDPI, 1.0f); // the headless screen is the 326-dpi reference
    }
    coretest::fs::remove_all(data);
}
