/*
 * Records the world-space gap to the runner once at start, then reapplies it in LateUpdate; only
 * position is written, so the camera keeps its own rotation.
 */
#include "run/CameraFollow2.h"

#include "engine/scene/GameObject.h"
#include "run/RocketController.h"

void CameraFollow2::Start() {
    if (mStarted) return;
    mStarted = true;
    if (RocketController* runner = RocketController::instance) {
        mRunner.Reset(&runner->GetGameObject());
        mOffset = GetTransform().Position() - runner->GetTransform().Position();
    }
}

void CameraFollow2::LateUpdate() {
    if (engine::GameObject* runner = mRunner.Get()) GetTransform().SetPosition(runner->GetTransform().Position() + mOffset);
}
