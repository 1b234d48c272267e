// The back key's routing, the dialogs' open and close contract and the shared dim, at the normal
// time scale, the slow motion after a failed run and the pause: window animations run on real time.
#include "WindowFixture.h"

namespace {

using Windows = uitest::WindowFixture;

// Runs each of its tests once per time scale. At scale 0 anything driven by scaled time would
// never finish, so the waits in these tests also prove that the windows use real time.
class WindowStack : public uitest::WindowFixture, public ::testing::WithParamInterface<float> {
protected:
    // Runs after the fixture's constructor, so the scene has had its first two frames before the
    // scale changes.
    void SetUp() override { mEngine->GetTime().SetTimeScale(GetParam()); }
};

INSTANTIATE_TEST_SUITE_P(TimeScales, WindowStack, ::testing::Values(1.0f, 0.5f, 0.0f));

TEST_P(WindowStack, BackWithNothingOpenOpensTheQuitDialogUnlessTheRunFlowTakesIt) {
    mRunFlow->handles = true;
    Back();
    EXPECT_EQ(mRunFlow->backKeys, 1);
    EXPECT_FALSE(mQuit->isOpen());

    mRunFlow->handles = false;
    Back();
    EXPECT_TRUE(mQuit->isOpen());
    EXPECT_EQ(mStack->Count(), 1);
    EXPECT_EQ(mDim->refcount, 1);
}

TEST_P(WindowStack, BackGoesToTheTopmostWindowOnlyAfterItsSlide) {
    mQuit->Open();
    // A single frame leaves the window in the middle of its slide, so the key that follows must be
    // dropped and not kept for later.
    Step();
    Back(); // still sliding in: ignored
    EXPECT_TRUE(mQuit->isOpen());
    EXPECT_FALSE(mQuit->IsClosing());
    StepSeconds(0.4);
    Back();
    EXPECT_TRUE(mQuit->IsClosing());
    // The window leaves the stack as soon as its close begins, while isOpen lasts until it has
    // slid out, which 0.7 s allows for.
    EXPECT_EQ(mStack->Count(), 0);
    StepSeconds(0.7);
    EXPECT_FALSE(mQuit->isOpen());
    EXPECT_EQ(mRunFlow->backKeys, 0) << "the window took the key";
}

// Ignores the back key and records what reaches it.
class StubbornDialog : public DialogHandler {
public:
    int backs = 0;
    bool IgnoreBackButton() override { return true; }
    void OnBackButton() override { ++backs; }
};

TEST_P(WindowStack, ATopmostWindowThatIgnoresTheKeyKeepsItFromThoseBelow) {
    mQuit->Open();
    // Created on the quit dialog's canvas and opened after it, so it is on top when the key
    // arrives.
    auto* stubborn = MakeDialog<StubbornDialog>(mQuit->GetTransform().Parent()->GetGameObject(), "Stubborn");
    stubborn->Open();
    StepSeconds(0.4);
    Back();
    // Neither window reacts: the top one does not get the key, and it is not passed down to the
    // quit dialog.
    EXPECT_EQ(stubborn->backs, 0);
    EXPECT_FALSE(mQuit->IsClosing());
    EXPECT_EQ(mStack->Count(), 2);
}

TEST_P(WindowStack, TheInputSwitchSilencesTheBackKey) {
    DialogStack::SetInputEnabled(false);
    Back();
    EXPECT_FALSE(mQuit->isOpen());
    EXPECT_EQ(mRunFlow->backKeys, 0);
    // The switch is static and the fixture does not restore it, so this line also gives the back
    // key to the tests that follow.
    DialogStack::SetInputEnabled(true);
    Back();
    EXPECT_TRUE(mQuit->isOpen());
}

TEST_P(WindowStack, OpeningAnOpenDialogChangesNothing) {
    mQuit->Open();
    // Opens again in the same frame, and below once more a frame later. Either one, if counted,
    // would leave the dim with a count that a single close cannot bring to 0.
    mQuit->Open();
    Step();
    mQuit->Open();
    EXPECT_EQ(mStack->Count(), 1);
    EXPECT_EQ(mDim->refcount, 1);
}

TEST_P(WindowStack, TwoDialogsShareTheDim) {
    mQuit->Open();
    mOther->Open();
    StepSeconds(0.4);
    // Two holders do not darken the screen twice: the alpha is 0.5 with one dialog or with two.
    EXPECT_NEAR(DimAlpha(), 0.5f, 1e-4f);
    EXPECT_EQ(mDim->refcount, 2);

    mOther->Close();
    StepSeconds(0.3);
    EXPECT_NEAR(DimAlpha(), 0.5f, 1e-4f) << "the first close leaves the dim";
    mQuit->Close();
    // Falls between two moments of the hide: after 0.25 s the fade is over, but the object is not
    // yet deactivated.
    StepSeconds(0.25);
    EXPECT_NEAR(DimAlpha(), 0.0f, 1e-4f);
    EXPECT_TRUE(mDim->GetGameObject().ActiveSelf()) << "still up until 0.4 s after the hide";
    // Shown again within the 0.4 s: the deactivation is cancelled.
    mPause->Open();
    // By now 0.75 s have passed since the hide, well beyond the 0.4 s mark, so a deactivation
    // still pending would have switched the dim off.
    StepSeconds(0.5);
    EXPECT_TRUE(mDim->GetGameObject().ActiveSelf());
    EXPECT_EQ(mDim->refcount, 1);
    mPause->Close();
    StepSeconds(0.5);
    EXPECT_FALSE(mDim->GetGameObject().ActiveSelf());
    EXPECT_EQ(mDim->refcount, 0);
}

TEST_P(WindowStack, ADimClickClosesTheWindowOverItUnlessClicksAreOff) {
    int handled = 0;
    mDim->ClickHandler = [&handled, this] {
        // The click handler runs before the window's close request.
        EXPECT_FALSE(mQuit->IsClosing());
        ++handled;
    };
    mQuit->Open();
    StepSeconds(0.4);
    // The flag blocks the whole click, both the custom handler and the close request.
    DimController::disableDimClick = true;
    mDim->OnClicked();
    EXPECT_EQ(handled, 0);
    EXPECT_FALSE(mQuit->IsClosing());
    DimController::disableDimClick = false;
    mDim->OnClicked();
    EXPECT_EQ(handled, 1);
    EXPECT_TRUE(mQuit->IsClosing());
    // The dialog is no longer open once it has gone: a late click reaches nothing.
    StepSeconds(0.7);
    // Called directly, so it arrives although the window has gone. The handler still counts it,
    // but there is no open window left to release the dim a second time.
    mDim->OnClicked();
    EXPECT_EQ(handled, 2);
    EXPECT_FALSE(mQuit->isOpen());
    EXPECT_EQ(mDim->refcount, 0) << "the count never drops below zero";
}

TEST_P(WindowStack, OneCloseAShowingTheCallbackPopAndDimHideOnce) {
    int callbacks = 0;
    mOther->OnClosedCallback = [&callbacks] { ++callbacks; };
    mOther->Open();
    mQuit->Open();
    StepSeconds(0.4);
    // The quit dialog was opened later, so this closes a window from below the top of the stack.
    mOther->Close();
    // A second close during the first must not repeat its effects: one callback, and the dim count
    // goes from 2 to 1, not to 0.
    mOther->Close2(true);
    EXPECT_EQ(callbacks, 1);
    EXPECT_EQ(mDim->refcount, 1) << "the quit dialog still holds the dim";
    // Forced during the close: only the deactivation is left.
    mOther->CloseForce();
    EXPECT_FALSE(mOther->isOpen());
    EXPECT_EQ(callbacks, 1);
    EXPECT_EQ(mDim->refcount, 1);
    // On a closed dialog neither does anything.
    mOther->CloseForce();
    mOther->Close2(false);
    EXPECT_EQ(callbacks, 1);
    EXPECT_EQ(mStack->Count(), 1);
}

TEST_P(WindowStack, ReopeningWhileClosingGoesBackToOpening) {
    mQuit->Open();
    StepSeconds(0.4);
    mQuit->Close();
    StepSeconds(0.2);
    mQuit->Open();
    // A full second is longer than a close takes, so a deactivation left over from the first close
    // would show by now.
    StepSeconds(1.0);
    EXPECT_TRUE(mQuit->isOpen()) << "the pending deactivation was cancelled";
    EXPECT_EQ(mStack->Count(), 1);
    EXPECT_EQ(mDim->refcount, 1);
}

TEST_P(WindowStack, ADialogClosedForcedRunsEverythingAtOnce) {
    int callbacks = 0;
    mQuit->OnClosedCallback = [&callbacks] { ++callbacks; };
    mQuit->Open();
    Step();
    mQuit->CloseForce();
    // No frame runs between the forced close and these checks, so even the dim goes at once,
    // without its usual delay.
    EXPECT_FALSE(mQuit->isOpen());
    EXPECT_FALSE(mDim->GetGameObject().ActiveSelf());
    EXPECT_EQ(callbacks, 1);
    EXPECT_EQ(mStack->Count(), 0);
}

TEST_F(Windows, PauseRemembersTheSlowMotionAndAResumeThenPauseStaysPaused) {
    engine::Time& time = mEngine->GetTime();
    // Set before the pause, so that the value to restore is 0.5 and cannot be confused with a
    // plain reset to 1.
    time.SetTimeScale(0.5f);
    mManager->OpenPauseDialog();
    EXPECT_EQ(time.timeScale(), 0.0f);
    EXPECT_TRUE(mManager->isPaused);
    StepSeconds(0.4);
    mPause->OnClose();
    // The resume is delayed and has to count real time, because the scale is still 0 while it
    // waits.
    StepSeconds(0.5);
    EXPECT_FLOAT_EQ(time.timeScale(), 0.5f);
    EXPECT_FALSE(mManager->isPaused);

    time.SetTimeScale(1.0f);
    // Nothing is paused here, so the call must not bring back the 0.5 remembered from the earlier
    // pause.
    mManager->GamePauseOff();
    StepSeconds(0.5);
    EXPECT_FLOAT_EQ(time.timeScale(), 1.0f);

    mManager->GamePauseOn();
    mManager->GamePauseOff();
    // The second pause comes while the scale is still 0. If it remembered that 0, the last resume
    // below would leave the game frozen instead of returning to 1.
    mManager->GamePauseOn();
    StepSeconds(0.5);
    EXPECT_EQ(time.timeScale(), 0.0f) << "the pending resume was cancelled";
    EXPECT_TRUE(mManager->isPaused);
    mManager->GamePauseOff();
    StepSeconds(0.5);
    EXPECT_FLOAT_EQ(time.timeScale(), 1.0f);
}

TEST_F(Windows, ExitToHomeEndsThePauseAndRestartsTheRun) {
    mManager->OpenPauseDialog();
    StepSeconds(0.4);
    mPause->OnExitToHome();
    EXPECT_EQ(mRunFlow->restarts, 1);
    // Checked without a frame in between: the dialog closes at once, while the time scale gets
    // half a second to return.
    EXPECT_FALSE(mPause->isOpen());
    StepSeconds(0.5);
    EXPECT_FLOAT_EQ(mEngine->GetTime().timeScale(), 1.0f);
}

TEST_F(Windows, QuitLogsAndEndsTheApplication) {
    mQuit->Open();
    StepSeconds(0.4);
    mQuit->OnQuit();
    // Quitting only raises a request on the platform, so the test process carries on.
    EXPECT_TRUE(mEngine->GetPlatform().IsQuitRequested);
}

} // namespace
