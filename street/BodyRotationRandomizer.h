#pragma once

#include "engine/scene/Component.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace engine {
template <class T> class FieldSet;
}

// Turns a room object about rotationAxis (in its own axes) by a drawn angle from the rotation it
// was made with, when it is made and again on every enable. A zero axis turns nothing.
class BodyRotationRandomizer : public engine::Component {
public:
    glm::vec3 rotationAxis{0.0f};
    float angleMin = 0.0f;
    float angleMax = 0.0f;
    glm::quat rot{1.0f, 0.0f, 0.0f, 0.0f};
    bool useSeedIfDefined = true;

    static void DeclareFields(engine::FieldSet<BodyRotationRandomizer>& fields);

    void Awake() override;
    void OnEnable() override;

private:
    void Randomize();
};
