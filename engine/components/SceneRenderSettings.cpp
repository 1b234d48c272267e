/*
 * Copies the authored fog and ambient values into the render system's shared settings on enable.
 * Without a render system nothing happens.
 */
#include "engine/components/SceneRenderSettings.h"

#include "engine/components/RenderSystem.h"
#include "engine/scene/World.h"

namespace engine {

void SceneRenderSettings::OnEnable() {
    RenderSystem* system = GetWorld().Service<RenderSystem>();
    if (system == nullptr) return;
    RenderSettings& settings = system->Settings();
    // A field changed after this point has no effect until the next enable.
    settings.Fog.IsEnabled = fog;
    settings.Fog.Color = {fogColor.r, fogColor.g, fogColor.b, fogColor.a};
    settings.Fog.Start = fogStartDistance;
    settings.Fog.End = fogEndDistance;
    settings.AmbientColor = {ambientLight.r, ambientLight.g, ambientLight.b, ambientLight.a};
}

} // namespace engine
