/*
 * Converts world points to canvas coordinates and reports the screen's proportions, asking engine
 * services for what the caller does not supply.
 */
#include "ui/CanvasExtensions.h"

#include "engine/components/Camera.h"
#include "engine/components/RenderSystem.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiSystem.h"

glm::vec2 CanvasExtensions::WorldToCanvas(const engine::Canvas& canvas, const glm::vec3& position,
                                          const engine::Camera* camera) {
    if (camera == nullptr) {
        const auto* render = canvas.GetWorld().Service<engine::RenderSystem>();
        camera = render != nullptr ? render->MainCamera() : nullptr;
    }
    if (camera == nullptr) return {0.0f, 0.0f};
    const glm::vec3 viewport = camera->WorldToViewportPoint(position);
    const glm::vec2 size = canvas.Size();
    // Viewport x runs from 0 to 1 across the view: on a canvas 1000 wide, 0.75 becomes 750 - 500 =
    // 250.
    return {viewport.x * size.x - size.x * 0.5f, viewport.y * size.y - size.y * 0.5f};
}

float CanvasExtensions::GetAspectRatio(const engine::World& world) {
    const auto* ui = world.Service<engine::UiSystem>();
    // Without a UI system a portrait screen is assumed, giving about 1.78.
    const glm::vec2 screen = ui != nullptr ? ui->ScreenSize() : glm::vec2(1080.0f, 1920.0f);
    return screen.y / screen.x;
}
