#pragma once

#include "engine/scene/Component.h"

namespace engine {
class Collider;
template <class T> class FieldSet;
} // namespace engine

// A slippery patch: while the runner is inside its trigger it slides, slowed by the drag and
// pushed forward once on entry, with hardly any steering.
class Slippery : public engine::Component {
public:
    float zForce = 100.0f;
    float drag = 0.7f;

    static void DeclareFields(engine::FieldSet<Slippery>& fields);

    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
};
