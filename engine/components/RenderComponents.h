#pragma once

namespace engine {

class TypeRegistry;

// Registers the drawing components (Camera, Light, SceneRenderSettings, MeshFilter, MeshRenderer,
// ParticleSystem) so scene and template files can name them.
void RegisterRenderComponents(TypeRegistry& types);

} // namespace engine
