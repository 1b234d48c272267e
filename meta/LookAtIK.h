#pragma once

#include "engine/assets/FieldSet.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class Animator;
class GameObject;
}

// Turns an animated model's head towards a target (the stage camera) through its animator's
// look-at, at full weight. Sits on the animated model.
class LookAtIK : public engine::Component {
public:
    engine::Ref<engine::GameObject> lookat;
    engine::Ref<engine::Animator> animator;

    static void DeclareFields(engine::FieldSet<LookAtIK>& fields) { fields.Add("lookat", &LookAtIK::lookat); }

    void Start() override;
    void Update() override;
};
