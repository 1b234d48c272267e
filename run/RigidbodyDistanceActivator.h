#pragma once

#include "engine/scene/Ref.h"
#include "run/BaseObject.h"

namespace engine {
class Rigidbody;
template <class T> class FieldSet;
} // namespace engine

// Holds a body still until the runner comes within activateDistance, then lets it fall or roll.
class RigidbodyDistanceActivator : public BaseObject {
public:
    enum class State { Idle = 0, Active = 1 };

    float activateDistance = 240.0f;
    // Its own body when unset.
    engine::Ref<engine::Rigidbody> body;
    State state = State::Idle;

    static void DeclareFields(engine::FieldSet<RigidbodyDistanceActivator>& fields);

    void Start() override;
    void Update() override;
};
