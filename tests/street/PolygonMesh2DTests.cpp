/*
 * Checks that PolygonMesh2D turns one chosen path of a multi-path polygon into a flat triangle
 * mesh. The component writes through the MeshFilter on the same object, so the test fills the
 * polygon, calls UpdateMesh and reads the result back from the device by the filter's mesh handle.
 */
#include "SceneryFixture.h"

#include "engine/components/MeshFilter.h"
#include "street/PolygonMesh2D.h"

#include <gtest/gtest.h>

namespace {

using streettest::SceneryGame;

TEST(PolygonMesh2D, BuildsAFlatMeshFromTheChosenPath) {
    SceneryGame game{"polymesh"};
    ASSERT_TRUE(game.Initialised());
    engine::GameObject& object = game.World().CreateObject("Decal");
    auto* filter = object.AddComponent<engine::MeshFilter>();
    filter->mesh.clear();
    auto* polygon = object.AddComponent<PolygonMesh2D>();
    polygon->polygon = {{{0, 0}, {1, 0}, {1, 1}},
                        {{0, 0}, {3, 0}, {3, 1}, {1, 1}, {1, 3}, {0, 3}}};
    polygon->pathIndex = 1;
    polygon->zPosition = -0.5f;
    game.Step();
    ASSERT_TRUE(polygon->UpdateMesh());
    const engine::MeshData* mesh = game.Device().GetMesh(filter->Mesh());
    ASSERT_NE(mesh, nullptr);
    ASSERT_EQ(mesh->Positions.size(), 6u);
    // An outline of n points splits into n - 2 triangles, so this L shape of 6 points gives 4
    // triangles, or 12 indices.
    EXPECT_EQ(mesh->Indices.size(), 12u);
    EXPECT_EQ(mesh->Normals.size(), mesh->Positions.size());
    for (size_t i = 0; i < mesh->Positions.size(); ++i) {
        EXPECT_FLOAT_EQ(mesh->Positions[i].z, -0.5f);
        EXPECT_FLOAT_EQ(mesh->Uvs[i].x, mesh->Positions[i].x);
        EXPECT_FLOAT_EQ(mesh->Uvs[i].y, mesh->Positions[i].y);
    }
    const engine::Aabb bounds = filter->Bounds();
    EXPECT_FLOAT_EQ(bounds.Min.x, 0.0f);
    EXPECT_FLOAT_EQ(bounds.Max.x, 3.0f);
    EXPECT_FLOAT_EQ(bounds.Max.y, 3.0f);

    // Rebuilding replaces the mesh; a path that does not exist changes nothing.
    polygon->pathIndex = 0;
    ASSERT_TRUE(polygon->UpdateMesh());
    // The mesh is looked up again after the rebuild instead of reusing the earlier pointer. Path 0
    // is a single triangle.
    EXPECT_EQ(game.Device().GetMesh(filter->Mesh())->Indices.size(), 3u);
    polygon->pathIndex = 5;
    EXPECT_FALSE(polygon->UpdateMesh());
    EXPECT_EQ(game.Device().GetMesh(filter->Mesh())->Indices.size(), 3u);
}

} // namespace
