#pragma once

#include "engine/assets/FieldSet.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class Camera;
}

// Moves an object that the shaders do not bend (an unbent material, a particle effect) along the
// world bend, so it stays on the bent street. Each frame it puts the object back where the last
// bend took it from and bends it again for the camera's current distance.
class CurvePositionUpdate : public engine::Component {
public:
    // The object's height when first started.
    float y = 0.0f;
    // The main camera when not set.
    engine::Ref<engine::Camera> renderCamera;

    static void DeclareFields(engine::FieldSet<CurvePositionUpdate>& fields);

    void Start() override;
    void LateUpdate() override;

    // The sideways offset applied last frame.
    [[nodiscard]] float lastOffsetX() const { return mLastOffsetX; }

private:
    float mLastOffsetX = 0.0f;
};
