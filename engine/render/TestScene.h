#pragma once

#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/render/RenderCamera.h"
#include "engine/render/DrawItem.h"
#include "engine/render/FogSettings.h"
#include "engine/render/LightSettings.h"
#include "engine/render/RenderIds.h"

namespace engine {

class RenderDevice;

// The renderer's own scene, as plain draw data, for the window test and the benchmarks: a sky
// camera looking along +z, a lit red box near, a lit green box far enough that fog changes it, a
// bent ground plane, a burst of particle billboards, an optional grid of batched boxes and an
// overlay camera drawing one sprite on layer kOverlayLayer.
class TestScene {
public:
    static constexpr uint32_t kOverlayLayer = 5;

    // batchedBoxes small boxes sharing one mesh and material (one instanced draw).
    static TestScene Create(RenderDevice& device, int batchedBoxes = 0);

    std::vector<RenderCamera> Cameras; // [0] the main camera, [1] the overlay
    std::vector<DrawItem> Items;
    LightSettings Light;
    FogSettings Fog;

    // Centres of the boxes' faces that look at the camera, and their albedo.
    glm::vec3 NearFaceCenter{0.0f};
    glm::vec3 FarFaceCenter{0.0f};
    glm::vec4 NearColor{1.0f};
    glm::vec4 FarColor{1.0f};
    MeshId BoxMesh;
    MeshId QuadMesh;
    MaterialId FarMaterial;
};

} // namespace engine
