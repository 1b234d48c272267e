#pragma once

#include "core/Singleton.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Routine.h"

#include <functional>
#include <string>

namespace engine {
class GameObject;
class Transform;
template <class T> class MethodSet;
}
class DialogAdSettings;
class DialogCheats;
class DialogHandler;
class DialogNotificationAuthorization;
class DialogRateMe;
class DialogTickets;
class ViewHandler;
class DialogPause;
class DialogQuit;
class DialogTOS;
class DimController;

// Owner of the gameplay scene's standing dialogs: every feature opens the pause, quit, terms and
// other system dialogs through it. It also pauses and resumes the game.
class DialogManager : public Singleton<DialogManager> {
public:
    static constexpr float kPauseAudioSeconds = 0.5f;
    static constexpr float kResumeDelaySeconds = 0.33f;
    static constexpr const char* kRateMePath = "Dialogs/DialogRateMe";
    static constexpr const char* kAdSettingsPath = "Dialogs/DialogAdSettings";
    static constexpr const char* kNotificationAuthPath = "Dialogs/DialogNotificationAuth";
    static constexpr const char* kChallengeTutorialPath = "Dialogs/DialogDailyChallengeTutorial";
    static constexpr const char* kDestroyRateMeMethod = "DestroyRateMe";
    static constexpr float kDestroyRateMeSeconds = 1.5f;
    static constexpr const char* kRateObjectsKey = "RATE_O";
    using Callback = std::function<void()>;
    using NotificationCallback = std::function<void(int answer)>;

    // The full-screen views (each a ViewHandler; the album also answers ICollectionView).
    engine::Ref<ViewHandler> collectionView;
    engine::Ref<ViewHandler> heroView;
    engine::Ref<ViewHandler> gachaView;
    engine::Ref<ViewHandler> worldSelectorView;
    engine::Ref<ViewHandler> menuView;
    engine::Ref<ViewHandler> shopView;
    engine::Ref<DialogTickets> ticketsDialog;
    engine::Ref<DialogPause> pauseDialog;
    engine::Ref<DialogCheats> cheatsDialog;
    engine::Ref<DialogQuit> quitDialog;
    engine::Ref<DialogTOS> tosDialog;
    engine::Ref<engine::GameObject> dialogParent;
    engine::Ref<DimController> dialogDim;
    engine::Ref<DialogHandler> coinMultiplierDialog;
    engine::Ref<DialogHandler> dailyTasksDialog;
    engine::Ref<DialogRateMe> rateMeDialog;
    engine::Ref<DialogNotificationAuthorization> notificationAuthDialog;
    engine::Ref<DialogAdSettings> dialogAdSettings;
    engine::Ref<DialogHandler> dialogChallengeTutorial;
    // From the remote configuration when the manager starts.
    static inline bool useOwnRateMeDialog = false;
    int rateAppPopAfterObjects = 0;
    bool isPaused = false;
    float timeScaleRestore = 1.0f;

    static void DeclareFields(engine::FieldSet<DialogManager>& fields);
    static void DeclareMethods(engine::MethodSet<DialogManager>& methods);

    // Forwarders: each opens its window with the close callback.
    void OpenCollection(int world, const std::string& collectibleId, Callback closeCallback, bool backButton);
    void OpenHeroEditor(Callback closeCallback);
    void OpenMenu(Callback closeCallback);
    void OpenShop(Callback closeCallback);
    void OpenGachaView(Callback closeCallback);
    void OpenWorldSelectorView(Callback closeCallback);
    void OpenTicketsShopDialog(Callback callback);
    void OpenPauseDialog();
    void OpenQuitDialog();
    void OpenTosDialog();
    // The developer panel cannot be opened from the game.
    void OpenCheatsDialog() {}
    void OpenCoinMultiplierDialog();
    void OpenDailyTasksDialog();

    void OnSingletonCreate() override;

    // The rating prompt: whether it may open for this many owned objects, and opening it (the own
    // prompt or the platform's review flow).
    [[nodiscard]] bool ShouldOpenRateMe(int objectCount) const;
    void OpenRateMeDialog(int objectCount, Callback closedCallback);
    void ShowOwnRatingDialog(Callback closedCallback);
    void DestroyRateMe();

    // Dialogs made from their templates for one showing.
    void OpenAdSettings();
    void OpenNotificationAuthorizationDialog(bool closeEnabled, NotificationCallback closeCallback);
    void RequestNotificationAuthorization();
    DialogHandler* OpenDailyChallengeTutorial();

    void GamePauseOn();
    void GamePauseOff();
    // True while any window the manager holds is open, else what the self-opening dialogs say.
    [[nodiscard]] bool isViewActive() const;

private:
    engine::Routine RestoreAfterPause();
    engine::Routine RequestAuthorizationLater();
    engine::Routine ShowNotificationAuthorizationLater();
    engine::Transform* DialogParentTransform() const;

    engine::RoutineHandle mRestore;
    bool mRestorePending = false;
};
