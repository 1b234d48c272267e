/*
 * Builds a fixed scene on a given device: it creates the meshes, materials and a texture there,
 * and returns the cameras, light, fog and items that RenderFrame takes. Two cameras split the
 * items by layer, a perspective one for the world and an orthographic one drawn over it. The
 * colours and face centres of two boxes are returned as well, so a caller can find them in the
 * picture. The ids belong to that device, and nothing here destroys them.
 */
#include "engine/render/TestScene.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/Material.h"
#include "engine/render/MeshPrimitives.h"
#include "engine/render/RenderDevice.h"

namespace engine {

namespace {

// The world bounds are worked out once, from the mesh bounds at this moment. Whoever later changes
// the item's World or the mesh's bounds must recompute them. An unknown mesh falls back to a
// default Aabb.
DrawItem MakeItem(const RenderDevice& device, MeshId mesh, MaterialId material, const glm::mat4& world,
                  uint32_t layer = 0) {
    DrawItem item;
    item.Mesh = mesh;
    item.Material = material;
    item.World = world;
    item.Layer = layer;
    item.WorldBounds = device.GetMeshBounds(mesh).value_or(Aabb{}).Transformed(world);
    return item;
}

} // namespace

TestScene TestScene::Create(RenderDevice& device, int batchedBoxes) {
    TestScene scene;
    scene.BoxMesh = device.CreateMesh(MakeBox());
    scene.QuadMesh = device.CreateMesh(MakeQuad());
    const MeshId plane = device.CreateMesh(MakePlane({40.0f, 400.0f}, 8));

    RenderCamera main;
    main.Position = {0.0f, 1.0f, 0.0f};
    main.FieldOfViewDegrees = 60.0f;
    main.NearClip = 0.3f;
    main.FarClip = 300.0f;
    main.Clear = CameraClear::Sky;
    main.SkyTopColor = {0.20f, 0.40f, 0.80f, 1.0f};
    main.SkyBottomColor = {0.90f, 0.90f, 1.00f, 1.0f};
    // The exact complement of the overlay camera's mask, so each layer belongs to one of the two
    // cameras and no item is drawn twice.
    main.CullingMask = ~(1u << kOverlayLayer);
    scene.Cameras.push_back(main);

    RenderCamera overlay;
    overlay.Position = {0.0f, 0.0f, -10.0f};
    overlay.IsOrthographic = true;
    overlay.OrthographicSize = 5.0f;
    // Above the main camera's default depth of 0, so this one draws second; DepthOnly then keeps
    // the world picture beneath it.
    overlay.Depth = 1.0f;
    overlay.Clear = CameraClear::DepthOnly;
    overlay.IsFogEnabled = false;
    overlay.CullingMask = 1u << kOverlayLayer;
    scene.Cameras.push_back(overlay);

    scene.Light.Direction = {0.0f, -0.5f, 1.0f};
    scene.Light.Color = {1.0f, 1.0f, 1.0f, 1.0f};
    scene.Light.Intensity = 0.8f;
    scene.Light.AmbientColor = {0.35f, 0.35f, 0.40f, 1.0f};
    scene.Fog = FogSettings{true, {0.75f, 0.80f, 0.90f, 1.0f}, 10.0f, 100.0f};

    Material ground;
    ground.Color = {0.55f, 0.55f, 0.50f, 1.0f};
    ground.IsWorldBent = true;
    const MaterialId groundMaterial = device.CreateMaterial(ground);
    scene.Items.push_back(MakeItem(device, plane, groundMaterial, glm::translate(glm::mat4(1.0f), {0, 0, 180})));

    scene.NearColor = {0.80f, 0.10f, 0.10f, 1.0f};
    Material nearMaterial;
    nearMaterial.Color = scene.NearColor;
    const glm::mat4 nearWorld = glm::scale(glm::translate(glm::mat4(1.0f), {-0.8f, 1.0f, 6.6f}), glm::vec3(1.2f));
    scene.Items.push_back(MakeItem(device, scene.BoxMesh, device.CreateMaterial(nearMaterial), nearWorld));
    // The face towards the camera: for a box of side 1 scaled by 1.2, z is 6.6 - 0.6 = 6.0. Change
    // it together with nearWorld.
    scene.NearFaceCenter = {-0.8f, 1.0f, 6.0f};

    scene.FarColor = {0.10f, 0.70f, 0.20f, 1.0f};
    Material farMaterial;
    farMaterial.Color = scene.FarColor;
    scene.FarMaterial = device.CreateMaterial(farMaterial);
    const glm::mat4 farWorld = glm::scale(glm::translate(glm::mat4(1.0f), {8.0f, 5.0f, 64.0f}), glm::vec3(8.0f));
    scene.Items.push_back(MakeItem(device, scene.BoxMesh, scene.FarMaterial, farWorld));
    // As for the near box: 64 - 8 / 2 = 60.
    scene.FarFaceCenter = {8.0f, 5.0f, 60.0f};

    // A burst frozen mid-flight: unlit additive-looking billboards facing the unrotated camera.
    Material spark;
    spark.Color = {1.0f, 0.85f, 0.2f, 0.8f};
    spark.IsLit = false;
    spark.IsTransparent = true;
    spark.IsDoubleSided = true;
    const MaterialId sparkMaterial = device.CreateMaterial(spark);
    constexpr int kSparks = 24;
    for (int i = 0; i < kSparks; ++i) {
        // The sparks stand 15 degrees apart on three alternating radii. For i = 6 the angle is 90
        // degrees, the radius 1.0 and the size 0.35, which puts the spark at about (-4, 4, 14).
        const float angle = 6.2831853f * static_cast<float>(i) / kSparks;
        const float radius = 1.0f + 0.5f * static_cast<float>(i % 3);
        const glm::vec3 p{-4.0f + radius * std::cos(angle), 3.0f + radius * std::sin(angle), 14.0f};
        const float size = 0.25f + 0.05f * static_cast<float>(i % 4);
        DrawItem item = MakeItem(device, scene.QuadMesh, sparkMaterial,
                                 glm::scale(glm::translate(glm::mat4(1.0f), p), glm::vec3(size)));
        item.HasColorOverride = true;
        // Green climbs from 0.5 to 0.96 at i = 23, so it stays below 1. The override varies the
        // colour while all sparks share one material.
        item.ColorOverride = {1.0f, 0.5f + 0.02f * static_cast<float>(i), 0.2f, 0.8f};
        scene.Items.push_back(item);
    }

    // Zero or a negative count adds neither boxes nor their material.
    if (batchedBoxes > 0) {
        Material crate;
        crate.Color = {0.9f, 0.6f, 0.3f, 1.0f};
        crate.IsWorldBent = true;
        const MaterialId crateMaterial = device.CreateMaterial(crate);
        const int columns = 20;
        for (int i = 0; i < batchedBoxes; ++i) {
            // Rows of 20 boxes, 1 apart in x and 1.5 apart in z. Box 45 is column 5 of row 2, at x
            // -4.5 and z 18; the integer division picks the row.
            const float x = -9.5f + static_cast<float>(i % columns);
            const float z = 15.0f + 1.5f * static_cast<float>(i / columns);
            const glm::mat4 world = glm::scale(glm::translate(glm::mat4(1.0f), {x, 0.2f, z}), glm::vec3(0.4f));
            DrawItem item = MakeItem(device, scene.BoxMesh, crateMaterial, world);
            // Only even boxes raise the override flag, so the grid mixes items with and without
            // one on the same mesh and material.
            item.HasColorOverride = (i % 2) == 0;
            item.ColorOverride = {0.3f + 0.7f * static_cast<float>(i % 7) / 6.0f, 0.5f, 0.8f, 1.0f};
            scene.Items.push_back(item);
        }
    }

    // One sprite on the overlay: a 2x2 checker texture on a quad in the lower-left corner.
    const uint8_t checker[16] = {255, 255, 255, 255, 40, 40, 40, 255, 40, 40, 40, 255, 255, 255, 255, 255};
    Material sprite;
    sprite.IsLit = false;
    sprite.IsTransparent = true;
    // Rows run from the top, so the top-left and bottom-right texels are white and the other two
    // dark.
    sprite.Texture = device.CreateTexture(2, 2, checker);
    const MaterialId spriteMaterial = device.CreateMaterial(sprite);
    // The overlay camera sees y from -5 to 5, so -4 lies a tenth of the way up. At 540x960 it sees
    // x from about -2.81 to 2.81, which puts -1.8 at 0.18 of the width; a narrower screen moves
    // the sprite closer to the edge.
    scene.Items.push_back(MakeItem(device, scene.QuadMesh, spriteMaterial,
                                   glm::scale(glm::translate(glm::mat4(1.0f), {-1.8f, -4.0f, 0.0f}), glm::vec3(1.0f)),
                                   kOverlayLayer));
    return scene;
}

} // namespace engine
