// The dialog manager's rating decision, the template dialogs it makes for one showing, and what
// each prompt button stores.
#include "FakeAdsAdapter.h"
#include "WindowFixture.h"

#include "core/RemoteConfig.h"
#include "engine/log/LogCapture.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/ui/Button.h"
#include "services/Analytics.h"
#include "services/LocalNotificationService.h"
#include "services/NativeRateManager.h"
#include "services/VideoAds.h"
#include "ui/DialogAdSettings.h"
#include "ui/DialogNotificationAuthorization.h"
#include "ui/DialogRateMe.h"
#include "ui/ViewHandler.h"

namespace {

// Drives the dialog manager in a running engine and reads back what it left behind. The
// constructor gives a test emptied preferences, fixed remote defaults, an ads facade over a
// counting adapter and a parent object for dialogs. A test then opens a dialog through mManager,
// steps frames so that delayed closing and destruction can happen, and checks the stored keys, the
// manager's handle to the dialog and the static dim flag.
class Manager : public uitest::WindowFixture {
protected:
    Manager() {
        // The order matters: after the reset a first read fills the table, and the two overrides
        // go in last, so that the tests count with a step of 3 objects and the own prompt switched
        // on.
        RemoteConfig::Reset();
        (void)RemoteConfig::GetRemoteConfigValueInt(RemoteConfig::kRatemeAfterObjects); // fills the table
        RemoteConfig::remoteDefaults[RemoteConfig::kRatemeAfterObjects] = std::int64_t{3};
        RemoteConfig::remoteDefaults[RemoteConfig::kUseOwnRateme] = true;
        engine::World& world = mEngine->GetWorld();
        mAnalytics = world.CreateObject("Analytics").AddComponent<Analytics>();
        mAds = world.CreateObject("VideoAds").AddComponent<VideoAds>();
        // The facade works through a plain pointer to the fixture's own adapter, so a test can
        // read mAdapter.gdprUpdates to see what VideoAds passed on.
        mAds->implAds = &mAdapter;
        engine::GameObject& parent = world.CreateObject("DialogParent", mQuit->GetTransform().Parent());
        parent.AddComponent<engine::RectTransform>();
        mManager->dialogParent.Reset(&parent);
        Prefs().DeleteAll();
        // A static switch that one test below turns off; setting it here keeps that from reaching
        // the next test in the process.
        DialogManager::useOwnRateMeDialog = true;
    }
    // The remote table is static too, so the overrides are dropped before another test reads it.
    ~Manager() override { RemoteConfig::Reset(); }
    engine::PrefsStore& Prefs() { return mEngine->Prefs(); }

    Analytics* mAnalytics = nullptr;
    VideoAds* mAds = nullptr;
    uitest::FakeAdsAdapter mAdapter;
};

TEST_F(Manager, TheRatingPromptWaitsForObjectsAndSessionsAndMovesItsThreshold) {
    // The emptied preferences hold no threshold yet, so five sessions and 3 objects open the
    // prompt. Opening it at 3 stores 3 + 3 = 6 in RATE_O: 5 objects then fall short and 6 are
    // enough.
    Prefs().SetInt("session", 5);
    EXPECT_TRUE(mManager->ShouldOpenRateMe(3));
    mManager->OpenRateMeDialog(3, {});
    EXPECT_EQ(Prefs().GetInt("RATE_O", 0), 6);
    EXPECT_FALSE(mManager->ShouldOpenRateMe(5));
    EXPECT_TRUE(mManager->ShouldOpenRateMe(6));

    // One session, or fewer than two objects: never, whatever the threshold.
    Prefs().SetInt("RATE_O", 0);
    // With the threshold at 0 a single object would reach it, so this refusal comes from the
    // minimum of two objects.
    EXPECT_FALSE(mManager->ShouldOpenRateMe(1));
    Prefs().SetInt("session", 1);
    EXPECT_FALSE(mManager->ShouldOpenRateMe(50));
    // Five sessions and 50 objects would open the prompt again, which leaves the stored answer as
    // the one reason to refuse.
    Prefs().SetInt("session", 5);
    for (const int answered : {DialogRateMe::RATE_NEVER_ASK, DialogRateMe::RATE_RATED}) {
        Prefs().SetInt("RATE", answered);
        EXPECT_FALSE(mManager->ShouldOpenRateMe(50)) << answered;
    }
}

TEST_F(Manager, WithoutTheOwnPromptThePlatformIsAskedAndTheThresholdStillMoves) {
    DialogManager::useOwnRateMeDialog = false;
    // The request counter is static and may hold requests from earlier tests, so the difference is
    // checked. There is no own dialog to wait for: the callback has run by the time
    // OpenRateMeDialog returns, and the threshold becomes 4 + 3 = 7.
    const int before = NativeRateManager::requests;
    int closed = 0;
    mManager->OpenRateMeDialog(4, [&closed] { ++closed; });
    EXPECT_EQ(NativeRateManager::requests, before + 1);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(mManager->rateMeDialog.Get(), nullptr);
    EXPECT_EQ(Prefs().GetInt("RATE_O", 0), 7);
}

// One row per button: Method is the name handed to CallMethod, Stored the value RATE must hold
// afterwards.
struct PromptButton {
    const char* Method;
    int Stored;
    const char* Action;
};

class PromptButtons : public Manager, public ::testing::WithParamInterface<PromptButton> {};

TEST_P(PromptButtons, EachAnswerStoresItsState) {
    int closed = 0;
    mManager->ShowOwnRatingDialog([&closed] { ++closed; });
    DialogRateMe* prompt = mManager->rateMeDialog.Get();
    ASSERT_NE(prompt, nullptr);
    EXPECT_TRUE(prompt->isOpen());
    EXPECT_EQ(Prefs().GetInt("RATE_IM", 0), 1);
    EXPECT_TRUE(DimController::disableDimClick);
    StepSeconds(0.4);
    // 7 is no button's answer, so a row that expects 0 proves that the button wrote it. The
    // fallback of 99 below likewise tells a stored 0 from a key that is gone.
    Prefs().SetInt("RATE", 7);
    ASSERT_TRUE(prompt->CallMethod(GetParam().Method));
    EXPECT_EQ(Prefs().GetInt("RATE", 99), GetParam().Stored);
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(DimController::disableDimClick);
    // Just past the 1.5 s delay, so the handle must have gone null by itself.
    StepSeconds(1.6);
    EXPECT_EQ(mManager->rateMeDialog.Get(), nullptr) << "destroyed 1.5 s after its close";
}

// Later and close both store 0, which does not block a later prompt; never stores -1, which does.
INSTANTIATE_TEST_SUITE_P(Answers, PromptButtons,
                         ::testing::Values(PromptButton{"OnLater", 0, "later"}, PromptButton{"OnNever", -1, "never"},
                                           PromptButton{"OnRate", 1, "ok"}, PromptButton{"OnClose", 0, "close"}));

TEST_F(Manager, ADimTapRightAfterNeverKeepsTheAnswer) {
    mManager->ShowOwnRatingDialog({});
    DialogRateMe* prompt = mManager->rateMeDialog.Get();
    ASSERT_NE(prompt, nullptr);
    StepSeconds(0.4);
    mDim->OnClicked(); // blocked while the prompt is open
    EXPECT_FALSE(prompt->IsClosing());
    prompt->OnNever();
    // Answering has lifted the block on dim clicks while the prompt is still on its way out, so
    // this tap gets through. It must not replace the stored -1 with the 0 that a plain close
    // stores.
    mDim->OnClicked();
    Step();
    EXPECT_EQ(Prefs().GetInt("RATE", 99), DialogRateMe::RATE_NEVER_ASK);
}

TEST_F(Manager, AMissingTemplateIsLoggedAndLeavesNothing) {
    engine::LogCapture log;
    const int objects = mEngine->GetWorld().ObjectCount();
    EXPECT_EQ(DialogHandler::InstantiateDialog<DialogRateMe>(mEngine->GetWorld(), "Dialogs/NoSuchDialog", nullptr), nullptr);
    // A template without the component: the copy goes too.
    EXPECT_EQ(DialogHandler::InstantiateDialog<DialogRateMe>(mEngine->GetWorld(), DialogManager::kAdSettingsPath, nullptr), nullptr);
    // The objects are counted after a frame, so that a copy whose destruction waits for the end of
    // the frame is gone as well.
    Step();
    EXPECT_EQ(mEngine->GetWorld().ObjectCount(), objects);
    EXPECT_TRUE(log.ContainsPart(std::string(DialogHandler::kInstantiateError) + "no dialog template Dialogs/NoSuchDialog"));
    EXPECT_TRUE(log.ContainsPart("has no DialogRateMe"));
}

TEST_F(Manager, TheConsentDialogStoresTheAnswerAndOffersCloseOnlyAfterOne) {
    mManager->OpenAdSettings();
    Step();
    DialogAdSettings* consent = mManager->dialogAdSettings.Get();
    ASSERT_NE(consent, nullptr);
    ASSERT_NE(consent->closeButton.Get(), nullptr);
    EXPECT_FALSE(consent->closeButton.Get()->GetGameObject().ActiveSelf()) << "first launch: the player must answer";
    engine::LogCapture log;
    consent->OnNo();
    EXPECT_TRUE(log.Contains("Ad settings: No"));
    EXPECT_EQ(VideoAds::GetGdpr(), VideoAds::GdprSetting::No);
    EXPECT_EQ(mAdapter.gdprUpdates, 1);
    Step();
    EXPECT_EQ(mManager->dialogAdSettings.Get(), nullptr);

    // The first dialog has been destroyed, so the old pointer is dead and must be fetched again.
    // The answer stored by OnNo is what makes the close button appear this time.
    mManager->OpenAdSettings();
    Step();
    consent = mManager->dialogAdSettings.Get();
    ASSERT_NE(consent, nullptr);
    EXPECT_TRUE(consent->closeButton.Get()->GetGameObject().ActiveSelf());
    consent->OnClose();
    EXPECT_EQ(mAdapter.gdprUpdates, 1) << "closed without a change";
    EXPECT_EQ(VideoAds::GetGdpr(), VideoAds::GdprSetting::No);
}

TEST_F(Manager, TheNotificationAnswerGoesToItsCallbackAndIsStored) {
    engine::World& world = mEngine->GetWorld();
    // The service has to be in the world before the answer, since the request is counted on its
    // static instance.
    world.CreateObject("Notifications").AddComponent<LocalNotificationService>();
    int answer = 0;
    mManager->OpenNotificationAuthorizationDialog(false, [&answer](int a) { answer = a; });
    DialogNotificationAuthorization* dialog = mManager->notificationAuthDialog.Get();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(DimController::disableDimClick);
    StepSeconds(0.4);
    dialog->OnYes();
    EXPECT_EQ(answer, 1);
    EXPECT_EQ(Prefs().GetInt("noauth", 0), 1);
    EXPECT_FALSE(DimController::disableDimClick);
    // The callback, the stored key and the dim flag are checked right after OnYes without a step;
    // the authorization request is looked for after another second.
    StepSeconds(1.0);
    EXPECT_EQ(LocalNotificationService::instance->authorizationRequests, 1);
    // No request is ever due in this build.
    mManager->RequestNotificationAuthorization();
    // A null handle here means two things: the answered dialog has been destroyed, and no new one
    // has taken its place.
    StepSeconds(2.0);
    EXPECT_EQ(mManager->notificationAuthDialog.Get(), nullptr);
}

TEST_F(Manager, TheChallengeTutorialOpensOverTheDim) {
    DialogHandler* tutorial = mManager->OpenDailyChallengeTutorial();
    ASSERT_NE(tutorial, nullptr);
    EXPECT_TRUE(tutorial->isOpen());
    // One open dialog holds one count on the dim.
    EXPECT_EQ(mDim->refcount, 1);
    EXPECT_TRUE(mManager->isViewActive());
}

} // namespace

namespace {

TEST_F(Manager, ForwardersOpenTheirViewsAndCountThemAsActive) {
    engine::World& world = mEngine->GetWorld();
    // Created inactive, so that the view does not count as active before OpenMenu.
    engine::GameObject& object = world.CreateObject("Menu", mQuit->GetTransform().Parent(), false);
    object.AddComponent<engine::RectTransform>();
    auto* menu = object.AddComponent<ViewHandler>();
    mManager->menuView.Reset(menu);
    EXPECT_FALSE(mManager->isViewActive());
    int closed = 0;
    mManager->OpenMenu([&closed] { ++closed; });
    EXPECT_TRUE(menu->isViewActive());
    EXPECT_TRUE(mManager->isViewActive());
    StepSeconds(0.4);
    menu->Close();
    StepSeconds(0.4);
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(mManager->isViewActive());
    // Views that are not in this scene: nothing happens.
    mManager->OpenShop({});
    mManager->OpenCollection(1, "x", {}, true);
    mManager->OpenTicketsShopDialog({});
    EXPECT_FALSE(mManager->isViewActive());
}

} // namespace
