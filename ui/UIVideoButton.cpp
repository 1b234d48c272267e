/*
 * Ties a button to whether a video advert can be shown. Enabling reads the current state, starts
 * the pulse if an advert is ready and subscribes to later changes; disabling undoes the
 * subscription and the pulse. The pulse routine checks the button's interactable flag on each
 * round, so a state change can pause it without stopping the routine.
 */
#include "ui/UIVideoButton.h"

#include "engine/components/Text.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RefField.h"
#include "engine/scene/World.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiTweens.h"
#include "services/VideoAds.h"

void UIVideoButton::DeclareFields(engine::FieldSet<UIVideoButton>& fields) {
    fields.Add("highlightImage", &UIVideoButton::highlightImage)
        .Add("fadeOutImages", &UIVideoButton::fadeOutImages)
        .Add("fadeOutTexts", &UIVideoButton::fadeOutTexts)
        .Add("hideWhenNoAd", &UIVideoButton::hideWhenNoAd);
}

bool UIVideoButton::isVideoAdReady() const {
    return VideoAds::instance != nullptr && VideoAds::instance->isReady() && IsCapOk();
}

void UIVideoButton::OnEnable() { EnableStep(); }

void UIVideoButton::EnableStep() {
    // Found first, because the pulse and SetVisible below both work through it.
    button.Reset(GetComponent<engine::Button>());
    const bool enabled = isVideoAdReady();
    if (engine::Button* b = button.Get()) b->interactable = enabled;
    SetAnimationRoutine(enabled);
    if (hideWhenNoAd) SetVisible(enabled);
    if (VideoAds* ads = VideoAds::instance) {
        ads->OnAdsStateUpdated.Add(this, &UIVideoButton::HandleOnAdsStateUpdated);
        // Keeps the very object subscribed to, so OnDisable unsubscribes from it even if the
        // static instance has changed since.
        mAds.Reset(ads);
    }
}

void UIVideoButton::OnDisable() {
    if (auto* ads = dynamic_cast<VideoAds*>(mAds.Get())) ads->OnAdsStateUpdated.Remove(this, &UIVideoButton::HandleOnAdsStateUpdated);
    mAds.Reset();
    SetAnimationRoutine(false);
}

void UIVideoButton::HandleOnAdsStateUpdated(bool ready) {
    if (engine::Button* b = button.Get()) b->interactable = ready && IsCapOk();
    if (hideWhenNoAd) SetVisible(ready);
}

void UIVideoButton::SetVisible(bool visible) {
    if (engine::Button* b = button.Get()) b->SetEnabled(visible);
    // Hidden here means dimmed to half opacity with the button component off; the object itself
    // stays active.
    const float alpha = visible ? 1.0f : 0.5f;
    for (const auto& image : fadeOutImages) {
        if (engine::Image* i = image.Get()) i->color.a = alpha;
    }
    for (const auto& text : fadeOutTexts) {
        if (engine::Text* t = text.Get()) {
            engine::Color c = t->GetColor();
            c.a = alpha;
            t->SetColor(c);
        }
    }
}

void UIVideoButton::SetAnimationRoutine(bool enable) {
    // The flag keeps a second routine from starting, and an inactive object starts none.
    if (enable && !mPulsing && GetGameObject().ActiveInHierarchy()) {
        mPulsing = true;
        mAnimationRoutine = StartRoutine(Pulse());
    } else if (!enable && mPulsing) {
        StopRoutine(mAnimationRoutine);
        mPulsing = false;
        RestoreScale();
    }
}

void UIVideoButton::RestoreScale() {
    // The tween goes first, or it could write its own scale over the restored one.
    if (auto* tweens = GetWorld().Service<engine::TweenManager>()) tweens->KillTarget(&GetGameObject());
    if (mScaleKnown) GetTransform().SetLocalScale(mScale);
    if (engine::Image* glow = highlightImage.Get()) glow->SetEnabled(false);
}

engine::Routine UIVideoButton::Pulse() {
    // The resting scale is taken once, before the first pulse; reading it again in mid-pulse would
    // make the button grow for good.
    if (!mScaleKnown) {
        mScale = GetTransform().LocalScale();
        mScaleKnown = true;
    }
    while (true) {
        const engine::Button* b = button.Get();
        engine::TweenManager* tweens = GetWorld().Service<engine::TweenManager>();
        if (b != nullptr && b->interactable && tweens != nullptr) {
            if (engine::Image* glow = highlightImage.Get()) glow->SetEnabled(true);
            engine::UiTweens::Scale(*tweens, GetTransform(), mScale * kPulseScale, kPulseSeconds)
                .SetEase(engine::Ease::InOutCubic)
                .SetLoops(1, engine::LoopType::Yoyo); // up and back down: one round trip
            // The glow lasts 0.4 s and the pause 3 s, so pulses start about 3.4 s apart.
            co_await engine::WaitForSeconds(0.4);
            if (engine::Image* glow = highlightImage.Get()) glow->SetEnabled(false);
        }
        // Also reached when the button is not interactable, so the loop always waits and looks
        // again 3 s later.
        co_await engine::WaitForSeconds(3.0);
    }
}
