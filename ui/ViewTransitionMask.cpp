/*
 * Plays the transition by resizing the mask's rectangle instead of fading: sizeDelta goes from
 * maskSize to zero and back. The methods that touch the mask call Init first, which settles the
 * mask image and its open size before any tween alters them. The position setters move the point
 * the iris closes on, and ChangeState leaves that position alone, so they are called before it.
 * FadeIn plays the closing half by itself, and ResetCenterPosition restores the open size
 * afterwards.
 */
#include "ui/ViewTransitionMask.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/RefField.h"
#include "engine/scene/World.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTweens.h"
#include "ui/CanvasExtensions.h"

#include <memory>

void ViewTransitionMask::DeclareFields(engine::FieldSet<ViewTransitionMask>& fields) {
    fields.Add("mask", &ViewTransitionMask::mask).Add("maskSize", &ViewTransitionMask::maskSize);
}

// Runs once. It must come before the first shrink, since the open size is read from the live
// rectangle, which would by then hold a smaller value.
void ViewTransitionMask::Init() {
    if (mInitialised) return;
    mInitialised = true;
    if (mask.Get() == nullptr) mask.Reset(GetComponent<engine::Image>());
    // A maskSize of exactly (0, 0) means "use the size from the layout". A value such as (0, 50)
    // counts as set and is kept.
    if (const engine::Image* image = mask.Get(); image != nullptr && maskSize == glm::vec2(0.0f)) {
        if (const auto* rect = image->GetComponent<engine::RectTransform>()) maskSize = rect->sizeDelta;
    }
}

void ViewTransitionMask::ChangeState(Callback intermediateCallback, Callback readyCallback) {
    Init();
    GetGameObject().SetActive(true);
    engine::RectTransform* rect = MaskRect();
    engine::TweenManager* tweens = GetWorld().Service<engine::TweenManager>();
    if (rect == nullptr || tweens == nullptr) {
        if (intermediateCallback) intermediateCallback();
        if (readyCallback) readyCallback();
        // The object was activated above, so it is switched off again once both callbacks have
        // run.
        GetGameObject().SetActive(false);
        return;
    }
    const float half = transitionTimeSec * 0.5f;
    // Starts fully open even if FadeIn left the rectangle at zero. With a maskSize of (2000, 2000)
    // and a total of 0.4 seconds, it shrinks to (0, 0) in 0.2 seconds and regrows in another 0.2.
    rect->sizeDelta = maskSize;
    auto callbacks = std::make_shared<std::pair<Callback, Callback>>(std::move(intermediateCallback), std::move(readyCallback));
    engine::Ref<ViewTransitionMask> self(this);
    engine::UiTweens::Size(*tweens, *rect, {0.0f, 0.0f}, half)
        .SetEase(engine::Ease::OutQuad)
        .SetUpdate(engine::UpdateTime::Real)
        .OnComplete([self, half, callbacks] {
            if (callbacks->first) callbacks->first();
            // The component, its rectangle and the tween service are all fetched afresh, because
            // the callback just run may have destroyed any of them. If the iris cannot reopen, the
            // ready callback still runs so the caller is not left waiting.
            ViewTransitionMask* me = self.Get();
            engine::RectTransform* maskRect = me != nullptr ? me->MaskRect() : nullptr;
            auto* manager = me != nullptr ? me->GetWorld().Service<engine::TweenManager>() : nullptr;
            if (maskRect == nullptr || manager == nullptr) {
                if (callbacks->second) callbacks->second();
                return;
            }
            engine::UiTweens::Size(*manager, *maskRect, me->maskSize, half)
                .SetEase(engine::Ease::InQuad)
                .SetUpdate(engine::UpdateTime::Real)
                .OnComplete([self, callbacks] {
                    // The ready callback runs before the iris goes away.
                    if (callbacks->second) callbacks->second();
                    if (ViewTransitionMask* m = self.Get()) m->GetGameObject().SetActive(false);
                });
        });
}

// The closing half of ChangeState, with the same duration and easing. The object stays active at
// the end, which is what keeps the cover up.
void ViewTransitionMask::FadeIn(Callback readyCallback) {
    Init();
    GetGameObject().SetActive(true);
    engine::RectTransform* rect = MaskRect();
    engine::TweenManager* tweens = GetWorld().Service<engine::TweenManager>();
    if (rect == nullptr || tweens == nullptr) {
        if (readyCallback) readyCallback();
        return;
    }
    rect->sizeDelta = maskSize;
    engine::UiTweens::Size(*tweens, *rect, {0.0f, 0.0f}, transitionTimeSec * 0.5f)
        .SetEase(engine::Ease::OutQuad)
        .SetUpdate(engine::UpdateTime::Real)
        .OnComplete([callback = std::make_shared<Callback>(std::move(readyCallback))] {
            if (*callback) (*callback)();
        });
}

engine::RectTransform* ViewTransitionMask::MaskRect() const {
    const engine::Image* image = mask.Get();
    return image != nullptr ? image->GetComponent<engine::RectTransform>() : nullptr;
}

// The position is relative to the mask's anchors, so (0, 0) puts the iris back on its anchor
// point, as ResetCenterPosition does.
void ViewTransitionMask::SetCenterPosition(glm::vec2 position) {
    Init();
    if (engine::RectTransform* rect = MaskRect()) rect->anchoredPosition = position;
}

void ViewTransitionMask::SetGlobalCenterPosition(const glm::vec3& position, const engine::Camera* renderCamera) {
    Init();
    const engine::Image* image = mask.Get();
    // The mask's own enclosing canvas defines the space the world position is converted into. With
    // no canvas the centre stays where it was.
    const engine::Canvas* canvas = image != nullptr ? image->GetGameObject().GetComponentInParent<engine::Canvas>() : nullptr;
    if (canvas == nullptr) return;
    SetCenterPosition(CanvasExtensions::WorldToCanvas(*canvas, position, renderCamera));
}

// Restores the open size as well as the centre, which undoes the shrink left by FadeIn. The
// object's active state is not changed.
void ViewTransitionMask::ResetCenterPosition() {
    Init();
    if (engine::RectTransform* rect = MaskRect()) {
        rect->anchoredPosition = {0.0f, 0.0f};
        rect->sizeDelta = maskSize;
    }
}
