// The menu widgets and the video button, on the headless window fixture.
#include "WindowFixture.h"

#include "engine/components/Text.h"
#include "engine/log/LogCapture.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollRect.h"
#include "services/VideoAds.h"
#include "ui/ButtonHighlight.h"
#include "ui/ButtonTextPressedPosition.h"
#include "ui/DynamicDragThreshold.h"
#include "ui/EffectCollect.h"
#include "ui/ImageRandomizer.h"
#include "ui/ScrollSnapScript.h"
#include "ui/SpriteRandomizer.h"
#include "engine/components/MeshRenderer.h"
#include "engine/components/RenderSystem.h"
#include "engine/ui/SpriteRenderer.h"
#include "ui/TapHandler.h"
#include "ui/ToggleSimple.h"
#include "ui/UIVideoButton.h"
#include "FakeAdsAdapter.h"

namespace {

// Adds a fake-backed ad service and a widget factory to the window fixture. Tests drive ad
// readiness through mAdapter and hang their objects on the canvas that already holds the dialogs.
class Widgets : public uitest::WindowFixture {
protected:
    Widgets() {
        // The base fixture keeps no member for its canvas, so it is reached through the quit
        // dialog, which was created as a direct child of it.
        mCanvas = mQuit->GetTransform().Parent();
        mAds = mEngine->GetWorld().CreateObject("VideoAds").AddComponent<VideoAds>();
        mAds->implAds = &mAdapter;
    }
    // Makes an image of the given size on the shared canvas. Pass active as false when components
    // or fields must be in place before the object starts: the test fills them in and then calls
    // SetActive(true).
    engine::GameObject& Rect(glm::vec2 size, bool active = true) {
        engine::GameObject& object = mEngine->GetWorld().CreateObject("Widget", mCanvas, active);
        object.AddComponent<engine::RectTransform>()->sizeDelta = size;
        object.AddComponent<engine::Image>();
        return object;
    }

    engine::Transform* mCanvas = nullptr;
    VideoAds* mAds = nullptr;
    uitest::FakeAdsAdapter mAdapter;
};

// One row of the table: the first three fields are inputs, the last three what the button must
// show right after activation. The rows are filled by position, so a reordered field changes the
// meaning of each row without a compile error.
struct VideoCase {
    bool Ready;
    bool Capped;
    bool HideWhenNoAd;
    bool Interactable;
    bool ButtonEnabled;
    float Alpha;
};

// Capped for its placement: the video button's cap answer.
class CappedButton : public UIVideoButton {
public:
    bool capped = false;
    bool IsCapOk() const override { return !capped; }
};

class VideoButtonTable : public Widgets, public ::testing::WithParamInterface<VideoCase> {};

// Checks the button twice: once as it comes up from the row's inputs, and once after the adapter
// reports an ad. Being pressable and being drawn dimmed are separate answers, so both are checked
// each time.
TEST_P(VideoButtonTable, PressableOnlyWhenReadyAndNotCapped) {
    const VideoCase& c = GetParam();
    mAdapter.ready = c.Ready;
    engine::GameObject& object = Rect({300, 120}, false);
    object.AddComponent<engine::Button>();
    auto* video = object.AddComponent<CappedButton>();
    video->capped = c.Capped;
    video->hideWhenNoAd = c.HideWhenNoAd;
    video->fadeOutImages.emplace_back(object.GetComponent<engine::Image>());
    // Activation comes last, so the button starts with the row's readiness, cap and hide setting
    // already in place.
    object.SetActive(true);
    EXPECT_EQ(object.GetComponent<engine::Button>()->interactable, c.Interactable);
    // Enabled() is not interactable: without hideWhenNoAd an unavailable button stays enabled and
    // at full alpha but cannot be pressed. With it, the component is disabled too and the listed
    // image drops to 0.5.
    EXPECT_EQ(object.GetComponent<engine::Button>()->Enabled(), c.ButtonEnabled);
    EXPECT_FLOAT_EQ(object.GetComponent<engine::Image>()->color.a, c.Alpha);

    // The network's report: the cap counts for pressing, not for drawing.
    mAdapter.SetReady(*mAds, true);
    // The ready, capped and hiding row shows the difference: it starts at alpha 0.5 and ends at
    // 1.0, yet stays unpressable. Its adapter was ready from the start, so the report itself has
    // to refresh the button, not a change from false to true.
    EXPECT_EQ(object.GetComponent<engine::Button>()->interactable, !c.Capped);
    EXPECT_FLOAT_EQ(object.GetComponent<engine::Image>()->color.a, 1.0f);
}

INSTANTIATE_TEST_SUITE_P(Table, VideoButtonTable,
                         ::testing::Values(VideoCase{true, false, false, true, true, 1.0f},
                                           VideoCase{true, true, false, false, true, 1.0f},
                                           VideoCase{false, false, false, false, true, 1.0f},
                                           VideoCase{false, false, true, false, false, 0.5f},
                                           VideoCase{true, true, true, false, false, 0.5f},
                                           VideoCase{true, false, true, true, true, 1.0f}));

TEST_F(Widgets, PulsesRestoreTheFirstScaleWhenStopped) {
    mAdapter.ready = true;
    engine::GameObject& object = Rect({300, 120});
    // Set before the two components exist, and not to 1, so that a stop which put the scale back
    // to a plain 1 would fail the checks below.
    object.GetTransform().SetLocalScale({0.8f, 0.8f, 1.0f});
    object.AddComponent<engine::Button>();
    auto* video = object.AddComponent<UIVideoButton>();
    auto* highlight = object.AddComponent<ButtonHighlight>();
    highlight->SetAnimationRoutine(true);
    EXPECT_TRUE(video->IsPulsing());
    Step(4);
    EXPECT_NE(object.GetTransform().LocalScale().x, 0.8f) << "mid-pulse";
    // Both components can pulse the same transform, so both are stopped before the scale is
    // compared.
    video->SetAnimationRoutine(false);
    highlight->SetAnimationRoutine(false);
    EXPECT_FLOAT_EQ(object.GetTransform().LocalScale().x, 0.8f);
    // Ten more frames would expose a pulse that outlived the stop and went on writing the scale.
    Step(10);
    EXPECT_FLOAT_EQ(object.GetTransform().LocalScale().x, 0.8f);
}

class Snap : public Widgets {
protected:
    // Builds a 400 wide view over a row of pages of the same width. Three screens give content
    // 1200 wide, so 800 of it can scroll and the pages rest at 0, 0.5 and 1.
    ScrollSnapScript& MakePager(int screens) {
        engine::GameObject& view = Rect({400, 400}, false);
        engine::GameObject& content = mEngine->GetWorld().CreateObject("Content", &view.GetTransform());
        auto* rect = content.AddComponent<engine::RectTransform>();
        // With both anchors on one point, sizeDelta is the content's full size and not a margin
        // around the view.
        rect->anchorMin = rect->anchorMax = rect->pivot = {0, 0};
        // At least two pages of width are laid out even for a smaller count, so the one-screen
        // test still has something to scroll.
        rect->sizeDelta = {400.0f * static_cast<float>(std::max(screens, 2)), 400.0f};
        auto* scroll = view.AddComponent<engine::ScrollRect>();
        scroll->content.Reset(rect);
        scroll->vertical = false;
        auto* snap = view.AddComponent<ScrollSnapScript>();
        // Assigned while the view is inactive, so the pager starts with this count and can correct
        // it on activation.
        snap->screens = screens;
        view.SetActive(true);
        Step(2);
        return *snap;
    }
    engine::ScrollRect& ScrollOf(ScrollSnapScript& snap) { return *snap.GetComponent<engine::ScrollRect>(); }
    // Plays a whole drag without moving a pointer. Position and velocity are written between the
    // two handlers because OnEndDrag picks the page from the state it finds; set afterwards, they
    // would come too late.
    void Drag(ScrollSnapScript& snap, float position, glm::vec2 velocity) {
        engine::PointerEventData data;
        snap.OnDrag(data);
        ScrollOf(snap).SetHorizontalNormalizedPosition(position);
        ScrollOf(snap).SetVelocity(velocity);
        snap.OnEndDrag(data);
    }
};

TEST_F(Snap, FewerThanTwoScreensAreTakenAsTwo) {
    // Created before the pager, since the message is logged while the pager is being set up.
    engine::LogCapture log;
    ScrollSnapScript& snap = MakePager(1);
    EXPECT_EQ(snap.screens, 2);
    EXPECT_TRUE(log.ContainsPart("\"screens\""));
    // Two pages lie at 0 and 1, so one step is the whole normalized range.
    EXPECT_FLOAT_EQ(snap.stepSize, 1.0f);
}

TEST_F(Snap, AQuickFlickTurnsThePageAndASlowDragSnapsBack) {
    ScrollSnapScript& snap = MakePager(3);
    int ended = -1;
    (void)snap.OnDragEnd.Add([&ended](int page) { ended = page; });
    // At 0.1 the nearest page is still page 0, so only the speed can turn the page. A negative x
    // velocity leads to the next one.
    Drag(snap, 0.1f, {-1200.0f, 0.0f});
    // Checked before any frame runs: the event arrives within OnEndDrag, ahead of the glide that
    // the next 120 frames (two seconds) leave time for.
    EXPECT_EQ(ended, 1);
    Step(120);
    EXPECT_NEAR(ScrollOf(snap).horizontalNormalizedPosition(), 0.5f, 0.01f);
    EXPECT_EQ(snap.selectedPage, 1);

    // Starts from page 1, where the first drag ended. At 100 units the speed is too low to turn
    // the page, so the pager returns from 0.6 to 0.5.
    Drag(snap, 0.6f, {-100.0f, 0.0f});
    Step(120);
    EXPECT_NEAR(ScrollOf(snap).horizontalNormalizedPosition(), 0.5f, 0.01f) << "slow: back to the page it started on";
}

TEST_F(Snap, BeyondEitherEndNoSnapButTheDragEndStillComes) {
    ScrollSnapScript& snap = MakePager(3);
    int ended = -1;
    (void)snap.OnDragEnd.Add([&ended](int page) { ended = page; });
    // The content already rests at the far end, so there is nothing to glide to, but listeners
    // still get the last page, index 2.
    Drag(snap, 1.0f, {0.0f, 0.0f});
    EXPECT_FALSE(snap.LerpH);
    EXPECT_EQ(ended, 2);
}

TEST_F(Snap, PagesAreClampedAndTheEndsDoNotMove) {
    ScrollSnapScript& snap = MakePager(3);
    snap.ScrollPrev();
    EXPECT_FALSE(snap.LerpH) << "already on the first page";
    // With three pages the highest index is 2, so 99 becomes 2. Likewise -5 becomes 0 further
    // down.
    snap.ScrollToPage(99);
    Step(120);
    EXPECT_EQ(snap.selectedPage, 2);
    EXPECT_TRUE(snap.IsInLastPage());
    snap.ScrollNext();
    EXPECT_FALSE(snap.LerpH);
    snap.SelectPage(-5);
    // One frame is enough here, where ScrollToPage was given 120: SelectPage reaches its page
    // without the long glide.
    Step();
    EXPECT_TRUE(snap.IsInFirstPage());
}

TEST_F(Widgets, FourPressesWithinASecondRaiseTheFourTapEventOnce) {
    engine::GameObject& object = Rect({100, 100});
    auto* tap = object.AddComponent<TapHandler>();
    int fours = 0;
    int downs = 0;
    (void)tap->onFourClicks.Add([&fours] { ++fours; });
    (void)tap->onDown.Add([&downs] { ++downs; });
    engine::PointerEventData data;
    for (int i = 0; i < 4; ++i) {
        // The presses come 5 frames apart, so the fourth lands 15 frames, or 0.25 s, after the
        // first.
        tap->OnPointerDown(data);
        Step(5);
    }
    EXPECT_EQ(fours, 1);
    EXPECT_EQ(tap->clicked, 0) << "the count starts again";
    // Slow presses never make four.
    for (int i = 0; i < 5; ++i) {
        // At 40 frames apart two presses can share a second, but the fourth comes 120 frames, or 2
        // s, after the first. The down event still counts each press: 4 + 5 = 9.
        tap->OnPointerDown(data);
        Step(40);
    }
    EXPECT_EQ(fours, 1);
    EXPECT_EQ(downs, 9);
}

TEST_F(Widgets, TheDragThresholdFollowsTheScreenDensity) {
    // At 480 dpi the threshold grows from 10 to 30; at 120 dpi it stays at 10 and does not shrink
    // below the configured value.
    for (const auto& [dpi, expected] : {std::pair{480.0f, 30}, std::pair{120.0f, 10}}) {
        engine::EventSystem* events = engine::EventSystem::Current(mEngine->GetWorld());
        ASSERT_NE(events, nullptr);
        // Both passes share one event system and the component writes to it, so the second pass
        // would otherwise begin with the first one's 30.
        events->pixelDragThreshold = 10;
        // The density has to be in place before the component is created and takes it into
        // account.
        mEngine->GetInput().SetDpi(dpi);
        engine::GameObject& object = mEngine->GetWorld().CreateObject("Threshold");
        object.AddComponent<DynamicDragThreshold>();
        Step();
        EXPECT_EQ(events->pixelDragThreshold, expected) << dpi;
    }
}

TEST_F(Widgets, ASimpleToggleShowsItsStateAndNotifiesOnlyWhenAsked) {
    engine::GameObject& object = Rect({100, 100}, false);
    engine::GameObject& on = mEngine->GetWorld().CreateObject("On", &object.GetTransform());
    on.AddComponent<engine::RectTransform>();
    auto* onImage = on.AddComponent<engine::Image>();
    auto* toggle = object.AddComponent<ToggleSimple>();
    // The "on" picture is a child object that is switched as a whole, while the toggle's own Image
    // serves as the "off" picture and is only disabled.
    toggle->imageIsOn.Reset(onImage);
    object.SetActive(true);
    int changes = 0;
    int clicks = 0;
    (void)toggle->OnValueChanged().Add([&changes] { ++changes; });
    (void)toggle->onClick.Add([&clicks] { ++clicks; });
    toggle->SetIsOnWithoutNotify(true);
    EXPECT_TRUE(toggle->isOn());
    EXPECT_TRUE(on.ActiveSelf());
    EXPECT_FALSE(object.GetComponent<engine::Image>()->Enabled());
    EXPECT_EQ(changes, 0);
    engine::PointerEventData data;
    // Pressing only changes the picture. The calls follow the order of a real tap (down, up,
    // click), and all three together may count one change and one click.
    toggle->OnPointerDown(data);
    EXPECT_FALSE(on.ActiveSelf()) << "while pressed the off image shows";
    toggle->OnPointerUp(data);
    toggle->OnPointerClick(data);
    EXPECT_FALSE(toggle->isOn());
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(on.ActiveSelf());
}

TEST_F(Widgets, APressedCaptionComesBackExactlyOnRelease) {
    engine::GameObject& object = Rect({300, 120}, false);
    auto* button = object.AddComponent<engine::Button>();
    engine::GameObject& caption = mEngine->GetWorld().CreateObject("Caption", &object.GetTransform());
    auto* rect = caption.AddComponent<engine::RectTransform>();
    rect->anchoredPosition = {3.0f, 10.0f};
    auto* pressed = object.AddComponent<ButtonTextPressedPosition>();
    pressed->rectTransforms.emplace_back(rect);
    pressed->offsetX = 2;
    object.SetActive(true);
    engine::PointerEventData data;
    pressed->OnPointerDown(data);
    // x moves by the offset set above, 3 + 2 = 5. y goes from 10 to 2 through the component's
    // default vertical offset, which the test leaves alone.
    EXPECT_EQ(rect->anchoredPosition, glm::vec2(5.0f, 2.0f));
    pressed->OnPointerUp(data);
    // Compared exactly, without a tolerance, so repeated presses cannot let the caption drift.
    EXPECT_EQ(rect->anchoredPosition, glm::vec2(3.0f, 10.0f));
    // Pressed while not interactable, released after it became so: nothing moves.
    button->interactable = false;
    pressed->OnPointerDown(data);
    button->interactable = true;
    // A release that took the offset back without a matching press would leave the caption at (1,
    // 18).
    pressed->OnPointerUp(data);
    EXPECT_EQ(rect->anchoredPosition, glm::vec2(3.0f, 10.0f));
}

TEST_F(Widgets, ACollectEffectHandsBackItsExtra) {
    engine::GameObject& target = Rect({50, 50});
    target.GetTransform().SetLocalPosition({300.0f, 200.0f, 0.0f});
    engine::GameObject& coin = Rect({50, 50});
    auto* effect = coin.AddComponent<EffectCollect>();
    // -1 stands for "not called yet", which the extra of 7 cannot be mistaken for.
    int got = -1;
    effect->RunAnimation(target.GetTransform(), [&got](int extra) { got = extra; }, 7);
    // The two waits bracket the callback: not yet after 1.1 s, but done by 1.3 s.
    StepSeconds(1.1);
    EXPECT_EQ(got, -1);
    StepSeconds(0.2);
    EXPECT_EQ(got, 7);
    // Local positions can be compared because coin and target share the canvas as parent.
    EXPECT_NEAR(coin.GetTransform().LocalPosition().x, 300.0f, 0.5f);
}

TEST_F(Widgets, AnEmptyRandomiserChangesNothing) {
    engine::GameObject& object = Rect({50, 50}, false);
    object.GetComponent<engine::Image>()->sprite = "Sprites/Coin";
    object.AddComponent<ImageRandomizer>();
    // The randomizer's list is left empty, so activation has nothing to pick from and must keep
    // the sprite set above.
    object.SetActive(true);
    EXPECT_EQ(object.GetComponent<engine::Image>()->sprite, "Sprites/Coin");
}

} // namespace

namespace {

TEST_F(Widgets, ASpriteRandomizerPicksOneOfItsSpritesForTheWorldSprite) {
    engine::GameObject& object = mEngine->GetWorld().CreateObject("Decor", nullptr, false);
    auto* sprite = object.AddComponent<engine::SpriteRenderer>();
    object.AddComponent<SpriteRandomizer>()->sprites = {"Sprites/Coin", "Sprites/Ticket"};
    object.SetActive(true);
    // The pick is random, so either name passes.
    EXPECT_TRUE(sprite->sprite == "Sprites/Coin" || sprite->sprite == "Sprites/Ticket");
    // The test adds no MeshRenderer itself; it has to come with the sprite components.
    const auto* renderer = object.GetComponent<engine::MeshRenderer>();
    ASSERT_NE(renderer, nullptr);
    const engine::Material* material = mEngine->Renderer().Device().GetMaterial(renderer->SharedMaterial());
    ASSERT_NE(material, nullptr);
    EXPECT_TRUE(material->IsTransparent);
    EXPECT_FALSE(material->IsLit);
    // The absolute value lets a mirrored sprite with an x scale of -1 pass as well.
    EXPECT_EQ(std::abs(object.GetTransform().LocalScale().x), 1.0f);
}

} // namespace
