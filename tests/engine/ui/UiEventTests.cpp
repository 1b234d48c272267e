// Pointer events: topmost hits, canvas groups, the input switch, clicks and drags.
#include "UiFixture.h"

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"

namespace {

// Counts what reaches it.
class Recorder : public engine::Component, public engine::IPointerClickHandler, public engine::IDragHandler {
public:
    // One Recorder can serve several rounds of a test, so the test sets these back to zero before
    // each round.
    int clicks = 0, begins = 0, drags = 0, ends = 0;
    void OnPointerClick(engine::PointerEventData&) override { ++clicks; }
    void OnBeginDrag(engine::PointerEventData&) override { ++begins; }
    void OnDrag(engine::PointerEventData&) override { ++drags; }
    void OnEndDrag(engine::PointerEventData&) override { ++ends; }
};

// Adds to UiFixture what pointer tests need: one EventSystem that is there before any canvas, and
// a helper for buttons that count their clicks.
class UiEvents : public uitest::UiFixture {
protected:
    // UiFixture has already built mWorld when this body runs. The component belongs to its object
    // in that world, and ~UiFixture destroys it with the other roots, so mEvents is only borrowed.
    UiEvents() { mEvents = mWorld.CreateObject("EventSystem").AddComponent<engine::EventSystem>(); }

    // A full-screen button on its own canvas; returns the click count holder.
    engine::Button& FullButton(engine::GameObject& canvas, int& clicks) {
        // Anchors from 0 to 1 with no extra size stretch the rect over the whole canvas. At 1080 x
        // 1920 the canvas scale is 1, so tap points read the same in pixels and canvas units.
        engine::GameObject& object = MakeRect(canvas, {0, 0}, {1, 1}, {0, 0}, {0, 0});
        AddImage(object);
        // The callback keeps a reference to the caller's counter, which must outlive every frame
        // that can still fire a click.
        auto* button = object.AddComponent<engine::Button>();
        (void)button->onClick.Add([&clicks] { ++clicks; });
        return *button;
    }

    engine::EventSystem* mEvents = nullptr;
};

TEST_F(UiEvents, TheTopmostGraphicTakesTheHit) {
    engine::GameObject& low = MakeCanvas(0);
    engine::GameObject& high = MakeCanvas(5);
    int lowClicks = 0, highClicks = 0;
    FullButton(low, lowClicks);
    engine::Button& top = FullButton(high, highClicks);
    // Frame() handles input before it lays out, so this frame gives the new buttons their rects
    // before the tap arrives.
    Frame();
    Tap({300, 300});
    EXPECT_EQ(highClicks, 1);
    EXPECT_EQ(lowClicks, 0);

    // A group that lets pointers through hands the hit to what lies below.
    top.GetGameObject().AddComponent<engine::CanvasGroup>()->blocksRaycasts = false;
    Frame();
    Tap({300, 300});
    // The counters are not reset between taps: 1 and 1 mean the second tap reached the lower
    // button and left the upper one alone.
    EXPECT_EQ(highClicks, 1);
    EXPECT_EQ(lowClicks, 1);
}

TEST_F(UiEvents, LaterSiblingsDrawOnTopAndGetTheHit) {
    engine::GameObject& canvas = MakeCanvas();
    int first = 0, second = 0;
    // Both buttons fill the same canvas, so only their order as siblings can decide who gets the
    // tap.
    FullButton(canvas, first);
    FullButton(canvas, second);
    Frame();
    Tap({500, 500});
    EXPECT_EQ(second, 1);
    EXPECT_EQ(first, 0);
}

TEST_F(UiEvents, GroupsAndTheSwitchStopWidgets) {
    engine::GameObject& canvas = MakeCanvas();
    int clicks = 0;
    engine::Button& button = FullButton(canvas, clicks);
    // The group sits on the canvas, not on the button, so its flag has to reach down to a child.
    auto* group = canvas.AddComponent<engine::CanvasGroup>();
    Frame();

    struct Step {
        bool Interactable;
        bool Switch;
        int Expected;
    };
    // Each step blocks the tap in one way only: first the group, then the switch. The last step
    // opens both and expects a click, which shows the zeros before it came from the flags and that
    // both can be undone.
    for (const Step& step : {Step{false, true, 0}, Step{true, false, 0}, Step{true, true, 1}}) {
        group->interactable = step.Interactable;
        mEvents->SetEnabled(step.Switch);
        clicks = 0;
        Tap({540, 960});
        EXPECT_EQ(clicks, step.Expected) << step.Interactable << step.Switch;
    }
    // The loop leaves group and switch on, so this zero comes from the button's own flag.
    button.interactable = false;
    clicks = 0;
    Tap({540, 960});
    EXPECT_EQ(clicks, 0);
}

TEST_F(UiEvents, APressDroppedWhenTheSwitchGoesOffDoesNotClick) {
    engine::GameObject& canvas = MakeCanvas();
    int clicks = 0;
    FullButton(canvas, clicks);
    Frame();
    mInput.InjectFingerDown(0, 100, 100);
    Frame();
    // No frame runs while the switch is off, so ProcessInput never sees it off: the press has to
    // be dropped by the switching itself. The finger then lifts at the same point with the switch
    // on, which would otherwise be a click.
    mEvents->SetEnabled(false);
    mEvents->SetEnabled(true);
    mInput.InjectFingerUp(0, 100, 100);
    Frame();
    EXPECT_EQ(clicks, 0);
}

TEST_F(UiEvents, ADragPastTheThresholdCancelsTheClick) {
    engine::GameObject& canvas = MakeCanvas();
    engine::GameObject& area = MakeRect(canvas, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    AddImage(area);
    // The same object takes clicks and drags, so the two outcomes compete for one press.
    auto* recorder = area.AddComponent<Recorder>();
    mEvents->pixelDragThreshold = 20;
    Frame();

    struct Move {
        float Distance;
        int Clicks;
        int Drags;
    };
    // With a threshold of 20, a move of 10 stays a click, while a move of 30 becomes a drag and
    // gives no click.
    for (const Move& move : {Move{10.0f, 1, 0}, Move{30.0f, 0, 1}}) {
        recorder->clicks = recorder->begins = recorder->drags = recorder->ends = 0;
        mInput.InjectFingerDown(0, 200, 200);
        Frame();
        mInput.InjectFingerMove(0, 200 + move.Distance, 200);
        Frame();
        // Checked while the finger is still down; press, move and release each get their own frame
        // for this.
        EXPECT_EQ(mEvents->Pointer().dragging, move.Drags > 0);
        mInput.InjectFingerUp(0, 200 + move.Distance, 200);
        Frame();
        EXPECT_EQ(recorder->clicks, move.Clicks) << move.Distance;
        // Each drag must begin once and end once, and a move below the threshold must do neither.
        EXPECT_EQ(recorder->begins, move.Drags);
        EXPECT_EQ(recorder->ends, move.Drags);
    }
}

TEST_F(UiEvents, ReleasingOffTheButtonIsNoClick) {
    engine::GameObject& canvas = MakeCanvas();
    // Centred at (540, 960), the button spans 440 to 640 across and 860 to 1060 up, so x = 900
    // lies well outside.
    engine::GameObject& object = MakeRect(canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 200});
    AddImage(object);
    int clicks = 0;
    (void)object.AddComponent<engine::Button>()->onClick.Add([&clicks] { ++clicks; });
    // The finger moves 360 pixels. A threshold above that keeps the move from becoming a drag, so
    // the missing click can only be due to where the finger lifts.
    mEvents->pixelDragThreshold = 1000;
    Frame();
    mInput.InjectFingerDown(0, 540, 960);
    Frame();
    mInput.InjectFingerMove(0, 900, 960);
    Frame();
    mInput.InjectFingerUp(0, 900, 960);
    Frame();
    EXPECT_EQ(clicks, 0);
    // A plain tap afterwards still counts, so the cancelled press left nothing behind that blocks
    // the button.
    Tap({540, 960});
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiEvents, ToggleAndSliderFollowThePointer) {
    engine::GameObject& canvas = MakeCanvas();
    engine::GameObject& toggleObject = MakeRect(canvas, {0, 0}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    AddImage(toggleObject);
    auto* toggle = toggleObject.AddComponent<engine::Toggle>();
    int changes = 0;
    (void)toggle->onValueChanged.Add([&changes](bool) { ++changes; });
    // The slider is a full-width strip from y = 910 to 1010. It overlaps the top of the toggle's
    // area, which ends at 960, so the toggle is tapped low down at (100, 100).
    engine::GameObject& sliderObject = MakeRect(canvas, {0, 0.5f}, {1, 0.5f}, {0, 0}, {0, 100});
    AddImage(sliderObject);
    auto* slider = sliderObject.AddComponent<engine::Slider>();
    Frame();

    Tap({100, 100});
    // The toggle starts on, so a single tap turns it off.
    EXPECT_FALSE(toggle->isOn);
    EXPECT_EQ(changes, 1);
    // This sets the value but skips onValueChanged, so changes stays at 1.
    toggle->SetIsOnWithoutNotify(true);
    EXPECT_TRUE(toggle->isOn);
    EXPECT_EQ(changes, 1);

    // 810 of 1080 across is 0.75 of the slider's width.
    Tap({810, 960});
    EXPECT_NEAR(slider->Value(), 0.75f, 1e-3f);
}

TEST_F(UiEvents, AScrollViewStaysWithinItsContent) {
    engine::GameObject& canvas = MakeCanvas();
    engine::GameObject& view = MakeRect(canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 400});
    AddImage(view);
    // Content 1200 wide in a 400 wide view leaves 800 to scroll. With the content's anchors and
    // pivot at the bottom left, position 0.5 puts its x at -400 and position 1 at -800.
    engine::GameObject& content = MakeRect(view, {0, 0}, {0, 0}, {0, 0}, {1200, 400}, {0, 0});
    auto* scroll = view.AddComponent<engine::ScrollRect>();
    scroll->content.Reset(content.GetComponent<engine::RectTransform>());
    scroll->vertical = false;
    Frame();
    EXPECT_NEAR(scroll->normalizedPosition().x, 0.0f, 1e-4f);
    scroll->SetNormalizedPosition({0.5f, 0.0f});
    Frame();
    EXPECT_NEAR(content.GetComponent<engine::RectTransform>()->anchoredPosition.x, -400.0f, 1e-3f);
    EXPECT_NEAR(scroll->normalizedPosition().x, 0.5f, 1e-4f);
    // A position past the end is held at 1 instead of leaving a gap beside the content.
    scroll->SetNormalizedPosition({3.0f, 0.0f});
    Frame();
    EXPECT_NEAR(scroll->normalizedPosition().x, 1.0f, 1e-4f);
    EXPECT_NEAR(content.GetComponent<engine::RectTransform>()->anchoredPosition.x, -800.0f, 1e-3f);

    // Let go with speed: it keeps moving, slower and slower, and stops at the content's end.
    scroll->SetNormalizedPosition({0.0f, 0.0f});
    Frame();
    // Negative x pulls the content left, which raises the normalized position.
    scroll->SetVelocity({-600.0f, 0.0f});
    float last = 0.0f;
    // Twenty steps are a third of a second. At full speed that would be 200 units, or 0.25 of the
    // 800, so passing 0.1 leaves room for the slowing. The fixture's Frame() does not advance the
    // world, hence the pair of calls.
    for (int i = 0; i < 20; ++i) {
        mWorld.Frame(1.0 / 60.0);
        Frame();
    }
    last = scroll->normalizedPosition().x;
    EXPECT_GT(last, 0.1f);
    EXPECT_LT(glm::length(scroll->velocity()), 600.0f);
    for (int i = 0; i < 300; ++i) {
        mWorld.Frame(1.0 / 60.0);
        Frame();
    }
    EXPECT_GE(scroll->normalizedPosition().x, last);
    EXPECT_LE(scroll->normalizedPosition().x, 1.0f);
    // The comparison is exact: slowing down to almost nothing is not enough.
    EXPECT_EQ(scroll->velocity(), glm::vec2(0.0f)) << "it comes to rest";
}

} // namespace
