/*
 * Opens the game's views and dialogs, pauses and resumes time and audio, and answers whether
 * something is covering the game. Some dialogs are fixed references that merely get opened; others
 * are copied from templates on demand, remembered in a Ref while they live, and destroyed after
 * closing. Callbacks given to those copies hold Refs to the manager, because either side may be
 * gone when they run. Pausing and resuming share one saved time scale and one pending restore
 * routine. The rating prompt also keeps its next threshold in the preferences store.
 */
#include "ui/DialogManager.h"

#include "core/AudioManager.h"
#include "engine/scene/RefField.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "core/RemoteConfig.h"
#include "engine/log/Log.h"
#include "engine/prefs/PrefsStore.h"
#include "services/Analytics.h"
#include "services/LocalNotificationService.h"
#include "services/NativeRateManager.h"
#include "services/SessionManager.h"
#include "services/VideoAds.h"
#include "ui/DialogAdSettings.h"
#include "ui/DialogCheats.h"
#include "ui/DialogNotificationAuthorization.h"
#include "ui/DialogRateMe.h"
#include "ui/DialogStack.h"
#include "ui/DialogTickets.h"
#include "ui/ICollectionView.h"
#include "ui/ViewHandler.h"
#include "ui/DialogPause.h"
#include "ui/DialogQuit.h"
#include "ui/DialogTOS.h"
#include "ui/DimController.h"
#include "ui/IAutoOpenDialogs.h"

void DialogManager::DeclareFields(engine::FieldSet<DialogManager>& fields) {
    fields.Add("collectionView", &DialogManager::collectionView)
        .Add("heroView", &DialogManager::heroView)
        .Add("gachaView", &DialogManager::gachaView)
        .Add("worldSelectorView", &DialogManager::worldSelectorView)
        .Add("menuView", &DialogManager::menuView)
        .Add("shopView", &DialogManager::shopView)
        .Add("ticketsDialog", &DialogManager::ticketsDialog)
        .Add("pauseDialog", &DialogManager::pauseDialog)
        .Add("cheatsDialog", &DialogManager::cheatsDialog)
        .Add("quitDialog", &DialogManager::quitDialog)
        .Add("tosDialog", &DialogManager::tosDialog)
        .Add("dialogParent", &DialogManager::dialogParent)
        .Add("dialogDim", &DialogManager::dialogDim)
        .Add("coinMultiplierDialog", &DialogManager::coinMultiplierDialog)
        .Add("dailyTasksDialog", &DialogManager::dailyTasksDialog);
}

// The rating cleanup is registered under the same name that ShowOwnRatingDialog passes to Invoke,
// so the two must stay matched.
void DialogManager::DeclareMethods(engine::MethodSet<DialogManager>& methods) {
    methods.Add("OpenPauseDialog", &DialogManager::OpenPauseDialog)
        .Add("OpenQuitDialog", &DialogManager::OpenQuitDialog)
        .Add("OpenTosDialog", &DialogManager::OpenTosDialog)
        .Add("OpenCheatsDialog", &DialogManager::OpenCheatsDialog)
        .Add("OpenCoinMultiplierDialog", &DialogManager::OpenCoinMultiplierDialog)
        .Add("OpenDailyTasksDialog", &DialogManager::OpenDailyTasksDialog)
        .Add("OpenAdSettings", &DialogManager::OpenAdSettings)
        .Add(kDestroyRateMeMethod, &DialogManager::DestroyRateMe);
}

namespace {

void OpenView(const engine::Ref<ViewHandler>& ref, DialogManager::Callback closeCallback) {
    ViewHandler* view = ref.Get();
    if (view == nullptr) return;
    // Replaces whatever callback the view held, even with an empty one, so an earlier opener is
    // not called for this showing.
    view->OnClosedCallback = std::move(closeCallback);
    view->Open();
}

} // namespace

void DialogManager::OpenCollection(int world, const std::string& collectibleId, Callback closeCallback, bool backButton) {
    ViewHandler* view = collectionView.Get();
    // The view's static type does not offer the album's Open, so the interface is looked up at run
    // time. A view without it opens plainly, and world, collectibleId and backButton go unused.
    if (auto* album = view != nullptr ? dynamic_cast<ICollectionView*>(view) : nullptr) {
        album->Open(world, collectibleId, std::move(closeCallback), backButton);
    } else {
        OpenView(collectionView, std::move(closeCallback));
    }
}

void DialogManager::OpenHeroEditor(Callback closeCallback) { OpenView(heroView, std::move(closeCallback)); }
void DialogManager::OpenMenu(Callback closeCallback) { OpenView(menuView, std::move(closeCallback)); }
void DialogManager::OpenShop(Callback closeCallback) { OpenView(shopView, std::move(closeCallback)); }
void DialogManager::OpenGachaView(Callback closeCallback) { OpenView(gachaView, std::move(closeCallback)); }
void DialogManager::OpenWorldSelectorView(Callback closeCallback) { OpenView(worldSelectorView, std::move(closeCallback)); }

void DialogManager::OpenTicketsShopDialog(Callback callback) {
    if (DialogTickets* dialog = ticketsDialog.Get()) dialog->Open(std::move(callback));
}

void DialogManager::OpenPauseDialog() {
    // Time stops before the dialog is opened, so its Open already runs at time scale 0.
    GamePauseOn();
    if (DialogPause* dialog = pauseDialog.Get()) dialog->Open();
}

void DialogManager::OpenQuitDialog() {
    if (DialogQuit* dialog = quitDialog.Get()) dialog->Open();
}

void DialogManager::OpenTosDialog() {
    if (DialogTOS* dialog = tosDialog.Get()) dialog->Open();
}

void DialogManager::GamePauseOn() {
    // A resume still waiting to restore must not undo this pause.
    if (mRestorePending) {
        StopRoutine(mRestore);
        mRestorePending = false;
    }
    engine::Time& time = GetTime();
    // Only a running scale is saved. Pausing at 0.5 stores 0.5; a second pause finds 0 and keeps
    // the 0.5, where storing the 0 would leave the game frozen after resuming.
    if (time.timeScale() > 0.0f) timeScaleRestore = time.timeScale();
    time.SetTimeScale(0.0f);
    if (AudioManager::instance != nullptr) AudioManager::instance->SetAudioPause(kPauseAudioSeconds);
    isPaused = true;
}

void DialogManager::GamePauseOff() {
    // A second resume during the wait must not start another routine: its handle would replace the
    // first, which GamePauseOn could then no longer stop.
    if (GetTime().timeScale() >= 1.0f || mRestorePending) return;
    mRestorePending = true;
    mRestore = StartRoutine(RestoreAfterPause());
}

engine::Routine DialogManager::RestoreAfterPause() {
    // Has to be real time: game time stands still at scale 0, so a scaled wait would never end.
    // isPaused stays true until the wait is over.
    co_await engine::WaitForSecondsRealtime(kResumeDelaySeconds);
    mRestorePending = false;
    if (AudioManager::instance != nullptr) AudioManager::instance->RestoreAudioPause(kPauseAudioSeconds);
    GetTime().SetTimeScale(timeScaleRestore);
    isPaused = false;
}

// Views are judged by their isActive flag and dialogs by isOpen(), so a DialogHandler still counts
// as covering the game while it slides out. Empty references count as closed.
bool DialogManager::isViewActive() const {
    const auto open = [](const auto& ref) { return ref.Get() != nullptr && ref.Get()->isOpen(); };
    const auto active = [](const engine::Ref<ViewHandler>& ref) { return ref.Get() != nullptr && ref.Get()->isActive; };
    if (active(collectionView) || active(heroView) || active(gachaView) || active(menuView) || active(shopView) ||
        active(worldSelectorView)) {
        return true;
    }
    if (open(pauseDialog) || open(quitDialog) || open(tosDialog) || open(ticketsDialog) || open(dailyTasksDialog)) return true;
    if (open(rateMeDialog) || open(coinMultiplierDialog) || open(notificationAuthDialog) || open(dialogChallengeTutorial)) return true;
    // The consent dialog is not a DialogHandler and has no isOpen(), so its component state is
    // used instead.
    if (const DialogAdSettings* consent = dialogAdSettings.Get(); consent != nullptr && consent->IsActiveAndEnabled()) return true;
    // Left to the end because it searches the world, which is needed only when no known view or
    // dialog is open.
    const IAutoOpenDialogs* autoOpen = GetWorld().FindObjectOfType<IAutoOpenDialogs>();
    return autoOpen != nullptr && autoOpen->isViewActive();
}

void DialogManager::OpenCoinMultiplierDialog() {
    if (DialogHandler* dialog = coinMultiplierDialog.Get()) dialog->Open();
}

void DialogManager::OpenDailyTasksDialog() {
    if (DialogHandler* dialog = dailyTasksDialog.Get()) dialog->Open();
}

void DialogManager::OnSingletonCreate() {
    // Read once at creation: a later change of this remote value does not switch the rating
    // dialog. The object interval, in contrast, is fetched again wherever the rating methods use
    // it.
    useOwnRateMeDialog = RemoteConfig::GetRemoteConfigValue(RemoteConfig::kUseOwnRateme);
    rateAppPopAfterObjects = RemoteConfig::GetRemoteConfigValueInt(RemoteConfig::kRatemeAfterObjects);
}

// Null when no parent is set; the dialog openers pass that on to the template loader unchanged.
engine::Transform* DialogManager::DialogParentTransform() const {
    engine::GameObject* parent = dialogParent.Get();
    return parent != nullptr ? &parent->GetTransform() : nullptr;
}

bool DialogManager::ShouldOpenRateMe(int objectCount) const {
    const engine::PrefsStore* store = GetWorld().Service<engine::PrefsStore>();
    const int remote = RemoteConfig::GetRemoteConfigValueInt(RemoteConfig::kRatemeAfterObjects);
    // The stored threshold, written after an earlier prompt, wins over the remote one, which
    // serves until the first prompt has been requested.
    const int threshold = store != nullptr && store->HasKey(kRateObjectsKey) ? store->GetInt(kRateObjectsKey, remote) : remote;
    const int sessions = SessionManager::GetSessionCounter();
    engine::LogInfo("Rateme : ask " + std::to_string(threshold) + " s:" + std::to_string(sessions) + " o:" + std::to_string(objectCount));
    // Whatever the threshold, at least 2 objects and 2 sessions are required. With a threshold of
    // 5, a count of 5 in session 2 passes and DialogRateMe has the last word; a count of 4 fails
    // here.
    if (objectCount < threshold || objectCount < 2 || sessions < 2) return false;
    return DialogRateMe::ShouldAsk(GetWorld());
}

void DialogManager::OpenRateMeDialog(int objectCount, Callback closedCallback) {
    if (useOwnRateMeDialog) {
        ShowOwnRatingDialog(std::move(closedCallback));
    } else {
        NativeRateManager::RequestShow(std::move(closedCallback));
    }
    if (engine::PrefsStore* store = GetWorld().Service<engine::PrefsStore>()) {
        // Moves the next prompt a full interval on, whatever the player answers: asked at 12
        // objects with an interval of 10, the next threshold is 22. Flushing writes it out now
        // rather than at some later save.
        store->SetInt(kRateObjectsKey, objectCount + RemoteConfig::GetRemoteConfigValueInt(RemoteConfig::kRatemeAfterObjects));
        (void)store->Flush();
    }
}

void DialogManager::ShowOwnRatingDialog(Callback closedCallback) {
    DialogRateMe* dialog = DialogHandler::InstantiateDialog<DialogRateMe>(GetWorld(), kRateMePath, DialogParentTransform());
    if (dialog == nullptr) {
        engine::LogError("Error instantiating rateme ");
        if (Analytics::instance != nullptr) Analytics::instance->LogException("Error instantiating rateme ");
        return;
    }
    rateMeDialog.Reset(dialog);
    // Open2 treats an active object as already open, so the copy is switched off first to get its
    // slide and dim.
    dialog->GetGameObject().SetActive(false);
    engine::Ref<DialogManager> self(this);
    dialog->OnClosedCallback = [self, closedCallback] {
        // This runs as the close begins, with the dialog still sliding out, so the object is
        // removed later through Invoke. The caller's callback goes first and does not depend on
        // the manager still existing.
        if (closedCallback) closedCallback();
        if (DialogManager* me = self.Get()) me->Invoke(kDestroyRateMeMethod, kDestroyRateMeSeconds);
    };
    dialog->Open2(dialogDim.Get());
}

void DialogManager::DestroyRateMe() {
    if (DialogRateMe* dialog = rateMeDialog.Get()) GetWorld().Destroy(dialog->GetGameObject());
    // Cleared even if the dialog was already gone, leaving the slot empty for the next prompt.
    rateMeDialog.Reset();
}

void DialogManager::OpenAdSettings() {
    DialogAdSettings* dialog = DialogHandler::InstantiateDialog<DialogAdSettings>(GetWorld(), kAdSettingsPath, DialogParentTransform());
    if (dialog == nullptr) return;
    dialogAdSettings.Reset(dialog);
    dialog->GetGameObject().SetActive(true);
    engine::Ref<DialogManager> self(this);
    engine::Ref<DialogAdSettings> ref(dialog);
    // The dialog's own Close leaves the object in place, so this callback removes it. It captures
    // the dialog as a Ref too, since the manager's slot might be reused or gone by then.
    dialog->Open("settings", [self, ref](bool settingsUpdated) {
        if (DialogAdSettings* d = ref.Get()) {
            // Hidden at once, so nothing of it shows however soon the destruction takes effect.
            d->GetGameObject().SetActive(false);
            d->GetWorld().Destroy(d->GetGameObject());
        }
        if (DialogManager* me = self.Get()) me->dialogAdSettings.Reset();
        // Only a yes or no reaches the ad networks; closing without an answer changes nothing
        // there.
        if (settingsUpdated && VideoAds::instance != nullptr) VideoAds::instance->UpdateGdprToNetworks();
    }, dialogDim.Get());
}

void DialogManager::OpenNotificationAuthorizationDialog(bool closeEnabled, NotificationCallback closeCallback) {
    auto* dialog = DialogHandler::InstantiateDialog<DialogNotificationAuthorization>(GetWorld(), kNotificationAuthPath,
                                                                                     DialogParentTransform());
    if (dialog == nullptr) return;
    dialog->GetGameObject().SetActive(false);
    // The base close then schedules the destruction, so unlike the rating dialog no cleanup is
    // needed in this manager.
    dialog->destroyAfterClose = true;
    notificationAuthDialog.Reset(dialog);
    engine::Ref<DialogManager> self(this);
    dialog->OnClosedCallbackNotif = [self, closeCallback](int answer) {
        DialogManager* me = self.Get();
        // The manager hosts the routine because the dialog is about to be destroyed. Only answer 1
        // leads on to the notification service; the caller receives every answer, even when the
        // manager is gone.
        if (me != nullptr && answer == 1) me->StartRoutine(me->ShowNotificationAuthorizationLater());
        if (me != nullptr) me->notificationAuthDialog.Reset();
        if (closeCallback) closeCallback(answer);
    };
    dialog->OpenDialog(dialogDim.Get(), closeEnabled);
}

engine::Routine DialogManager::ShowNotificationAuthorizationLater() {
    co_await engine::WaitForSeconds(0.7);
    if (LocalNotificationService::instance != nullptr) LocalNotificationService::instance->ShowNotificationAuthorization();
}

void DialogManager::RequestNotificationAuthorization() {
    engine::LogInfo("Local notifications check authorization");
    // Checked before the routine starts, so input is not locked for a player who needs no prompt.
    if (LocalNotificationService::instance == nullptr || !LocalNotificationService::instance->GetShouldRequestAuthorization()) return;
    StartRoutine(RequestAuthorizationLater());
}

engine::Routine DialogManager::RequestAuthorizationLater() {
    // Input stays off during the wait, so the player cannot open something else before the prompt
    // appears. It must be back on before the dialog opens, or the player could not answer.
    DialogStack::SetInputEnabled(false);
    co_await engine::WaitForSeconds(1.7);
    DialogStack::SetInputEnabled(true);
    // Opened without a close option and with an empty callback, which the close handler tests
    // before calling.
    OpenNotificationAuthorizationDialog(false, {});
}

// Returns the opened dialog so the caller can attach its own close callback, or null when the
// template cannot be used. The manager's Ref lets isViewActive count it while it is open.
DialogHandler* DialogManager::OpenDailyChallengeTutorial() {
    DialogHandler* dialog = DialogHandler::InstantiateDialog<DialogHandler>(GetWorld(), kChallengeTutorialPath, DialogParentTransform());
    if (dialog == nullptr) {
        engine::LogError("Error instantiating DialogDailyChallengeTutorial ");
        return nullptr;
    }
    // Needed for the same reason as in the rating dialog: an active copy would make Open2 return
    // early.
    dialog->GetGameObject().SetActive(false);
    dialogChallengeTutorial.Reset(dialog);
    dialog->Open2(dialogDim.Get());
    return dialog;
}
