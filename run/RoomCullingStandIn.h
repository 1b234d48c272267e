#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "run/IRoomCulling.h"

namespace engine {
class GameObject;
template <class T> class FieldSet;
} // namespace engine

// Answers the room objects' culling questions in scenes without a street generator (the test
// street, tests): the camera rig is the object set here, else the one tagged "MainCamera".
class RoomCullingStandIn : public engine::Component, public IRoomCulling {
public:
    static constexpr float kCulledBehind = 3.0f;
    static constexpr float kCulledAhead = 80.0f;

    float drawDistanceBack = 20.0f;
    // Filled from the tag on first need when the scene leaves it unset.
    mutable engine::Ref<engine::GameObject> cameraRig;

    static void DeclareFields(engine::FieldSet<RoomCullingStandIn>& fields);

    void OnEnable() override;
    void OnDisable() override;

    [[nodiscard]] float CameraRigZ() const override;
    [[nodiscard]] float DrawDistanceBack() const override { return drawDistanceBack; }
    [[nodiscard]] bool IsObjectCulled(const engine::Transform& transform) const override;

private:
    mutable bool mLookedUp = false;
};
