/*
 * Turns a RenderCamera's plain fields into a forward vector, view and projection matrices and
 * viewport coordinates, all left-handed with +z ahead. WorldToViewportPoint chains the view and
 * projection functions, so it uses the same matrices a camera draws with.
 */
#include "engine/render/RenderCamera.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/trigonometric.hpp>

namespace engine {

glm::vec3 CameraForward(const RenderCamera& camera) {
    return camera.Rotation * glm::vec3(0.0f, 0.0f, 1.0f);
}

glm::mat4 CameraView(const RenderCamera& camera) {
    const glm::mat4 cameraToWorld =
        glm::translate(glm::mat4(1.0f), camera.Position) * glm::mat4_cast(camera.Rotation);
    return glm::inverse(cameraToWorld);
}

glm::mat4 CameraProjection(const RenderCamera& camera, float aspect) {
    aspect = std::max(aspect, 1e-4f);
    const float nearClip = std::max(camera.NearClip, 1e-4f);
    // Keeps far beyond near; equal planes would divide by zero in the matrix.
    const float farClip = std::max(camera.FarClip, nearClip + 1e-3f);
    if (camera.IsOrthographic) {
        const float h = camera.OrthographicSize;
        return glm::orthoLH_NO(-h * aspect, h * aspect, -h, h, nearClip, farClip);
    }
    const float fov = glm::radians(std::clamp(camera.FieldOfViewDegrees, 1e-2f, 179.0f));
    return glm::perspectiveLH_NO(fov, aspect, nearClip, farClip);
}

glm::vec3 WorldToViewportPoint(const RenderCamera& camera, float aspect, const glm::vec3& world) {
    const glm::vec4 view = CameraView(camera) * glm::vec4(world, 1.0f);
    const glm::vec4 clip = CameraProjection(camera, aspect) * view;
    // Perspective w is the view depth, so a point level with the camera would divide by zero.
    // Behind the camera x and y come out mirrored; check z first.
    const float w = std::abs(clip.w) > 1e-8f ? clip.w : 1e-8f;
    return {clip.x / w * 0.5f + 0.5f, clip.y / w * 0.5f + 0.5f, view.z};
}

} // namespace engine
