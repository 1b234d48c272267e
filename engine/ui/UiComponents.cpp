/*
 * Enters the interface component types in a TypeRegistry, each under its own kTypeName string; a
 * new component type needs its own line here.
 */
#include "engine/ui/UiComponents.h"

#include "engine/scene/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Outline.h"
#include "engine/ui/RectClip.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/SpriteRenderer.h"
#include "engine/ui/Toggle.h"

namespace engine {

void RegisterUiComponents(TypeRegistry& types) {
    types.Register<Canvas>(Canvas::kTypeName);
    types.Register<RectTransform>(RectTransform::kTypeName);
    types.Register<CanvasGroup>(CanvasGroup::kTypeName);
    types.Register<RectClip>(RectClip::kTypeName);
    types.Register<Graphic>(Graphic::kTypeName);
    // The second type is the base class, as Toggle's header shows for Selectable. Each base is
    // registered before the types that name it: Graphic before Image, Selectable before Button,
    // Toggle and Slider.
    types.Register<Image, Graphic>(Image::kTypeName);
    types.Register<Outline>(Outline::kTypeName);
    types.Register<EventSystem>(EventSystem::kTypeName);
    types.Register<Selectable>(Selectable::kTypeName);
    types.Register<Button, Selectable>(Button::kTypeName);
    types.Register<Toggle, Selectable>(Toggle::kTypeName);
    types.Register<Slider, Selectable>(Slider::kTypeName);
    types.Register<ScrollRect>(ScrollRect::kTypeName);
    types.Register<SpriteRenderer>(SpriteRenderer::kTypeName);
}

} // namespace engine
