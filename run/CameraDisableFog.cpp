/*
 * Hooks its camera's render events so that the fog switch is off only while that camera draws. The
 * pre-render handler saves the switch and the post-render handler writes it back, so the two must
 * run as a pair.
 */
#include "run/CameraDisableFog.h"

#include "engine/components/Camera.h"
#include "engine/render/FogSettings.h"
#include "engine/scene/GameObject.h"

void CameraDisableFog::OnEnable() {
    engine::Camera* camera = GetComponent<engine::Camera>();
    mCamera.Reset(camera);
    if (camera == nullptr) return;
    camera->OnPreRender.Add(this, &CameraDisableFog::HandlePreRender);
    camera->OnPostRender.Add(this, &CameraDisableFog::HandlePostRender);
}

void CameraDisableFog::OnDisable() {
    // Uses the camera remembered by OnEnable, so the handlers come off the same one they were
    // added to.
    if (engine::Camera* camera = mCamera.Get()) {
        camera->OnPreRender.Remove(this, &CameraDisableFog::HandlePreRender);
        camera->OnPostRender.Remove(this, &CameraDisableFog::HandlePostRender);
    }
    mCamera.Reset();
}

void CameraDisableFog::HandlePreRender(engine::CameraRenderContext& context) {
    previousFog = context.Fog.IsEnabled;
    context.Fog.IsEnabled = false;
}

void CameraDisableFog::HandlePostRender(engine::CameraRenderContext& context) { context.Fog.IsEnabled = previousFog; }
