#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

#include <glm/vec3.hpp>

namespace engine {
class GameObject;
template <class T> class FieldSet;
} // namespace engine

// Circles a target object (a satellite around a post). It leaves its parent when it starts, so it
// holds the target weakly and goes itself once the target has gone with its room.
class RotateAroundObject : public engine::Component {
public:
    // The turn is authored per 60 Hz frame.
    static constexpr float kReferenceFrameSeconds = 0.016666668f;

    engine::Ref<engine::GameObject> rotateAroundObject;
    glm::vec3 axis{0.0f, 1.0f, 0.0f};
    // Degrees per reference frame.
    float angularSpeed = 0.0f;
    glm::vec3 offset{0.0f};

    static void DeclareFields(engine::FieldSet<RotateAroundObject>& fields);

    void Start() override;
    void Update() override;

private:
    bool mHadTarget = false;
};
