#pragma once

#include <glm/vec4.hpp>

namespace engine {

// Linear distance fog, measured as depth ahead of the camera in metres.
struct FogSettings {
    bool IsEnabled = false;
    glm::vec4 Color{0.8f, 0.85f, 0.9f, 1.0f};
    float Start = 20.0f;
    float End = 120.0f;
};

// The fog shader's formula on the CPU: the share of the fog colour mixed in at this depth, 0..1.
float FogAmount(const FogSettings& fog, float depth);
glm::vec4 ApplyFog(const glm::vec4& color, const FogSettings& fog, float depth);

} // namespace engine
