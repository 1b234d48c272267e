/*
 * Runs a cover over the screen in two equal halves, with one callback between them and one at the
 * end. ShowView and HideView both lead to ChangeState, which chains the second fade from the
 * completion of the first. The caller's two callbacks are run on every branch, in the same order,
 * because callers such as ViewHandler rely on the last one to turn input back on.
 */
#include "ui/ViewTransition.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/RefField.h"
#include "engine/scene/World.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiTweens.h"

#include <memory>

void ViewTransition::DeclareFields(engine::FieldSet<ViewTransition>& fields) {
    fields.Add("transitionTimeSec", &ViewTransition::transitionTimeSec).Add("intermediateImage", &ViewTransition::intermediateImage);
}

// Recolours the Image beside the cover's CanvasGroup. The fade drives the group's own alpha, so
// the two do not overwrite each other.
void ViewTransition::SetColor(const engine::Color& color) {
    if (engine::CanvasGroup* cover = intermediateImage.Get()) {
        if (auto* image = cover->GetComponent<engine::Image>()) image->color = color;
    }
}

void ViewTransition::ShowView(Callback intermediateCallback, Callback readyCallback) {
    ChangeState(std::move(intermediateCallback), std::move(readyCallback));
}

void ViewTransition::HideView(Callback intermediateCallback, Callback readyCallback) {
    ChangeState(std::move(intermediateCallback), std::move(readyCallback));
}

void ViewTransition::ChangeState(Callback intermediateCallback, Callback readyCallback) {
    engine::CanvasGroup* cover = intermediateImage.Get();
    engine::TweenManager* tweens = GetWorld().Service<engine::TweenManager>();
    // Without a cover or tween service the change happens instantly: both callbacks run before
    // ChangeState returns.
    if (cover == nullptr || tweens == nullptr) {
        if (intermediateCallback) intermediateCallback();
        if (readyCallback) readyCallback();
        return;
    }
    cover->alpha = 0.0f;
    cover->GetGameObject().SetActive(true);
    // Each fade gets half the total: the default 0.4 seconds gives 0.2 to cover and 0.2 to
    // uncover.
    const float half = transitionTimeSec * 0.5f;
    // The callbacks are kept together on the heap: a tween's completion holds only a small capture.
    auto callbacks = std::make_shared<std::pair<Callback, Callback>>(std::move(intermediateCallback), std::move(readyCallback));
    engine::Ref<engine::CanvasGroup> ref(cover);
    engine::UiTweens::Fade(*tweens, *cover, 1.0f, half)
        .SetEase(engine::Ease::OutQuad)
        .SetUpdate(engine::UpdateTime::Real)
        .OnComplete([ref, tweens, half, callbacks] {
            if (callbacks->first) callbacks->first();
            // Looked up after the callback, which may have destroyed the cover while swapping
            // views.
            engine::CanvasGroup* group = ref.Get();
            if (group == nullptr) {
                if (callbacks->second) callbacks->second();
                return;
            }
            engine::UiTweens::Fade(*tweens, *group, 0.0f, half)
                .SetEase(engine::Ease::InQuad)
                .SetUpdate(engine::UpdateTime::Real)
                .OnComplete([ref, callbacks] {
                    // The cover is deactivated before the ready callback, so that callback already
                    // sees the object switched off.
                    if (engine::CanvasGroup* g = ref.Get()) g->GetGameObject().SetActive(false);
                    if (callbacks->second) callbacks->second();
                });
        });
}
