#include "engine/ui/RectTransform.h"

#include "engine/scene/World.h"
#include "engine/tween/TweenManager.h"

namespace engine {

void RectTransform::DeclareFields(FieldSet<RectTransform>& fields) {
    fields.Add("anchorMin", &RectTransform::anchorMin)
        .Add("anchorMax", &RectTransform::anchorMax)
        .Add("pivot", &RectTransform::pivot)
        .Add("anchoredPosition", &RectTransform::anchoredPosition)
        .Add("sizeDelta", &RectTransform::sizeDelta);
}

void RectTransform::OnDestroy() {
    // Interface tweens target their widget's object: they end, untouched, with it.
    if (TweenManager* tweens = GetWorld().Service<TweenManager>()) tweens->KillTarget(&GetGameObject());
}

UiRect RectTransform::RectIn(glm::vec2 parentSize) const {
    const glm::vec2 size = (anchorMax - anchorMin) * parentSize + sizeDelta;
    return {PivotIn(parentSize) - pivot * size, size};
}

glm::vec2 RectTransform::PivotIn(glm::vec2 parentSize) const {
    // The pivot sits at its fraction of the anchors' span, moved by the anchored position.
    return (anchorMin + pivot * (anchorMax - anchorMin)) * parentSize + anchoredPosition;
}

} // namespace engine
