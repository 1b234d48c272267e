#pragma once

#include "engine/assets/FieldSet.h"
#include "engine/scene/Component.h"

// Links the ragdoll joint on its object to the rigid body of its parent object when created, so a
// bone template needs no reference across files.
class AutoConnectJoint : public engine::Component {
public:
    static void DeclareFields(engine::FieldSet<AutoConnectJoint>&) {}
    void Awake() override;
};
