/*
 * Fades a cover in and out around a video advert. Start hands this object to the video facade,
 * which can then call Show and Hide through the transition interface. Each call runs one fade and
 * reports its end through the callback; without a cover or tween service the callback runs at
 * once, so the caller is not left waiting.
 */
#include "ui/UIAdTransition.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/RefField.h"
#include "engine/scene/World.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiTweens.h"
#include "services/VideoAds.h"

#include <memory>

void UIAdTransition::DeclareFields(engine::FieldSet<UIAdTransition>& fields) {
    fields.Add("canvasGroup", &UIAdTransition::canvasGroup);
}

void UIAdTransition::Start() {
    if (VideoAds::instance != nullptr) VideoAds::instance->adTransition = this;
}

void UIAdTransition::OnDestroy() {
    // Clears the facade's pointer only if it still points here, so a cover that registered later
    // is kept.
    if (VideoAds::instance != nullptr && VideoAds::instance->adTransition == this) VideoAds::instance->adTransition = nullptr;
}

void UIAdTransition::Show(Callback callback) {
    engine::CanvasGroup* cover = canvasGroup.Get();
    engine::TweenManager* tweens = GetWorld().Service<engine::TweenManager>();
    if (cover == nullptr || tweens == nullptr) {
        if (callback) callback();
        return;
    }
    // The object has to be active before the fade, since Hide leaves it inactive.
    cover->GetGameObject().SetActive(true);
    engine::UiTweens::FadeFrom(*tweens, *cover, 0.0f, 1.0f, kFadeSeconds)
        .SetEase(engine::Ease::InOutQuad)
        .SetUpdate(engine::UpdateTime::Real)
        .OnComplete([shared = std::make_shared<Callback>(std::move(callback))] {
            // An empty callback is allowed; calling one unchecked would throw.
            if (*shared) (*shared)();
        });
}

void UIAdTransition::Hide(Callback callback) {
    engine::CanvasGroup* cover = canvasGroup.Get();
    engine::TweenManager* tweens = GetWorld().Service<engine::TweenManager>();
    if (cover == nullptr || tweens == nullptr) {
        if (callback) callback();
        return;
    }
    engine::Ref<UIAdTransition> self(this);
    engine::UiTweens::FadeFrom(*tweens, *cover, 1.0f, 0.0f, kFadeSeconds)
        .SetEase(engine::Ease::InOutQuad)
        .SetUpdate(engine::UpdateTime::Real)
        .OnComplete([self, shared = std::make_shared<Callback>(std::move(callback))] {
            if (*shared) (*shared)();
            // The callback runs first and could destroy this object, so it is looked up again
            // before the cover is switched off.
            if (UIAdTransition* me = self.Get()) me->Deactivate();
        });
}

// Skips the fade and takes no callback.
void UIAdTransition::HideImmediate() {
    if (engine::CanvasGroup* cover = canvasGroup.Get()) cover->alpha = 0.0f;
    Deactivate();
}

void UIAdTransition::Deactivate() {
    if (engine::CanvasGroup* cover = canvasGroup.Get()) cover->GetGameObject().SetActive(false);
}
