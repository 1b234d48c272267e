/*
 * Computes a surface's lit colour on the CPU from the ambient colour and one directional light.
 */
#include "engine/render/LightSettings.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

namespace engine {

glm::vec4 ShadeLit(const glm::vec4& albedo, const glm::vec3& normal, const LightSettings& light) {
    const float lengthSq = glm::dot(light.Direction, light.Direction);
    // A zero direction leaves only the ambient term instead of dividing by zero.
    const glm::vec3 toLight = lengthSq > 0.0f ? -light.Direction / std::sqrt(lengthSq) : glm::vec3(0.0f);
    const float diffuse = std::max(0.0f, glm::dot(glm::normalize(normal), toLight));
    const glm::vec3 lighting =
        glm::vec3(light.AmbientColor) + glm::vec3(light.Color) * light.Intensity * diffuse;
    return {glm::vec3(albedo) * lighting, albedo.a};
}

} // namespace engine
