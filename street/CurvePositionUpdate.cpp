/*
 * Shifts an object each frame by the bend for its z distance from the camera. Height restarts from
 * the value recorded in Start, while x only has the last offset taken out, so other code may move
 * the object along x and z, but its changes to y are overwritten.
 */
#include "street/CurvePositionUpdate.h"

#include "engine/components/Camera.h"
#include "engine/components/RenderSystem.h"
#include "engine/render/WorldBend.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "street/WorldCurver.h"

void CurvePositionUpdate::DeclareFields(engine::FieldSet<CurvePositionUpdate>& fields) {
    fields.Add("renderCamera", &CurvePositionUpdate::renderCamera);
}

void CurvePositionUpdate::Start() {
    y = GetTransform().Position().y;
    if (!renderCamera.Exists()) {
        if (auto* render = GetWorld().Service<engine::RenderSystem>()) renderCamera.Reset(render->MainCamera());
    }
}

// Late, so the camera and the object have both moved for this frame.
void CurvePositionUpdate::LateUpdate() {
    engine::Transform& transform = GetTransform();
    glm::vec3 position = transform.Position();
    position.y = y;
    // Undo last frame's sideways offset first: applying a fresh one on top would drift.
    position.x -= mLastOffsetX;
    // Cleared before the check, so without a camera or curver the object rests unbent and the next
    // frame subtracts nothing.
    mLastOffsetX = 0.0f;
    const engine::Camera* camera = renderCamera.Get();
    const WorldCurver* curver = WorldCurver::instance;
    if (camera != nullptr && curver != nullptr) {
        const engine::WorldBend bend{curver->curveStrengthX(), curver->curveStrengthY(), engine::kDefaultCurveScale};
        const glm::vec2 offset = engine::BendOffset(camera->GetTransform().Position().z - position.z, bend);
        position.x += offset.x;
        position.y += offset.y;
        // An object at x 2 with an offset of 0.5 is placed at 2.5; remembering 0.5 lets the next
        // frame start from 2 again.
        mLastOffsetX = offset.x;
    }
    transform.SetPosition(position);
}
