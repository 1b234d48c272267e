// Fingers, keys and screen as a frame sees them: phases and deltas over frames, the SDL paths (touch
// screen and mouse as finger 0) from hand-built events, the injection calls, and the wiring into the
// headless engine through an input script.
#include "engine/input/Input.h"

#include "engine/app/CommandLine.h"
#include "engine/app/Engine.h"
#include "engine/log/LogCapture.h"
#include "engine/scene/Component.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/scene/World.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace fs = std::filesystem;
using engine::Input;
using engine::TouchPhase;

namespace {

// Every BeginFrame in these tests gets this step, and Look divides by the same value to turn a
// touch's DeltaTime back into a number of frames.
constexpr double kFrame = 0.0166667;

// Gives phases as text, for readable failures and for the lines the fixed step probe records.
// There is no default case, so compilers that check enum switches can point out a phase added
// later; the question mark covers a value outside the enum.
const char* PhaseName(TouchPhase phase) {
    switch (phase) {
    case TouchPhase::Began: return "Began";
    case TouchPhase::Moved: return "Moved";
    case TouchPhase::Stationary: return "Stationary";
    case TouchPhase::Ended: return "Ended";
    case TouchPhase::Canceled: return "Canceled";
    }
    return "?";
}

// What one finger shows in one frame; "-" as phase means the finger is not on the screen.
struct Seen {
    std::string Phase;
    // The zero defaults let a table row for an absent finger be written as just {"-"}.
    float X = 0, Y = 0, DeltaX = 0, DeltaY = 0;
    int DeltaFrames = 0; // DeltaTime in frames
};

// Reduces a finger's state to plain values that can be written in a table. FindTouch gives null
// for a finger that is not on the screen, which becomes the phase "-". DeltaTime is rounded to the
// nearest whole frame, so small floating point errors in summed steps do not matter.
Seen Look(const Input& input, int fingerId) {
    const engine::Touch* touch = input.FindTouch(fingerId);
    if (touch == nullptr) return {"-"};
    return {PhaseName(touch->Phase), touch->Position.x, touch->Position.y, touch->DeltaPosition.x,
            touch->DeltaPosition.y, static_cast<int>(std::lround(touch->DeltaTime / kFrame))};
}

void ExpectSeen(const Seen& actual, const Seen& expected, int frame) {
    EXPECT_EQ(actual.Phase, expected.Phase) << "frame " << frame;
    // An absent finger has no position to compare. If only one side is absent, the phase check
    // above has already failed, and more failures would add nothing.
    if (expected.Phase == "-" || actual.Phase == "-") return;
    EXPECT_FLOAT_EQ(actual.X, expected.X) << "frame " << frame;
    EXPECT_FLOAT_EQ(actual.Y, expected.Y) << "frame " << frame;
    EXPECT_FLOAT_EQ(actual.DeltaX, expected.DeltaX) << "frame " << frame;
    EXPECT_FLOAT_EQ(actual.DeltaY, expected.DeltaY) << "frame " << frame;
    EXPECT_EQ(actual.DeltaFrames, expected.DeltaFrames) << "frame " << frame;
}

struct Step {
    // May be null, for a frame in which nothing arrives.
    std::function<void(Input&)> Events; // queued before the frame begins
    Seen Expected;                       // finger 0 during that frame
};

// Plays a table against one Input, one row per frame. Events must be queued before BeginFrame,
// which turns them into the state of the new frame, and only then is finger 0 compared. The row
// index is the frame number shown in failures.
void RunSteps(Input& input, const std::vector<Step>& steps) {
    for (size_t i = 0; i < steps.size(); ++i) {
        // A row with nullptr holds an empty std::function, and calling that would throw.
        if (steps[i].Events) steps[i].Events(input);
        input.BeginFrame(kFrame);
        ExpectSeen(Look(input, 0), steps[i].Expected, static_cast<int>(i));
    }
}

// These three build a row's events for finger 0 without running them. The coordinates are captured
// by value because the table is filled long before RunSteps calls the functions.
auto Down(float x, float y) { return [=](Input& in) { in.InjectFingerDown(0, x, y); }; }
auto Move(float x, float y) { return [=](Input& in) { in.InjectFingerMove(0, x, y); }; }
auto Up(float x, float y) { return [=](Input& in) { in.InjectFingerUp(0, x, y); }; }

// Builds a button event as SDL would deliver it, with y counted from the top of the window.
// Passing SDL_TOUCH_MOUSEID as which marks it as one that SDL made from a touch.
SDL_Event MouseButton(Uint32 type, Uint8 button, int x, int y, Uint32 which = 0) {
    SDL_Event event{};
    event.type = type;
    event.button.which = which;
    event.button.button = button;
    event.button.x = x;
    event.button.y = y;
    return event;
}

SDL_Event MouseMotion(int x, int y, Uint32 which = 0) {
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.which = which;
    event.motion.x = x;
    event.motion.y = y;
    return event;
}

// SDL reports finger positions as fractions of the window from 0 to 1, not as pixels. The default
// touch id differs from SDL_MOUSE_TOUCHID, so the event counts as a real touch unless a test says
// otherwise.
SDL_Event Finger(Uint32 type, SDL_FingerID finger, float x, float y, SDL_TouchID touch = 7) {
    SDL_Event event{};
    event.type = type;
    event.tfinger.touchId = touch;
    event.tfinger.fingerId = finger;
    event.tfinger.x = x;
    event.tfinger.y = y;
    return event;
}

// A non-zero repeat marks the events SDL sends while a key is held.
SDL_Event Key(Uint32 type, SDL_Keycode key, Uint8 repeat = 0) {
    SDL_Event event{};
    event.type = type;
    event.key.keysym.sym = key;
    event.key.repeat = repeat;
    return event;
}

// For a size change the two data values are the new width and height; a focus change does not use
// them.
SDL_Event Window(Uint8 what, int data1 = 0, int data2 = 0) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = what;
    event.window.data1 = data1;
    event.window.data2 = data2;
    return event;
}

} // namespace

TEST(Input, PhasesAndDeltasOverFrames) {
    Input input;
    // The last number in a row is the count of frames since the finger last changed. The down in
    // frame 0 and the move in frame 2 give 2; the frame after that move starts again at 1. A lift
    // carries its own movement, so going from 130 to 140 shows a delta of 10 in the Ended frame.
    RunSteps(input, {
        {Down(100, 200), {"Began", 100, 200, 0, 0, 0}},
        {nullptr, {"Stationary", 100, 200, 0, 0, 1}},
        {Move(110, 230), {"Moved", 110, 230, 10, 30, 2}},
        {nullptr, {"Stationary", 110, 230, 0, 0, 1}},
        {nullptr, {"Stationary", 110, 230, 0, 0, 2}},
        // Several moves in one frame add up; the interval is the one since the previous move.
        {[](Input& in) { in.InjectFingerMove(0, 120, 230); in.InjectFingerMove(0, 125, 220); },
         {"Moved", 125, 220, 15, -10, 3}},
        {Move(125, 220), {"Stationary", 125, 220, 0, 0, 1}}, // a move to where it is is no move
        {Move(130, 220), {"Moved", 130, 220, 5, 0, 2}},
        {Up(140, 220), {"Ended", 140, 220, 10, 0, 1}},
        {nullptr, {"-"}},
        {Move(150, 150), {"-"}}, // moves and lifts of a finger that is not down are ignored
        {Up(150, 150), {"-"}},
    });
    EXPECT_EQ(input.TouchCount(), 0);
}

// Guards the rule that a reader who looks once per frame misses no phase. When several changes of
// one finger arrive in the same frame, the later ones are held back for the next frame.
TEST(Input, EveryPhaseLastsAtLeastOneFrame) {
    struct Case {
        const char* Name;
        std::vector<Step> Steps;
    };
    // In the lift and new down case, the second frame shows only Ended at the old place, and the
    // new touch begins one frame later at 50,50. A repeated down from 5,5 to 8,9 is reported as a
    // move of 3,4, so a finger never begins twice without ending.
    const std::vector<Case> cases = {
        {"a tap within one frame",
         {{[](Input& in) { in.InjectFingerDown(0, 5, 5); in.InjectFingerUp(0, 5, 5); }, {"Began", 5, 5, 0, 0, 0}},
          {nullptr, {"Ended", 5, 5, 0, 0, 1}},
          {nullptr, {"-"}}}},
        {"a flick within one frame keeps its movement",
         {{[](Input& in) {
               // Began keeps the place of the down. The move to 60 and the lift at 90 are then
               // joined in the Ended frame, giving a delta of 90 - 5 = 85.
               in.InjectFingerDown(0, 5, 5);
               in.InjectFingerMove(0, 5, 60);
               in.InjectFingerUp(0, 5, 90);
           },
           {"Began", 5, 5, 0, 0, 0}},
          {nullptr, {"Ended", 5, 90, 0, 85, 1}},
          {nullptr, {"-"}}}},
        {"the same finger lifted and down again in one frame",
         {{Down(5, 5), {"Began", 5, 5, 0, 0, 0}},
          {[](Input& in) { in.InjectFingerUp(0, 5, 5); in.InjectFingerDown(0, 50, 50); }, {"Ended", 5, 5, 0, 0, 1}},
          {nullptr, {"Began", 50, 50, 0, 0, 0}},
          {nullptr, {"Stationary", 50, 50, 0, 0, 1}}}},
        {"a second down of a finger that is down is a move",
         {{Down(5, 5), {"Began", 5, 5, 0, 0, 0}},
          {Down(8, 9), {"Moved", 8, 9, 3, 4, 1}}}},
        {"a cancel", {{Down(5, 5), {"Began", 5, 5, 0, 0, 0}},
                      {[](Input& in) { in.InjectFingerCancel(0); }, {"Canceled", 5, 5, 0, 0, 1}},
                      {nullptr, {"-"}}}},
        {"cancel all right after the down",
         {{[](Input& in) { in.InjectFingerDown(0, 5, 5); in.CancelAllTouches(); }, {"Began", 5, 5, 0, 0, 0}},
          {nullptr, {"Canceled", 5, 5, 0, 0, 1}},
          {nullptr, {"-"}}}},
    };
    for (const Case& c : cases) {
        // Adds the case's name to any failure, as the row number alone would not tell the cases
        // apart.
        SCOPED_TRACE(c.Name);
        // A new Input for each case, so no touch is carried over from the one before.
        Input input;
        RunSteps(input, c.Steps);
    }
}

TEST(Input, FingersAreInTheOrderTheyWentDown) {
    Input input;
    input.InjectFingerDown(3, 10, 10);
    input.BeginFrame(kFrame);
    input.InjectFingerDown(1, 20, 20);
    input.InjectFingerDown(8, 30, 30);
    input.BeginFrame(kFrame);
    // The order is 3, 1, 8: by the time of going down, not by id. Fingers 1 and 8 arrive in the
    // same frame and keep the order of their events.
    ASSERT_EQ(input.TouchCount(), 3);
    EXPECT_EQ(input.GetTouch(0).FingerId, 3);
    EXPECT_EQ(input.GetTouch(1).FingerId, 1);
    EXPECT_EQ(input.GetTouch(2).FingerId, 8);
    EXPECT_EQ(input.GetTouch(5).FingerId, -1); // out of range: an empty touch, not a crash

    // The oldest finger lifts: it stays first for its Ended frame, then the next one moves up.
    input.InjectFingerUp(3, 10, 10);
    input.BeginFrame(kFrame);
    EXPECT_EQ(input.GetTouch(0).FingerId, 3);
    EXPECT_EQ(input.GetTouch(0).Phase, TouchPhase::Ended);
    // Only this next frame drops the lifted finger, which moves 1 and 8 up by one index. Code that
    // holds an index across frames would now read another finger, while the finger id stays the
    // same.
    input.BeginFrame(kFrame);
    ASSERT_EQ(input.TouchCount(), 2);
    EXPECT_EQ(input.GetTouch(0).FingerId, 1);
    EXPECT_EQ(input.GetTouch(0).Phase, TouchPhase::Stationary);

    // Beyond ten fingers, more are ignored.
    for (int id = 20; id < 30; ++id) input.InjectFingerDown(id, 1, 1);
    input.BeginFrame(kFrame);
    EXPECT_EQ(input.TouchCount(), Input::kMaxTouches);
}

TEST(Input, PointerFollowsTheFirstFingerAndTheHoveringMouse) {
    Input input;
    input.HandleSdlEvent(MouseMotion(40, 60), 540, 960);
    input.BeginFrame(kFrame);
    EXPECT_FALSE(input.IsPointerPressed());
    // SDL counts y from the top and Input from the bottom, so 60 in a window 960 high becomes 900.
    // Injected positions are already counted from the bottom and are used unchanged.
    EXPECT_EQ(input.PointerPosition(), glm::vec2(40, 900));

    input.InjectFingerDown(2, 100, 100);
    input.BeginFrame(kFrame);
    EXPECT_TRUE(input.IsPointerPressed());
    EXPECT_EQ(input.PointerPosition(), glm::vec2(100, 100));
    input.InjectFingerUp(2, 120, 100);
    input.BeginFrame(kFrame);
    // The pointer counts as released already in the Ended frame, although the touch is still
    // listed there.
    EXPECT_FALSE(input.IsPointerPressed());
    input.BeginFrame(kFrame);
    // With the finger gone, the pointer stays where it was lifted and does not return to the
    // mouse's earlier place.
    EXPECT_EQ(input.PointerPosition(), glm::vec2(120, 100));
}

TEST(Input, LeftMouseButtonIsFingerZero) {
    Input input;
    constexpr int kW = 540;
    constexpr int kH = 960;
    input.HandleSdlEvent(MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 160), kW, kH);
    input.BeginFrame(kFrame);
    // The y of 160 is flipped in a window 960 high: 960 - 160 = 800.
    ExpectSeen(Look(input, 0), {"Began", 100, 800, 0, 0, 0}, 0);

    // SDL's mouse events made from touches, other buttons and motion are not the mouse finger's.
    input.HandleSdlEvent(MouseMotion(300, 300, SDL_TOUCH_MOUSEID), kW, kH);
    input.HandleSdlEvent(MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 0, 0), kW, kH);
    input.HandleSdlEvent(MouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 0, 0, SDL_TOUCH_MOUSEID), kW, kH);
    input.BeginFrame(kFrame);
    ExpectSeen(Look(input, 0), {"Stationary", 100, 800, 0, 0, 1}, 1);
    EXPECT_EQ(input.TouchCount(), 1);

    input.HandleSdlEvent(MouseMotion(110, 150), kW, kH);
    input.HandleSdlEvent(MouseMotion(120, 140), kW, kH);
    input.BeginFrame(kFrame);
    // The two motions add up from 100,800 to 120,820, so the delta is 20,20. The last change was
    // the down two frames earlier, which gives the 2.
    ExpectSeen(Look(input, 0), {"Moved", 120, 820, 20, 20, 2}, 2);

    input.HandleSdlEvent(MouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 120, 140), kW, kH);
    input.BeginFrame(kFrame);
    // The button is released where the last motion ended, so the finger ends without moving.
    ExpectSeen(Look(input, 0), {"Ended", 120, 820, 0, 0, 1}, 3);

    // Motion without the button is hovering, not a finger.
    input.HandleSdlEvent(MouseMotion(10, 10), kW, kH);
    input.BeginFrame(kFrame);
    EXPECT_EQ(input.TouchCount(), 0);
    // The hovering mouse moves the pointer to 960 - 10 = 950 without creating a touch.
    EXPECT_EQ(input.PointerPosition(), glm::vec2(10, 950));
}

TEST(Input, TouchScreenFingersTakeTheLowestFreeIdsAndReplaceTheMouse) {
    Input input;
    constexpr int kW = 1000;
    constexpr int kH = 2000;
    input.HandleSdlEvent(MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 10), kW, kH);
    input.BeginFrame(kFrame);
    ASSERT_EQ(input.TouchCount(), 1);

    // The first real touch cancels the mouse finger; SDL's touches made from the mouse are ignored.
    input.HandleSdlEvent(Finger(SDL_FINGERDOWN, 0, 0.5f, 0.5f, SDL_MOUSE_TOUCHID), kW, kH);
    input.HandleSdlEvent(Finger(SDL_FINGERDOWN, 9001, 0.25f, 0.75f), kW, kH);
    input.HandleSdlEvent(Finger(SDL_FINGERDOWN, 4242, 0.5f, 0.5f), kW, kH);
    input.BeginFrame(kFrame);
    // Id 0 still belongs to the mouse finger, which has to show its Canceled frame first. Touch
    // 9001 gets that id but begins one frame later, while 4242 gets id 1 and begins at once at 0.5
    // * 1000 and 0.5 * 2000.
    EXPECT_EQ(Look(input, 0).Phase, "Canceled");
    ExpectSeen(Look(input, 1), {"Began", 500, 1000, 0, 0, 0}, 0);
    input.BeginFrame(kFrame);
    // The fractions 0.25 and 0.75 become 250 and, with y flipped, (1 - 0.75) * 2000 = 500.
    ExpectSeen(Look(input, 0), {"Began", 250, 500, 0, 0, 0}, 1);
    ASSERT_EQ(input.TouchCount(), 2);
    // The order of going down differs from the order of ids here: id 1 began a frame earlier than
    // id 0, so it comes first.
    EXPECT_EQ(input.GetTouch(0).FingerId, 1);
    EXPECT_EQ(input.GetTouch(1).FingerId, 0);

    input.HandleSdlEvent(Finger(SDL_FINGERMOTION, 9001, 0.3f, 0.7f), kW, kH);
    input.HandleSdlEvent(Finger(SDL_FINGERUP, 4242, 0.5f, 0.5f), kW, kH);
    input.HandleSdlEvent(Finger(SDL_FINGERMOTION, 555, 0.1f, 0.1f), kW, kH); // unknown finger
    // The mouse no longer acts as a finger once the touch screen is in use.
    input.HandleSdlEvent(MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 10), kW, kH);
    input.BeginFrame(kFrame);
    EXPECT_EQ(Look(input, 1).Phase, "Ended");
    EXPECT_EQ(Look(input, 0).Phase, "Moved");
    // From 0.25 to 0.3 of 1000 is 50, and from 0.75 down to 0.7 of 2000 is 100 upwards. The
    // fractions are not exact in a float, hence the tolerance.
    EXPECT_NEAR(input.FindTouch(0)->DeltaPosition.x, 50, 1e-3);
    EXPECT_NEAR(input.FindTouch(0)->DeltaPosition.y, 100, 1e-3);
    // The ended finger still counts in this frame, while the unknown finger and the mouse press
    // have added none.
    EXPECT_EQ(input.TouchCount(), 2);

    // A new finger takes the freed id 1.
    input.HandleSdlEvent(Finger(SDL_FINGERDOWN, 77, 0.9f, 0.9f), kW, kH);
    input.BeginFrame(kFrame);
    ASSERT_NE(input.FindTouch(1), nullptr);
    // The freed id starts over with Began, so the new finger cannot be taken for a continuation of
    // the lifted one.
    EXPECT_EQ(input.FindTouch(1)->Phase, TouchPhase::Began);

    // Losing the focus cancels every finger.
    input.HandleSdlEvent(Window(SDL_WINDOWEVENT_FOCUS_LOST), kW, kH);
    input.BeginFrame(kFrame);
    EXPECT_EQ(Look(input, 0).Phase, "Canceled");
    EXPECT_EQ(Look(input, 1).Phase, "Canceled");
    // Canceled lasts one frame, as Ended does, and then the list is empty.
    input.BeginFrame(kFrame);
    EXPECT_EQ(input.TouchCount(), 0);
}

TEST(Input, KeysAreDownForTheFrameTheyArePressed) {
    Input input;
    input.HandleSdlEvent(Key(SDL_KEYDOWN, SDLK_ESCAPE), 100, 100);
    input.BeginFrame(kFrame);
    EXPECT_TRUE(input.IsBackKeyDown());
    // Key names are matched without regard to case, so "Escape" and "escape" are the same key.
    // GetKeyDown is true just in the frame of the press, GetKey for as long as the key is held.
    EXPECT_TRUE(input.GetKeyDown("Escape"));
    EXPECT_TRUE(input.GetKey("escape"));

    input.HandleSdlEvent(Key(SDL_KEYDOWN, SDLK_ESCAPE, 1), 100, 100); // auto-repeat is no new press
    input.BeginFrame(kFrame);
    EXPECT_FALSE(input.IsBackKeyDown());
    EXPECT_TRUE(input.GetKey("escape"));

    input.HandleSdlEvent(Key(SDL_KEYUP, SDLK_ESCAPE), 100, 100);
    input.HandleSdlEvent(Key(SDL_KEYDOWN, SDLK_AC_BACK), 100, 100); // the phone's back button
    input.BeginFrame(kFrame);
    // Escape is released and the back button pressed within one frame, and this must still count
    // as a new press.
    EXPECT_TRUE(input.IsBackKeyDown());
    input.HandleSdlEvent(Key(SDL_KEYUP, SDLK_AC_BACK), 100, 100);
    input.BeginFrame(kFrame);
    EXPECT_FALSE(input.GetKey("escape"));

    // A scripted press: down for one frame, then released.
    input.InjectKeyPress("Space");
    // Unlike the press above, this key stays down until something releases it, so "a" is still
    // held in the next frame when "space" is not.
    input.InjectKeyDown("a");
    input.BeginFrame(kFrame);
    EXPECT_TRUE(input.GetKeyDown("space"));
    EXPECT_TRUE(input.GetKeyDown("a"));
    input.BeginFrame(kFrame);
    EXPECT_FALSE(input.GetKeyDown("space"));
    EXPECT_FALSE(input.GetKey("space"));
    EXPECT_TRUE(input.GetKey("a"));
    EXPECT_FALSE(input.GetKeyDown("a"));
    input.HandleSdlEvent(Window(SDL_WINDOWEVENT_FOCUS_LOST), 100, 100);
    input.BeginFrame(kFrame);
    // Losing the focus releases held keys, because the key's own release may go to another window
    // and never arrive here.
    EXPECT_FALSE(input.GetKey("a"));
}

TEST(Input, ScreenDpiAndSize) {
    Input input;
    // A density of 0 means unknown, and code that uses it has to allow for that.
    EXPECT_EQ(input.Dpi(), 0.0f);
    EXPECT_EQ(input.ScreenWidth(), 1080);
    EXPECT_EQ(input.ScreenHeight(), 1920);
    // Without a video device SDL cannot tell the display's density: unknown.
    EXPECT_FALSE(input.ReadDisplayDpi(0));
    EXPECT_EQ(input.Dpi(), 0.0f);

    input.SetDpi(440.0f);
    EXPECT_TRUE(input.ReadDisplayDpi(0)); // a given value wins over the display's
    EXPECT_EQ(input.Dpi(), 440.0f);
    // Values that make no sense are stored as 0, that is unknown. They replace the earlier 440 and
    // do not leave it in place.
    input.SetDpi(-3.0f);
    EXPECT_EQ(input.Dpi(), 0.0f);
    // NaN needs its own check, since every ordered comparison with it is false and a test for
    // negative values alone would let it through.
    input.SetDpi(NAN);
    EXPECT_EQ(input.Dpi(), 0.0f);

    input.HandleSdlEvent(Window(SDL_WINDOWEVENT_SIZE_CHANGED, 720, 1280), 720, 1280);
    EXPECT_EQ(input.ScreenWidth(), 720);
    EXPECT_EQ(input.ScreenHeight(), 1280);
    // A width of 0 is refused and the last good one stays, so code that divides by the width does
    // not meet a zero.
    input.SetScreenSize(0, 50);
    EXPECT_EQ(input.ScreenWidth(), 720);
}

TEST(Input, AFloodOfEventsIsCutWithAWarning) {
    // Created before the first event, so that the warning is captured whenever it is given.
    engine::LogCapture log;
    Input input;
    for (int i = 0; i < 1000; ++i) {
        input.InjectFingerDown(i % 2, 1, 1); // alternating fingers: nothing to merge
        input.InjectKeyPress("x");
    }
    input.BeginFrame(kFrame);
    // One warning for the frame, however many events are dropped.
    EXPECT_EQ(log.Count("Too many input events in one frame; the rest are dropped"), 1);
    // Both fingers went down among the first events, which were kept; what is cut is the end of
    // the flood.
    EXPECT_EQ(input.TouchCount(), 2);
    // Moves of one finger merge, so a fast finger never fills the queue.
    for (int i = 0; i < 1000; ++i) input.InjectFingerMove(0, static_cast<float>(i), 1);
    input.BeginFrame(kFrame);
    // The thousand moves count as one that ends at the last position, x = 999. The warning count
    // below is still the 1 from the first flood, so nothing was dropped this time.
    EXPECT_EQ(input.FindTouch(0)->Position.x, 999.0f);
    EXPECT_EQ(log.Count("Too many input events in one frame; the rest are dropped"), 1);
}

// --- the headless engine: scripted fingers and keys, read inside the fixed step ---

namespace {

// Writes down what game code would read from Input in its fixed step, one line for each finger and
// one for the back key, each starting with the frame number.
struct FixedStepProbe : engine::Component {
    // Static because the engine creates the component from the scene file and the test holds no
    // pointer to it. It must point to a live vector before the first fixed step.
    static inline std::vector<std::string>* Seen = nullptr;
    void FixedUpdate() override {
        const Input* input = GetWorld().Service<Input>();
        const int64_t frame = GetWorld().Service<engine::Engine>()->FramesRun();
        // Recorded before the fingers, so in a frame with both, the back line comes first.
        if (input->IsBackKeyDown()) Seen->push_back(std::to_string(frame) + " back");
        for (int i = 0; i < input->TouchCount(); ++i) {
            const engine::Touch& t = input->GetTouch(i);
            Seen->push_back(std::to_string(frame) + " " + std::to_string(t.FingerId) + " " + PhaseName(t.Phase) +
                            " " + std::to_string(static_cast<int>(t.Position.x)) + "," +
                            std::to_string(static_cast<int>(t.Position.y)) + " d" +
                            std::to_string(static_cast<int>(t.DeltaPosition.x)) + "," +
                            std::to_string(static_cast<int>(t.DeltaPosition.y)));
        }
    }
};

// Gives each test a temporary folder with a scene that holds one probe, and a place to write an
// input script. The engine reads both from disk.
class ScriptedInput : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test programs that run at the same time out of each other's
        // folders. Whatever an earlier run left under the same name is removed first.
        mRoot = fs::temp_directory_path() / ("splotchly_input_" + std::to_string(::getpid()));
        fs::remove_all(mRoot);
        fs::create_directories(mRoot / "assets/Scenes");
        // The stream is a temporary, so the file is closed and complete at the end of this
        // statement, before an engine opens it. The type name in the text must match the one the
        // test registers.
        std::ofstream(mRoot / "assets/Scenes/Probe.json")
            << R"({"objects": [{"name": "P", "components": [{"type": "FixedStepProbe"}]}]})";
        // Set for every test, because each has its own fixture and so its own vector.
        FixedStepProbe::Seen = &mSeen;
    }
    void TearDown() override { fs::remove_all(mRoot); }

    // Writes the script and returns options for a headless run that plays it. The data folder lies
    // inside the temporary one, so the run leaves nothing behind after TearDown.
    engine::CommandLine Options(const std::string& script) {
        std::ofstream(mRoot / "input.txt") << script;
        engine::CommandLine options;
        options.Headless = true;
        options.DataDir = mRoot / "data";
        options.InputScript = mRoot / "input.txt";
        return options;
    }

    fs::path mRoot;
    std::vector<std::string> mSeen;
};

} // namespace

TEST_F(ScriptedInput, ScriptFingersAndKeysReachTheFixedStep) {
    // A script line gives the frame, the action and its values: for a finger the id and position,
    // for a key the name. Frame 5 has no line, so finger 0 must show up there as Stationary.
    engine::CommandLine options = Options("# a drag and the back key\n"
                                          "3 down 0 100 200\n"
                                          "4 move 0 110 260\n"
                                          "4 key escape\n"
                                          "6 up 0 120 260\n"
                                          "6 down 1 500 500\n"
                                          "7 up 1 500 500\n"
                                          "9 quit\n");
    engine::Engine engine(options);
    ASSERT_TRUE(engine.Init(mRoot / "assets"));
    // The probe has to be registered before the scene is opened, because the scene file names its
    // components only by type name.
    engine.Types().Register<FixedStepProbe>("FixedStepProbe");
    engine.OpenFirstScene("Probe");
    // The script's quit at frame 9 ends the loop, and a return value of 0 means it ended normally.
    EXPECT_EQ(engine.Run(), 0);

    // Each finger has one line per frame, so this also shows that the fixed step ran once in every
    // frame with a touch; a second step in a frame would repeat lines. In frame 6 the lifted
    // finger 0 still comes before finger 1.
    EXPECT_EQ(mSeen, (std::vector<std::string>{
                         "3 0 Began 100,200 d0,0",
                         "4 back",
                         "4 0 Moved 110,260 d10,60",
                         "5 0 Stationary 110,260 d0,0",
                         "6 0 Ended 120,260 d10,0",
                         "6 1 Began 500,500 d0,0",
                         "7 1 Ended 500,500 d0,0",
                     }));
    EXPECT_EQ(engine.GetInput().Dpi(), 326.0f);
    EXPECT_EQ(engine.GetInput().ScreenWidth(), 1080);
    EXPECT_EQ(engine.GetInput().ScreenHeight(), 1920);
    // Components must reach the very object the engine feeds, not a copy, so the addresses are
    // compared.
    EXPECT_EQ(engine.GetWorld().Service<Input>(), &engine.GetInput());
}

TEST_F(ScriptedInput, DpiOptionOverridesTheHeadlessDefault) {
    // An explicit 0 is a valid choice meaning unknown, and it must replace the headless default of
    // 326 just as a positive value does.
    const std::vector<std::pair<const char*, float>> cases = {{"160", 160.0f}, {"0", 0.0f}, {"401.5", 401.5f}};
    for (const auto& [text, dpi] : cases) {
        const char* argv[] = {"splotchly", "--headless", "--dpi", text};
        std::string error;
        auto parsed = engine::ParseCommandLine(4, argv, error);
        ASSERT_TRUE(parsed) << error;
        // Set after parsing, so that the engine keeps its data inside the test's folder.
        parsed->DataDir = mRoot / "data";
        engine::Engine engine(*parsed);
        ASSERT_TRUE(engine.Init(mRoot / "assets"));
        EXPECT_EQ(engine.GetInput().Dpi(), dpi) << text;
    }
    // A negative number, a word and a value that is too large must all fail in the parser, with a
    // message, so no engine is created for them.
    for (const char* bad : {"-1", "many", "20000"}) {
        const char* argv[] = {"splotchly", "--dpi", bad};
        std::string error;
        EXPECT_FALSE(engine::ParseCommandLine(3, argv, error)) << bad;
        EXPECT_FALSE(error.empty());
    }
}
