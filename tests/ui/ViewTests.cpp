// Full-screen views and their transitions: the order callers rely on, at each time scale.
#include "WindowFixture.h"

#include "engine/ui/CanvasGroup.h"
#include "ui/ViewHandler.h"
#include "ui/ViewTransition.h"
#include "ui/ViewTransitionMask.h"

namespace {

// Opens and closes one view, plainly and behind two kinds of transition, and checks the order in
// which its active state, its place on the dialog stack, the input lock and the callbacks change.
// The test parameter is the time scale, set before the scene is built. The waits are the same at
// each scale, so a step that followed game time would come late at 0.5 and not at all at 0.
class Views : public uitest::WindowFixture, public ::testing::WithParamInterface<float> {
protected:
    void SetUp() override {
        mEngine->GetTime().SetTimeScale(GetParam());
        engine::World& world = mEngine->GetWorld();
        engine::Transform* canvas = mQuit->GetTransform().Parent();
        engine::GameObject& view = world.CreateObject("View", canvas, false);
        view.AddComponent<engine::RectTransform>();
        view.AddComponent<engine::CanvasGroup>();
        mView = view.AddComponent<ViewHandler>();

        engine::GameObject& fade = world.CreateObject("Fade", canvas);
        mFade = fade.AddComponent<ViewTransition>();
        engine::GameObject& cover = world.CreateObject("Cover", &fade.GetTransform(), false);
        cover.AddComponent<engine::RectTransform>();
        mFade->intermediateImage.Reset(cover.AddComponent<engine::CanvasGroup>());
        cover.AddComponent<engine::Image>();

        // The two transitions are built differently: the fade's object is active and has an
        // inactive cover child, while the iris object is itself inactive and comes on when it
        // runs.
        engine::GameObject& iris = world.CreateObject("Iris", canvas, false);
        iris.AddComponent<engine::RectTransform>();
        mIris = iris.AddComponent<ViewTransitionMask>();
        engine::GameObject& mask = world.CreateObject("Mask", &iris.GetTransform());
        // The 2000 square is the open size, to which the last test expects the mask to return.
        mask.AddComponent<engine::RectTransform>()->sizeDelta = {2000, 2000};
        mIris->mask.Reset(mask.AddComponent<engine::Image>());
    }
    bool OnStack() const {
        for (const auto& entry : mStack->stack) {
            if (entry.Get() == mView) return true;
        }
        return false;
    }

    ViewHandler* mView = nullptr;
    ViewTransition* mFade = nullptr;
    ViewTransitionMask* mIris = nullptr;
};

INSTANTIATE_TEST_SUITE_P(TimeScales, Views, ::testing::Values(1.0f, 0.5f, 0.0f));

TEST_P(Views, APlainOpenAndCloseFadeOnRealTimeWithInputOffMeanwhile) {
    mView->Open();
    EXPECT_TRUE(mView->isViewActive());
    EXPECT_TRUE(OnStack()) << "pushed at once, before the fade ends";
    EXPECT_FALSE(DialogStack::IsInputEnabled());
    StepSeconds(0.35);
    EXPECT_TRUE(DialogStack::IsInputEnabled());
    EXPECT_FLOAT_EQ(mView->GetComponent<engine::CanvasGroup>()->alpha, 1.0f);
    int closed = 0;
    mView->OnClosedCallback = [&closed] { ++closed; };
    // Going back takes the view off the stack at once, yet it counts as active until its fade
    // ends. Code that asks for either one gets different answers during those frames.
    Back();
    EXPECT_FALSE(OnStack()) << "popped at the start of the close";
    EXPECT_TRUE(mView->isViewActive());
    StepSeconds(0.35);
    EXPECT_FALSE(mView->isViewActive());
    EXPECT_FALSE(mView->GetGameObject().ActiveSelf());
    EXPECT_EQ(closed, 1);
    EXPECT_TRUE(DialogStack::IsInputEnabled());
}

TEST_P(Views, BehindATransitionTheViewIsInPlaceBeforeTheIntermediateCallback) {
    // Both transitions work on the same view in turn, so the first must leave it closed and off
    // the stack for the second.
    for (ViewTransition* transition : {static_cast<ViewTransition*>(mFade), static_cast<ViewTransition*>(mIris)}) {
        bool intermediate = false;
        bool ready = false;
        mView->OpenWithViewTransition(
            *transition,
            [&] {
                intermediate = true;
                EXPECT_TRUE(mView->GetGameObject().ActiveSelf());
                EXPECT_TRUE(OnStack());
            },
            [&] { ready = true; });
        EXPECT_TRUE(mView->isViewActive());
        EXPECT_FALSE(DialogStack::IsInputEnabled());
        StepSeconds(0.5);
        EXPECT_TRUE(intermediate);
        EXPECT_TRUE(ready);
        EXPECT_TRUE(DialogStack::IsInputEnabled());

        int closed = 0;
        mView->OnClosedCallback = [&closed] { ++closed; };
        intermediate = false;
        // Everything the intermediate callback checks has already happened when it runs: the view
        // is inactive, off the stack, and its closed callback has been called once. The active
        // flag alone waits for the end.
        mView->CloseWithViewTransition(
            *transition,
            [&] {
                intermediate = true;
                EXPECT_FALSE(mView->GetGameObject().ActiveSelf());
                EXPECT_FALSE(OnStack());
                EXPECT_EQ(closed, 1);
                EXPECT_TRUE(mView->isViewActive()) << "active until the transition ends";
            },
            {});
        StepSeconds(0.5);
        EXPECT_TRUE(intermediate);
        EXPECT_FALSE(mView->isViewActive());
        // The callback refers to closed, which dies with this turn of the loop, so it must not
        // stay on the view.
        mView->OnClosedCallback = {};
    }
}

TEST_P(Views, TheIrisReadiesBeforeItGoesAndTheFadeGoesBeforeItReadies) {
    // Both flags start at the opposite of what is expected, so a ready callback that never runs
    // fails the test too.
    bool irisActiveAtReady = false;
    mIris->ChangeState({}, [&] { irisActiveAtReady = mIris->GetGameObject().ActiveSelf(); });
    bool coverActiveAtReady = true;
    mFade->ChangeState({}, [&] { coverActiveAtReady = mFade->intermediateImage.Get()->GetGameObject().ActiveSelf(); });
    StepSeconds(0.5);
    EXPECT_TRUE(irisActiveAtReady);
    EXPECT_FALSE(mIris->GetGameObject().ActiveSelf());
    EXPECT_FALSE(coverActiveAtReady);
}

TEST_P(Views, TheIrisClosedBeforeAReloadKeepsTheScreenCovered) {
    bool ready = false;
    // FadeIn is the closing half alone: the mask shrinks to size 0 and the iris stays active.
    // ResetCenterPosition then restores the full size at once, without a frame in between.
    mIris->FadeIn([&ready] { ready = true; });
    StepSeconds(0.3);
    EXPECT_TRUE(ready);
    EXPECT_TRUE(mIris->GetGameObject().ActiveSelf());
    EXPECT_EQ(mIris->mask.Get()->GetComponent<engine::RectTransform>()->sizeDelta, glm::vec2(0.0f));
    mIris->ResetCenterPosition();
    EXPECT_EQ(mIris->mask.Get()->GetComponent<engine::RectTransform>()->sizeDelta, glm::vec2(2000.0f));
}

} // namespace
