/*
 * Turns a bone's rotation towards a target: the rotation that faces it is first limited to
 * MaxDegrees of turn, then blended in by weight.
 */
#include "engine/anim/LookAtSolver.h"

#include "engine/math/Mathf.h"
#include "engine/math/VectorMath.h"

namespace engine {

glm::quat LookAtSolver::Solve(const glm::quat& animatedRotation, const glm::vec3& bonePosition,
                              const glm::vec3& target, const Settings& settings) {
    const float weight = Mathf::Clamp01(settings.Weight);
    const glm::vec3 direction = target - bonePosition;
    if (weight <= 0.0f || glm::dot(direction, direction) < 1e-10f) return animatedRotation;
    const glm::quat facing = VectorMath::LookRotation(direction, settings.Up);
    // The limit applies before the blend: 60 allowed degrees at weight 0.5 turn the bone at most
    // 30.
    const glm::quat limited = VectorMath::RotateTowards(animatedRotation, facing, Mathf::Clamp(settings.MaxDegrees, 0.0f, 180.0f));
    return VectorMath::Slerp(animatedRotation, limited, weight);
}

} // namespace engine
