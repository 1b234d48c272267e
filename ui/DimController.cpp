/*
 * Fades a full-screen image behind dialogs and turns a click on it into a close request for the
 * window it was last shown for. Show and the two hide methods balance a reference count, so the
 * layer goes away when its last user hides it. Hide works in two stages, a fade and then a delayed
 * deactivation, which a new Show cancels.
 */
#include "ui/DimController.h"

#include "engine/scene/World.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiTweens.h"
#include "ui/DialogHandler.h"
#include "ui/IWindow.h"

#include <algorithm>

void DimController::DeclareFields(engine::FieldSet<DimController>& fields) {
    fields.Add("enableRefCount", &DimController::enableRefCount);
}

IWindow* DimController::Window() const { return dynamic_cast<IWindow*>(mDialog.Get()); }

void DimController::FadeTo(float alpha, float seconds) {
    engine::Image* image = GetComponent<engine::Image>();
    engine::TweenManager* tweens = GetWorld().Service<engine::TweenManager>();
    if (image == nullptr) return;
    // Earlier tweens on this object are stopped first, or an old fade could keep writing alpha
    // against the new value.
    if (tweens != nullptr) tweens->KillTarget(&GetGameObject());
    if (seconds <= 0.0f || tweens == nullptr) {
        image->color.a = alpha;
        return;
    }
    // Runs on real time, so a paused time scale does not freeze the fade.
    engine::UiTweens::Fade(*tweens, *image, alpha, seconds).SetUpdate(engine::UpdateTime::Real);
}

void DimController::Show(IWindow* dialog, bool animate) {
    mDialog.Reset(dynamic_cast<engine::Component*>(dialog));
    // A deactivation still pending would switch off the layer just shown again.
    if (mOutPending) {
        StopRoutine(mOutRoutine);
        mOutPending = false;
    }
    GetGameObject().SetActive(true);
    FadeTo(kShownAlpha, animate ? kFadeSeconds : 0.0f);
    if (enableRefCount) ++refcount;
}

void DimController::Hide(bool animate) {
    if (enableRefCount) {
        // With two users the first hide leaves 1 and returns; the second reaches 0 and fades. The
        // clamp keeps an extra hide from making later shows count short.
        refcount = std::max(0, refcount - 1);
        if (refcount >= 1) return;
    }
    FadeTo(0.0f, animate ? kFadeSeconds : 0.0f);
    if (!mOutPending && GetGameObject().ActiveInHierarchy()) {
        mOutPending = true;
        mOutRoutine = StartRoutine(DeactivateLater());
    }
}

void DimController::HideImmediate() {
    if (enableRefCount) {
        refcount = std::max(0, refcount - 1);
        if (refcount >= 1) return;
    }
    if (mOutPending) {
        StopRoutine(mOutRoutine);
        mOutPending = false;
    }
    FadeTo(0.0f, 0.0f);
    GetGameObject().SetActive(false);
}

engine::Routine DimController::DeactivateLater() {
    // The 0.4 second wait outlasts the 0.2 second fade, so the image is not cut off halfway.
    co_await engine::WaitForSecondsRealtime(kDeactivateSeconds);
    mOutPending = false;
    GetGameObject().SetActive(false);
}

void DimController::OnPointerClick(engine::PointerEventData&) { OnClicked(); }

void DimController::OnClicked() {
    if (disableDimClick) return;
    // Runs before the window checks, so it fires even when there is no window to close.
    if (ClickHandler) ClickHandler();
    // The window gets the click only while it is open: a dialog already closing (still sliding out)
    // has had its one close.
    engine::Component* window = mDialog.Get();
    if (const auto* dialog = dynamic_cast<const DialogHandler*>(window); dialog != nullptr && dialog->IsClosing()) return;
    if (window != nullptr && window->GetGameObject().ActiveInHierarchy()) {
        if (auto* target = dynamic_cast<IWindow*>(window)) target->OnClose();
    }
}
