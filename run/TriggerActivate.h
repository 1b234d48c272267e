#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

#include <vector>

namespace engine {
class Collider;
class GameObject;
template <class T> class FieldSet;
} // namespace engine

// A trigger that switches parts of its room on when the runner enters it; they wait hidden.
class TriggerActivate : public engine::Component {
public:
    std::vector<engine::Ref<engine::GameObject>> activateObjects;

    static void DeclareFields(engine::FieldSet<TriggerActivate>& fields);

    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;
};
