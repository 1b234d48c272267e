/*
 * Keeps the sky camera at the rig's position with the run camera's rotation, copied in LateUpdate.
 * Start settles once whether the fog plane shows, from the current level's fog. Without a rig the
 * camera stays as it is.
 */
#include "run/CameraSkybox.h"

#include "engine/components/Camera.h"
#include "engine/scene/GameObject.h"
#include "run/CameraFollow.h"
#include "run/ILevelEnvFog.h"

void CameraSkybox::DeclareFields(engine::FieldSet<CameraSkybox>& fields) {
    fields.Add("fogPlane", &CameraSkybox::fogPlane);
}

void CameraSkybox::Start() {
    if (mStarted) return;
    mStarted = true;
    LevelEnvFog fog;
    const bool known = ILevelEnvFog::ReadCurrent(fog);
    // Unknown fog data counts as no fog plane, so the plane is hidden then too.
    if (engine::GameObject* plane = fogPlane.Get()) plane->SetActive(known && fog.hasFogPlane);
}

void CameraSkybox::LateUpdate() {
    CameraFollow* rig = CameraFollow::instance;
    if (rig == nullptr) return;
    engine::Transform& transform = GetTransform();
    transform.SetPosition(rig->GetTransform().Position());
    if (engine::Camera* run = rig->renderCamera.Get()) transform.SetRotation(run->GetTransform().Rotation());
}
