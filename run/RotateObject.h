#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class GameObject;
template <class T> class FieldSet;
} // namespace engine

// Turns an object steadily about its own axes (a fan, a sign, a wheel).
class RotateObject : public engine::Component {
public:
    // Degrees per second about the object's own x, y and z.
    float speedX = 0.0f;
    float speedY = 0.0f;
    float speedZ = 0.0f;
    // The object to turn; this one when unset.
    engine::Ref<engine::GameObject> gameobject;

    static void DeclareFields(engine::FieldSet<RotateObject>& fields);

    void Update() override;
};
