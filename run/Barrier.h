#pragma once

#include "engine/scene/Ref.h"
#include "run/BaseObject.h"

namespace engine {
class GameObject;
template <class T> class FieldSet;
} // namespace engine

// A deadly barrier across part of the street that wears the current city's barrier model when the
// city has one; it releases itself once passed.
class Barrier : public BaseObject {
public:
    static constexpr const char* kModelSlot = "barrierModel";

    engine::Ref<engine::GameObject> model;

    static void DeclareFields(engine::FieldSet<Barrier>& fields);

    void Start() override;
    void Update() override { (void)BaseUpdate(); }
};
