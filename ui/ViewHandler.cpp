/*
 * Opens and closes a view in three ways: by fading its CanvasGroup, behind a ViewTransition, or at
 * once. Each path keeps three things in step: the object's active state, the view's place on
 * DialogStack, and isActive. The animated paths switch input off first and back on in their last
 * callback, so a path that skipped that callback would leave the interface dead. Completions hold
 * a Ref rather than a bare pointer, because the view may be gone by the time they run.
 */
#include "ui/ViewHandler.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiTweens.h"
#include "ui/DialogStack.h"
#include "ui/ViewTransition.h"

void ViewHandler::DeclareFields(engine::FieldSet<ViewHandler>& fields) { fields.Add("fadeDuration", &ViewHandler::fadeDuration); }

void ViewHandler::Open() {
    isActive = true;
    DialogStack::SetInputEnabled(false);
    GetGameObject().SetActive(true);
    engine::CanvasGroup* group = GetComponent<engine::CanvasGroup>();
    engine::TweenManager* tweens = GetWorld().Service<engine::TweenManager>();
    if (group != nullptr && tweens != nullptr) {
        group->alpha = 0.0f;
        // Drops tweens still running on this object, such as a closing fade whose completion would
        // deactivate the view just opened.
        tweens->KillTarget(&GetGameObject());
        engine::UiTweens::Fade(*tweens, *group, 1.0f, fadeDuration)
            .SetUpdate(engine::UpdateTime::Real)
            .OnComplete([] { DialogStack::SetInputEnabled(true); });
    } else {
        // With no group or tween service there is no completion to wait for, so input returns
        // straight away.
        DialogStack::SetInputEnabled(true);
    }
    DialogStack::Push(this);
}

void ViewHandler::Close() {
    DialogStack::SetInputEnabled(false);
    engine::CanvasGroup* group = GetComponent<engine::CanvasGroup>();
    engine::TweenManager* tweens = GetWorld().Service<engine::TweenManager>();
    // The view leaves the stack when the fade starts, not when it ends; its object stays active
    // until finish runs.
    DialogStack::Pop(this);
    engine::Ref<ViewHandler> self(this);
    const auto finish = [self] {
        // Comes before the null check so that input returns even when the view was destroyed
        // during the fade.
        DialogStack::SetInputEnabled(true);
        ViewHandler* view = self.Get();
        if (view == nullptr) return;
        view->GetGameObject().SetActive(false);
        // isActive is still true while this callback runs, so isViewActive() reports an open view
        // from inside it.
        if (view->OnClosedCallback) view->OnClosedCallback();
        view->isActive = false;
    };
    if (group != nullptr && tweens != nullptr) {
        tweens->KillTarget(&GetGameObject());
        engine::UiTweens::Fade(*tweens, *group, 0.0f, fadeDuration).SetUpdate(engine::UpdateTime::Real).OnComplete(finish);
    } else {
        finish();
    }
}

void ViewHandler::OpenWithViewTransition(ViewTransition& transition, Callback intermediateCallback, Callback readyCallback) {
    DialogStack::SetInputEnabled(false);
    // Set before the transition starts, although the object is activated only once the screen is
    // covered.
    isActive = true;
    engine::Ref<ViewHandler> self(this);
    transition.ChangeState(
        [self, intermediateCallback] {
            if (ViewHandler* view = self.Get()) view->OpenImmediate();
            if (intermediateCallback) intermediateCallback();
        },
        [readyCallback] {
            if (readyCallback) readyCallback();
            DialogStack::SetInputEnabled(true);
        });
}

void ViewHandler::CloseWithViewTransition(ViewTransition& transition, Callback intermediateCallback, Callback readyCallback) {
    DialogStack::SetInputEnabled(false);
    engine::Ref<ViewHandler> self(this);
    transition.ChangeState(
        [self, intermediateCallback] {
            // DisableView also fires OnClosedCallback, so that runs ahead of intermediateCallback,
            // both while covered. isActive stays true until readyCallback has returned.
            if (ViewHandler* view = self.Get()) view->DisableView();
            if (intermediateCallback) intermediateCallback();
        },
        [self, readyCallback] {
            if (readyCallback) readyCallback();
            if (ViewHandler* view = self.Get()) view->isActive = false;
            DialogStack::SetInputEnabled(true);
        });
}

// Shows the view without a fade and leaves isActive and input alone; OpenWithViewTransition sets
// both before it gets here.
void ViewHandler::OpenImmediate() {
    GetGameObject().SetActive(true);
    DialogStack::Push(this);
}

void ViewHandler::DisableView() {
    DialogStack::Pop(this);
    GetGameObject().SetActive(false);
    if (OnClosedCallback) OnClosedCallback();
}

void ViewHandler::CloseImmediate() {
    DisableView();
    isActive = false;
}
