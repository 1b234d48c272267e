/*
 * Stops the tweens of an interface object when its graphic or canvas group is destroyed, and lists
 * the saved fields of Image.
 */
#include "engine/ui/Graphic.h"

#include "engine/scene/World.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"

namespace engine {

namespace {
// The key is the object, not the component, so this also stops tweens keyed to it for other
// components. They stop without a final set or completion callback.
void KillTweensOf(Component& component) {
    if (TweenManager* tweens = component.GetWorld().Service<TweenManager>()) tweens->KillTarget(&component.GetGameObject());
}
} // namespace

void Graphic::OnDestroy() { KillTweensOf(*this); }

void CanvasGroup::OnDestroy() { KillTweensOf(*this); }

void Image::DeclareFields(FieldSet<Image>& fields) {
    fields.Add("sprite", &Image::sprite)
        .Add("type", &Image::type)
        .Add("fillMethod", &Image::fillMethod)
        .Add("fillOrigin", &Image::fillOrigin)
        .Add("fillAmount", &Image::fillAmount)
        .Add("fillClockwise", &Image::fillClockwise)
        .Add("preserveAspect", &Image::preserveAspect)
        .Add("coverOutside", &Image::coverOutside);
}

} // namespace engine
