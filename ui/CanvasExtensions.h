#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace engine {
class Camera;
class Canvas;
class World;
}

// Small interface helpers.
class CanvasExtensions {
public:
    // A world position on canvas, relative to the canvas centre, as the camera (the main camera
    // when none is given) sees it. (0, 0) without any camera.
    [[nodiscard]] static glm::vec2 WorldToCanvas(const engine::Canvas& canvas, const glm::vec3& position,
                                                 const engine::Camera* camera);
    // Screen height divided by screen width.
    [[nodiscard]] static float GetAspectRatio(const engine::World& world);
};
