#pragma once

#include "engine/assets/FieldSet.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "street/ICameraRig.h"

namespace engine {
class GameObject;
}

// Stands in for the run's camera rig until it exists: keeps a fixed distance behind its target
// along z.
class CameraRigStandIn : public engine::Component, public ICameraRig {
public:
    engine::Ref<engine::GameObject> target;
    float offsetZ = -6.0f;
    int playCamCalls = 0;

    static void DeclareFields(engine::FieldSet<CameraRigStandIn>& fields);

    void Awake() override;
    void LateUpdate() override;
    void OnDestroy() override;

    [[nodiscard]] float CameraRigZ() const override;
    void SetPlayCam() override { ++playCamCalls; }
};
