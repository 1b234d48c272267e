#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

// Turns a head bone towards a point after the pose is applied: the bone's animated world rotation
// is blended towards the rotation whose +z faces the target, by weight. Pure math; the animator
// component reads and writes the bone's transform.
class LookAtSolver {
public:
    struct Settings {
        float Weight = 1.0f;           // 0 leaves the animated rotation, 1 faces the target fully
        float MaxDegrees = 180.0f;     // how far the look may turn away from the animated facing
        glm::vec3 Up{0.0f, 1.0f, 0.0f}; // world up the head keeps
    };

    // The bone's new world rotation. A target on the bone itself leaves the rotation unchanged.
    static glm::quat Solve(const glm::quat& animatedRotation, const glm::vec3& bonePosition,
                           const glm::vec3& target, const Settings& settings);
};

} // namespace engine
