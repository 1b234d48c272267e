/*
 * Keeps a canvas registered with its world's interface system while it is enabled, and picks the
 * camera it is seen through.
 */
#include "engine/ui/Canvas.h"

#include "engine/components/Camera.h"
#include "engine/components/RenderSystem.h"
#include "engine/scene/RefField.h"
#include "engine/scene/World.h"
#include "engine/ui/UiSystem.h"

namespace engine {

void Canvas::DeclareFields(FieldSet<Canvas>& fields) {
    fields.Add("renderMode", &Canvas::renderMode)
        .Add("sortingOrder", &Canvas::sortingOrder)
        .Add("referenceResolution", &Canvas::referenceResolution)
        .Add("worldCamera", &Canvas::worldCamera);
}

void Canvas::OnEnable() {
    mSystem = GetWorld().Service<UiSystem>();
    if (mSystem != nullptr) mSystem->Register(*this);
}

void Canvas::OnDisable() {
    if (mSystem != nullptr) mSystem->Unregister(*this);
    mSystem = nullptr;
    // Without this, IsRendering would keep reporting the last drawn frame of a disabled canvas.
    mRendering = false;
}

Camera* Canvas::ViewCamera() const {
    if (Camera* camera = worldCamera.Get()) return camera;
    // A world without a render system gives null, so callers must check the result.
    const RenderSystem* render = GetWorld().Service<RenderSystem>();
    return render != nullptr ? render->MainCamera() : nullptr;
}

} // namespace engine
