/*
 * Moves a cloud relative to the sky camera: z is rebuilt each frame from the camera's z, the
 * distance recorded in Start and the drift so far, while x simply accumulates. Passing the right
 * edge resets the drift and draws a new size.
 */
#include "street/Cloud.h"

#include "core/MyRandom.h"
#include "engine/components/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "street/BackgroundScroller.h"

void Cloud::DeclareFields(engine::FieldSet<Cloud>&) {}

float Cloud::SkyCameraZ() {
    // The camera is looked up again until one is found, and then kept; meanwhile its z counts as
    // 0.
    if (!mSkyCamera.Exists() && BackgroundScroller::instance != nullptr) {
        if (engine::Camera* camera = BackgroundScroller::instance->SkyboxCamera()) mSkyCamera.Reset(&camera->GetGameObject());
    }
    const engine::GameObject* camera = mSkyCamera.Get();
    return camera != nullptr ? camera->GetTransform().Position().z : 0.0f;
}

// One draw serves all three axes, so the cloud keeps its proportions.
void Cloud::NewScale() { GetTransform().SetLocalScale(glm::vec3(MyRandom::Range(kScaleMin, kScaleMax))); }

void Cloud::Start() {
    const BackgroundScroller* scroller = BackgroundScroller::instance;
    const bool shown = scroller == nullptr || scroller->levelEnv().hasClouds;
    if (!shown) {
        GetGameObject().SetActive(false);
        return;
    }
    const glm::vec3 position = GetTransform().Position();
    startPosition = {kRestartX, position.y, position.z};
    distance = position.z - SkyCameraZ();
    NewScale();
}

void Cloud::Update() {
    const float dt = GetTime().deltaTime();
    localZ += kSpeedZ * dt;
    glm::vec3 position = GetTransform().Position();
    position.x += kSpeedX * dt;
    // With the camera at 10, a distance of 100 and 2 seconds of drift at 8 per second, z is 10 +
    // 100 - 16 = 94.
    position.z = SkyCameraZ() + distance - localZ;
    if (position.x > kEndX) {
        position.x = kRestartX;
        position.y = startPosition.y;
        localZ = 0.0f;
        NewScale();
    }
    GetTransform().SetPosition(position);
}
