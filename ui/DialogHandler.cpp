/*
 * Slides a dialog in and out and keeps its dim layer, its place on the dialog stack and its close
 * callback in step. Open starts the slide and raises openRoutineRunning until it ends; Close2
 * starts the way out and sets mClosing until DisablePanelDeleyed deactivates the object.
 * CloseForce skips the animation. The two flags decide which requests count while an animation is
 * under way.
 */
#include "ui/DialogHandler.h"

#include "engine/scene/RefField.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTweens.h"
#include "services/Analytics.h"
#include "ui/DialogStack.h"
#include "ui/DimController.h"

void DialogHandler::DeclareFields(engine::FieldSet<DialogHandler>& fields) {
    fields.Add("dimController", &DialogHandler::dimController).Add("destroyAfterClose", &DialogHandler::destroyAfterClose);
}

void DialogHandler::DeclareMethods(engine::MethodSet<DialogHandler>& methods) {
    methods.Add(kDestroyMethod, &DialogHandler::DoDestroy)
        .Add("OnClose", &DialogHandler::OnClose)
        .Add("Close", &DialogHandler::Close)
        .Add("Open", &DialogHandler::Open);
}

void DialogHandler::ReportFailure(std::string_view what) {
    engine::LogError(std::string(kInstantiateError) + std::string(what));
    if (Analytics::instance != nullptr) Analytics::instance->LogException(std::string(kInstantiateError) + std::string(what));
}

bool DialogHandler::isOpen() const { return GetGameObject().ActiveInHierarchy(); }

void DialogHandler::OnBackButton() {
    // Only the back button and OnClose respect the slide-in; a direct Close or Close2 goes through
    // at any time.
    if (!openRoutineRunning) OnClose();
}

void DialogHandler::OnClose() {
    if (!openRoutineRunning) Close();
}

void DialogHandler::Open2(DimController* dim) {
    dimController.Reset(dim);
    Open();
}

void DialogHandler::Open() {
    // An object that is already active counts as open, so a fresh copy must be deactivated before
    // its first Open, or it would get no slide, dim or stack entry.
    if (GetGameObject().ActiveSelf() && !mClosing) return;
    if (mClosing) {
        // Otherwise the pending deactivation would hide the dialog that is being reopened.
        StopRoutine(mCloseRoutine);
        mClosing = false;
    }
    GetGameObject().SetActive(true);
    openRoutineRunning = true;
    if (auto* rect = GetComponent<engine::RectTransform>()) {
        rect->anchoredPosition.x = kHiddenX;
        if (auto* tweens = GetWorld().Service<engine::TweenManager>()) {
            // A slide-out may still be moving the same rect, and the two tweens would fight over
            // its x.
            tweens->KillTarget(&GetGameObject());
            engine::Ref<DialogHandler> self(this);
            // Real time lets the dialog move even while the game's time scale is 0.
            engine::UiTweens::AnchorPosX(*tweens, *rect, 0.0f, kSlideSeconds)
                .SetEase(engine::Ease::InOutBack)
                .SetUpdate(engine::UpdateTime::Real)
                .OnComplete([self] {
                    if (DialogHandler* dialog = self.Get()) dialog->openRoutineRunning = false;
                });
        } else {
            rect->anchoredPosition.x = 0.0f;
            openRoutineRunning = false;
        }
    } else {
        openRoutineRunning = false;
    }
    if (DimController* dim = dimController.Get()) dim->Show(this, true);
    DialogStack::Push(this);
}

void DialogHandler::Close() { Close2(true); }

void DialogHandler::SetInvisible() {
    auto* rect = GetComponent<engine::RectTransform>();
    auto* tweens = GetWorld().Service<engine::TweenManager>();
    if (rect == nullptr) return;
    if (tweens == nullptr) {
        rect->anchoredPosition.x = kHiddenX;
        return;
    }
    tweens->KillTarget(&GetGameObject());
    engine::UiTweens::AnchorPosX(*tweens, *rect, kHiddenX, kSlideSeconds)
        .SetEase(engine::Ease::InOutBack)
        .SetUpdate(engine::UpdateTime::Real);
}

void DialogHandler::Close2(bool animateDialog) {
    if (!isOpen()) return;
    if (animateDialog) SetInvisible();
    // The object stays active during the slide-out, so isOpen() alone cannot tell a second close
    // from the first; without this the callback would run twice.
    if (mClosing) return;
    mClosing = true;
    // A direct close can kill the opening tween, so the flag must not depend on that tween
    // completing.
    openRoutineRunning = false;
    if (DimController* dim = dimController.Get()) dim->Hide(true);
    mCloseRoutine = StartRoutine(DisablePanelDeleyed());
    if (OnClosedCallback) {
        // A callback may replace itself (a dialog reopened from its own callback).
        Callback callback = OnClosedCallback;
        callback();
    }
    DialogStack::Pop(this);
    if (destroyAfterClose) Invoke(kDestroyMethod, kDestroySeconds);
}

void DialogHandler::CloseForce() {
    if (!isOpen()) return;
    if (mClosing) {
        // Already closed once: the callback, pop and dim hide have run; only the deactivation is left.
        StopRoutine(mCloseRoutine);
        mClosing = false;
        GetGameObject().SetActive(false);
        return;
    }
    if (DimController* dim = dimController.Get()) dim->HideImmediate();
    DialogStack::Pop(this);
    openRoutineRunning = false;
    // Deactivated before the callback, which therefore sees the dialog closed; in Close2 the
    // callback runs while it is still sliding out.
    GetGameObject().SetActive(false);
    if (OnClosedCallback) {
        Callback callback = OnClosedCallback;
        callback();
    }
    if (destroyAfterClose) Invoke(kDestroyMethod, kForceDestroySeconds);
}

void DialogHandler::DoDestroy() { GetWorld().Destroy(GetGameObject()); }

engine::Routine DialogHandler::DisablePanelDeleyed() {
    // At 0.61 s this outlasts the 0.33 s slide, so the dialog is off screen before it is switched
    // off.
    co_await engine::WaitForSecondsRealtime(kDeactivateSeconds);
    mClosing = false;
    GetGameObject().SetActive(false);
}
