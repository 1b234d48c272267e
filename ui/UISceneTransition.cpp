/*
 * Covers the screen while scenes change. Creation picks the logo and loading panel for the screen
 * shape and, if autoplay is set, shows the cover opaque at once. Close fades the cover in and then
 * runs the callback; Open or Open2 fades it out, clears the loading flag and switches the cover
 * off shortly after. The delayed switch-off goes by method name, so Close can cancel it when a new
 * load begins.
 */
#include "ui/UISceneTransition.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/RefField.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/scene/World.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTweens.h"
#include "ui/CanvasExtensions.h"

#include <memory>

void UISceneTransition::DeclareFields(engine::FieldSet<UISceneTransition>& fields) {
    fields.Add("canvasGroup", &UISceneTransition::canvasGroup)
        .Add("logo1", &UISceneTransition::logo1)
        .Add("logo2", &UISceneTransition::logo2)
        .Add("loading1", &UISceneTransition::loading1)
        .Add("loading2", &UISceneTransition::loading2);
}

void UISceneTransition::DeclareMethods(engine::MethodSet<UISceneTransition>& methods) {
    // Registered under the same constant that Invoke and CancelInvoke use, so the names cannot
    // drift apart.
    methods.Add(kDeactivateMethod, &UISceneTransition::Deactivate);
}

void UISceneTransition::OnSingletonCreate() {
    const float aspect = CanvasExtensions::GetAspectRatio(GetWorld());
    // An aspect of 2.0 gets the first logo and panel; 1.78 falls below 1.8 and gets the second
    // pair.
    const bool tall = aspect >= kTallAspect;
    const auto show = [](auto& ref, bool visible) {
        if (auto* c = ref.Get()) c->GetGameObject().SetActive(visible);
    };
    show(loading1, tall);
    show(logo1, tall);
    show(loading2, !tall);
    show(logo2, !tall);
    // Remembers the panel in use, so that SetLoadingEnabled never turns on the one for the other
    // shape.
    loadingPanel = tall ? loading1 : loading2;
    if (autoplay) {
        if (engine::CanvasGroup* cover = canvasGroup.Get()) {
            cover->alpha = 1.0f;
            cover->GetGameObject().SetActive(true);
        }
    }
}

void UISceneTransition::Close(Callback callback) {
    isLoading = true;
    // Static, so an instance created later also starts covered.
    autoplay = true;
    // A deactivation still pending from the last uncovering must not uncover this load.
    CancelInvoke(kDeactivateMethod);
    engine::CanvasGroup* cover = canvasGroup.Get();
    engine::TweenManager* tweens = GetWorld().Service<engine::TweenManager>();
    if (cover == nullptr || tweens == nullptr) {
        if (callback) callback();
        return;
    }
    cover->GetGameObject().SetActive(true);
    engine::UiTweens::FadeFrom(*tweens, *cover, 0.0f, 1.0f, kFadeSeconds)
        .SetEase(engine::Ease::InOutQuad)
        .OnComplete([shared = std::make_shared<Callback>(std::move(callback))] {
            if (*shared) (*shared)();
        });
}

void UISceneTransition::Open2() { StartRoutine(OpenNextFrame()); }

engine::Routine UISceneTransition::OpenNextFrame() {
    // Lets one frame pass before the fade starts.
    co_await engine::NextFrame();
    Open();
}

void UISceneTransition::Open() {
    engine::CanvasGroup* cover = canvasGroup.Get();
    engine::TweenManager* tweens = GetWorld().Service<engine::TweenManager>();
    if (cover == nullptr || tweens == nullptr) {
        // With nothing to fade, the load counts as done at once, but the switch-off still goes
        // through the same delay.
        isLoading = false;
        Invoke(kDeactivateMethod, kDeactivateSeconds);
        return;
    }
    engine::Ref<UISceneTransition> self(this);
    engine::UiTweens::FadeFrom(*tweens, *cover, 1.0f, 0.0f, kFadeSeconds).SetEase(engine::Ease::InOutQuad).OnComplete([self] {
        if (UISceneTransition* me = self.Get()) {
            // The flag stays true during the whole fade, so IsLoading turns false about 0.2 s
            // after Open, and the cover goes off 0.1 s later.
            me->isLoading = false;
            me->Invoke(kDeactivateMethod, kDeactivateSeconds);
        }
    });
}

void UISceneTransition::Deactivate() {
    if (engine::CanvasGroup* cover = canvasGroup.Get()) cover->GetGameObject().SetActive(false);
}

void UISceneTransition::SetLoadingEnabled(bool enabled) {
    if (engine::RectTransform* panel = loadingPanel.Get()) panel->GetGameObject().SetActive(enabled);
}
