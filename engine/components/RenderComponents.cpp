/*
 * Binds the drawing component types to the names that data files use for them, one registry call
 * per type.
 */
#include "engine/components/RenderComponents.h"

#include "engine/components/BlobShadow.h"
#include "engine/components/Camera.h"
#include "engine/components/Light.h"
#include "engine/components/MeshFilter.h"
#include "engine/components/MeshRenderer.h"
#include "engine/components/SkinnedMeshRenderer.h"
#include "engine/components/ParticleSystem.h"
#include "engine/components/SceneRenderSettings.h"
#include "engine/components/ScreenClearColor.h"
#include "engine/scene/TypeRegistry.h"

namespace engine {

// The quoted name is separate from the C++ type, so a class can be renamed freely, while changing
// a string breaks files that use it. A new drawing component needs its own line here.
void RegisterRenderComponents(TypeRegistry& types) {
    types.Register<Camera>("Camera");
    types.Register<Light>("Light");
    types.Register<SceneRenderSettings>("SceneRenderSettings");
    types.Register<ScreenClearColor>("ScreenClearColor");
    types.Register<BlobShadow>("BlobShadow");
    types.Register<MeshFilter>("MeshFilter");
    types.Register<MeshRenderer>("MeshRenderer");
    types.Register<SkinnedMeshRenderer>("SkinnedMeshRenderer");
    types.Register<ParticleSystem>("ParticleSystem");
}

} // namespace engine
