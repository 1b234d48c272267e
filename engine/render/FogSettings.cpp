/*
 * Evaluates linear distance fog on the CPU: ApplyFog mixes the colour towards the fog colour by
 * the share FogAmount returns and keeps the alpha.
 */
#include "engine/render/FogSettings.h"

#include <algorithm>

#include <glm/common.hpp>
#include <glm/vec3.hpp>

namespace engine {

float FogAmount(const FogSettings& fog, float depth) {
    if (!fog.IsEnabled) {
        return 0.0f;
    }
    const float range = fog.End - fog.Start;
    // A zero or reversed range cannot be divided by, so fog becomes a step at End.
    if (range <= 1e-6f) {
        return depth >= fog.End ? 1.0f : 0.0f;
    }
    return std::clamp((depth - fog.Start) / range, 0.0f, 1.0f);
}

glm::vec4 ApplyFog(const glm::vec4& color, const FogSettings& fog, float depth) {
    const float amount = FogAmount(fog, depth);
    return {glm::mix(glm::vec3(color), glm::vec3(fog.Color), amount), color.a};
}

} // namespace engine
