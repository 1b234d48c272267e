#pragma once

#include "engine/assets/FieldSet.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

// Circles its object about a point, around the world's forward axis, while its camera draws
// (a showcase camera for test scenes).
class CameraRotateAround : public engine::Component {
public:
    engine::Ref<engine::GameObject> follow;
    // Degrees per second.
    float speed = 10.0f;

    static void DeclareFields(engine::FieldSet<CameraRotateAround>& fields);

    void Update() override;
};
