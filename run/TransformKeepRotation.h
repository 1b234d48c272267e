#pragma once

#include "engine/scene/Component.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace engine {
template <class T> class FieldSet;
}

// Holds an object's world rotation and chosen world position coordinates as they were at start,
// whatever its parent does (a shadow under a swinging prop, a label on a rolling ball).
class TransformKeepRotation : public engine::Component {
public:
    bool keepRotation = true;
    bool keepPositionX = false;
    bool keepPositionY = false;
    bool keepPositionZ = false;

    static void DeclareFields(engine::FieldSet<TransformKeepRotation>& fields);

    void Start() override;
    void Update() override;

private:
    glm::vec3 mPosition{0.0f};
    glm::quat mRotation{1.0f, 0.0f, 0.0f, 0.0f};
};
