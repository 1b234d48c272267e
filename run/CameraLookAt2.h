#pragma once

#include "engine/assets/FieldSet.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

// A fly-by camera for trailers and test scenes: every few seconds it jumps far ahead of the runner,
// then watches the runner pass.
class CameraLookAt2 : public engine::Component {
public:
    float cameraMoveTimer = 5.0f;
    float cameraMoveZ = 100.0f;

    static void DeclareFields(engine::FieldSet<CameraLookAt2>& fields);

    void Start() override;
    void Update() override;
    void LateUpdate() override;

private:
    engine::Ref<engine::GameObject> mRunner;
    float mTimer = 0.0f;
    float mBlend = 0.0f;
    bool mStarted = false;
};
