/*
 * Each function here hands the tween manager a getter, a setter, an end value and a duration, and
 * returns the builder for chaining. The lambdas hold a Ref by value and resolve it on every call,
 * so a tween that outlives its widget reads a neutral fallback and its writes do nothing.
 */
#include "engine/ui/UiTweens.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/scene/World.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine {

TweenBuilder UiTweens::Fade(TweenManager& tweens, CanvasGroup& group, float to, float seconds) {
    Ref<CanvasGroup> ref(&group);
    return tweens
        .To([ref] { const CanvasGroup* g = ref.Get(); return g != nullptr ? g->alpha : 0.0f; },
            [ref](float a) { if (CanvasGroup* g = ref.Get()) g->alpha = a; }, to, seconds)
        .SetTarget(&group.GetGameObject());
}

TweenBuilder UiTweens::FadeFrom(TweenManager& tweens, CanvasGroup& group, float from, float to, float seconds) {
    // Must come before the alpha write, or a fade already running on the object could overwrite
    // it. Position, size and scale tweens of the same object share this target and stop too, so
    // start those after this call.
    tweens.KillTarget(&group.GetGameObject());
    // Set before Fade builds its tween, so the getter there finds this value: with from 0 and to
    // 1, a group left at 0.6 fades from 0.
    group.alpha = from;
    return Fade(tweens, group, to, seconds);
}

// Writes only the alpha channel, so the colour's red, green and blue can change during the fade.
TweenBuilder UiTweens::Fade(TweenManager& tweens, Graphic& graphic, float to, float seconds) {
    Ref<Graphic> ref(&graphic);
    return tweens
        .To([ref] { const Graphic* g = ref.Get(); return g != nullptr ? g->color.a : 0.0f; },
            [ref](float a) { if (Graphic* g = ref.Get()) g->color.a = a; }, to, seconds)
        .SetTarget(&graphic.GetGameObject());
}

TweenBuilder UiTweens::AnchorPos(TweenManager& tweens, RectTransform& rect, glm::vec2 to, float seconds) {
    Ref<RectTransform> ref(&rect);
    return tweens
        .To([ref] { const RectTransform* r = ref.Get(); return r != nullptr ? r->anchoredPosition : glm::vec2(0.0f); },
            [ref](glm::vec2 p) { if (RectTransform* r = ref.Get()) r->anchoredPosition = p; }, to, seconds)
        .SetTarget(&rect.GetGameObject());
}

// Leaves y alone, so something else may move it meanwhile; AnchorPos on the same rect writes both
// axes and would compete for x.
TweenBuilder UiTweens::AnchorPosX(TweenManager& tweens, RectTransform& rect, float to, float seconds) {
    Ref<RectTransform> ref(&rect);
    return tweens
        .To([ref] { const RectTransform* r = ref.Get(); return r != nullptr ? r->anchoredPosition.x : 0.0f; },
            [ref](float x) { if (RectTransform* r = ref.Get()) r->anchoredPosition.x = x; }, to, seconds)
        .SetTarget(&rect.GetGameObject());
}

TweenBuilder UiTweens::Size(TweenManager& tweens, RectTransform& rect, glm::vec2 to, float seconds) {
    Ref<RectTransform> ref(&rect);
    return tweens
        .To([ref] { const RectTransform* r = ref.Get(); return r != nullptr ? r->sizeDelta : glm::vec2(0.0f); },
            [ref](glm::vec2 s) { if (RectTransform* r = ref.Get()) r->sizeDelta = s; }, to, seconds)
        .SetTarget(&rect.GetGameObject());
}

TweenBuilder UiTweens::Scale(TweenManager& tweens, Transform& transform, glm::vec3 to, float seconds) {
    // Refers to the object rather than the transform, and fetches the transform anew on each call.
    Ref<GameObject> ref(&transform.GetGameObject());
    return tweens
        .To([ref] { const GameObject* o = ref.Get(); return o != nullptr ? o->GetTransform().LocalScale() : glm::vec3(1.0f); },
            [ref](glm::vec3 s) { if (GameObject* o = ref.Get()) o->GetTransform().SetLocalScale(s); }, to, seconds)
        .SetTarget(&transform.GetGameObject());
}

} // namespace engine
