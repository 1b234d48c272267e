/*
 * Lends one camera the level environment's fog colour and distances for the length of its
 * rendering. The handlers are hooked up while the component is enabled, and the public fog fields
 * carry the frame's own values from the pre-render handler to the post-render one.
 */
#include "run/CameraFogSettings.h"

#include "engine/components/Camera.h"
#include "engine/render/FogSettings.h"
#include "engine/scene/GameObject.h"
#include "run/ILevelEnvFog.h"

void CameraFogSettings::OnEnable() {
    engine::Camera* camera = GetComponent<engine::Camera>();
    mCamera.Reset(camera);
    if (camera == nullptr) return;
    camera->OnPreRender.Add(this, &CameraFogSettings::HandlePreRender);
    camera->OnPostRender.Add(this, &CameraFogSettings::HandlePostRender);
}

void CameraFogSettings::OnDisable() {
    if (engine::Camera* camera = mCamera.Get()) {
        camera->OnPreRender.Remove(this, &CameraFogSettings::HandlePreRender);
        camera->OnPostRender.Remove(this, &CameraFogSettings::HandlePostRender);
    }
    mCamera.Reset();
}

void CameraFogSettings::HandlePreRender(engine::CameraRenderContext& context) {
    // Saved before the environment is read, because the post-render handler restores these in
    // either case; with no environment it simply writes the same values back.
    fogColor = context.Fog.Color;
    fogStartDistance = context.Fog.Start;
    fogEndDistance = context.Fog.End;
    LevelEnvFog env;
    if (!ILevelEnvFog::ReadCurrent(env)) return;
    // The fog's on/off switch is left as the frame has it.
    context.Fog.Color = {env.progressFogColor.r, env.progressFogColor.g, env.progressFogColor.b, env.progressFogColor.a};
    context.Fog.Start = env.progressFogStartDistance;
    context.Fog.End = env.progressFogEndDistance;
}

void CameraFogSettings::HandlePostRender(engine::CameraRenderContext& context) {
    context.Fog.Color = fogColor;
    context.Fog.Start = fogStartDistance;
    context.Fog.End = fogEndDistance;
}
