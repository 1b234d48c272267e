#include "ui/DialogManager.h"

#include "core/AudioManager.h"
#include "engine/scene/RefField.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "ui/DialogCheats.h"
#include "ui/DialogPause.h"
#include "ui/DialogQuit.h"
#include "ui/DialogTOS.h"
#include "ui/DimController.h"
#include "ui/IAutoOpenDialogs.h"

void DialogManager::DeclareFields(engine::FieldSet<DialogManager>& fields) {
    fields.Add("pauseDialog", &DialogManager::pauseDialog)
        .Add("cheatsDialog", &DialogManager::cheatsDialog)
        .Add("quitDialog", &DialogManager::quitDialog)
        .Add("tosDialog", &DialogManager::tosDialog)
        .Add("dialogParent", &DialogManager::dialogParent)
        .Add("dialogDim", &DialogManager::dialogDim);
}

void DialogManager::DeclareMethods(engine::MethodSet<DialogManager>& methods) {
    methods.Add("OpenPauseDialog", &DialogManager::OpenPauseDialog)
        .Add("OpenQuitDialog", &DialogManager::OpenQuitDialog)
        .Add("OpenTosDialog", &DialogManager::OpenTosDialog)
        .Add("OpenCheatsDialog", &DialogManager::OpenCheatsDialog);
}

void DialogManager::OpenPauseDialog() {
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
    if (time.timeScale() > 0.0f) timeScaleRestore = time.timeScale();
    time.SetTimeScale(0.0f);
    if (AudioManager::instance != nullptr) AudioManager::instance->SetAudioPause(kPauseAudioSeconds);
    isPaused = true;
}

void DialogManager::GamePauseOff() {
    if (GetTime().timeScale() >= 1.0f || mRestorePending) return;
    mRestorePending = true;
    mRestore = StartRoutine(RestoreAfterPause());
}

engine::Routine DialogManager::RestoreAfterPause() {
    co_await engine::WaitForSecondsRealtime(kResumeDelaySeconds);
    mRestorePending = false;
    if (AudioManager::instance != nullptr) AudioManager::instance->RestoreAudioPause(kPauseAudioSeconds);
    GetTime().SetTimeScale(timeScaleRestore);
    isPaused = false;
}

bool DialogManager::isViewActive() const {
    const auto open = [](const auto& ref) { return ref.Get() != nullptr && ref.Get()->isOpen(); };
    if (open(pauseDialog) || open(quitDialog) || open(tosDialog)) return true;
    const IAutoOpenDialogs* autoOpen = GetWorld().FindObjectOfType<IAutoOpenDialogs>();
    return autoOpen != nullptr && autoOpen->isViewActive();
}
