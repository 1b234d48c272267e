#pragma once

namespace engine {

class TypeRegistry;

// Registers the interface components (Canvas, RectTransform, CanvasGroup, RectClip, Image,
// Outline, EventSystem, Button, Toggle, Slider, ScrollRect) so scene and template files can name them.
void RegisterUiComponents(TypeRegistry& types);

} // namespace engine
