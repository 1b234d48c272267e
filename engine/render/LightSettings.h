#pragma once

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace engine {

// The one directional light and the ambient colour of a frame.
struct LightSettings {
    // Direction the light travels (from the sun towards the ground); need not be normalised.
    glm::vec3 Direction{0.3f, -1.0f, 0.5f};
    glm::vec4 Color{1.0f};
    float Intensity = 1.0f;
    glm::vec4 AmbientColor{0.4f, 0.4f, 0.45f, 1.0f};
};

// The lit shader's formula on the CPU: albedo * (ambient + light * max(0, n . -direction)).
// Alpha is the albedo's. Shared by tests and anything that must predict a drawn colour.
glm::vec4 ShadeLit(const glm::vec4& albedo, const glm::vec3& normal, const LightSettings& light);

} // namespace engine
