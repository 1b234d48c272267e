#pragma once

#include "engine/assets/FieldSet.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <vector>

namespace engine {
class Rigidbody;
}

// A pooled sidewalk prop model. It remembers its pose and the local poses of its rigid bodies when
// created, so a prop knocked about on one tile comes back upright on the next.
class SidewalkProp : public engine::Component {
public:
    struct RigidBodyData {
        glm::vec3 position{0.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        bool isKinematic = false;
        engine::Ref<engine::Rigidbody> body;
    };

    // Euler angles of the local rotation when created.
    glm::vec3 intialRotation{0.0f};
    std::vector<RigidBodyData> bodies;

    // Records the pose and every rigid body among the descendants (inactive ones too).
    void Init();
    // Stops and hides every body and turns the prop back to its recorded rotation (the y angle
    // negated when flipped, for the left side).
    void Sleep(bool flip);
    // Puts every body back to its recorded local pose and shows it.
    void WakeUp();
};
