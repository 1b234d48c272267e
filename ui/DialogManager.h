#pragma once

#include "core/Singleton.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Routine.h"

namespace engine {
class GameObject;
}
class DialogCheats;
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

    engine::Ref<DialogPause> pauseDialog;
    engine::Ref<DialogCheats> cheatsDialog;
    engine::Ref<DialogQuit> quitDialog;
    engine::Ref<DialogTOS> tosDialog;
    engine::Ref<engine::GameObject> dialogParent;
    engine::Ref<DimController> dialogDim;
    bool isPaused = false;
    float timeScaleRestore = 1.0f;

    static void DeclareFields(engine::FieldSet<DialogManager>& fields);
    static void DeclareMethods(engine::MethodSet<DialogManager>& methods);

    void OpenPauseDialog();
    void OpenQuitDialog();
    void OpenTosDialog();
    // The developer panel cannot be opened from the game.
    void OpenCheatsDialog() {}

    void GamePauseOn();
    void GamePauseOff();
    // True while any window the manager holds is open, else what the self-opening dialogs say.
    [[nodiscard]] bool isViewActive() const;

private:
    engine::Routine RestoreAfterPause();

    engine::RoutineHandle mRestore;
    bool mRestorePending = false;
};
