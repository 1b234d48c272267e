#pragma once

#include "engine/assets/FieldSet.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

// The sky camera of a run: draws the sky and the far fog plane behind the run camera, in step with
// it (the rig's position, the run camera's rotation). Sits on the sky camera.
class CameraSkybox : public engine::Component {
public:
    engine::Ref<engine::GameObject> fogPlane;

    static void DeclareFields(engine::FieldSet<CameraSkybox>& fields);

    void Start() override;
    void LateUpdate() override;

private:
    bool mStarted = false;
};
