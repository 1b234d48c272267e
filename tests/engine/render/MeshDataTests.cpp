#include "engine/render/MeshData.h"

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include "engine/render/MeshPrimitives.h"

namespace engine {
namespace {

// A unit quad in x/y wound clockwise as seen from -z, with shared corners.
MeshData SharedQuad() {
    MeshData mesh;
    mesh.Positions = {{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}};
    mesh.Uvs = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    mesh.Indices = {0, 1, 2, 0, 2, 3};
    return mesh;
}

void ExpectVec3Near(const glm::vec3& actual, const glm::vec3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-5f);
    EXPECT_NEAR(actual.y, expected.y, 1e-5f);
    EXPECT_NEAR(actual.z, expected.z, 1e-5f);
}

TEST(MeshDataTests, QuadNormalsFaceTheViewerOfItsWinding) {
    MeshData smooth = SharedQuad();
    smooth.RecalculateNormals(NormalMode::Smooth);
    ASSERT_EQ(smooth.Normals.size(), 4u);
    for (const glm::vec3& n : smooth.Normals) {
        ExpectVec3Near(n, {0, 0, -1});
    }

    MeshData flat = SharedQuad();
    flat.RecalculateNormals(NormalMode::Flat);
    // Flat splits the shared corners: one vertex per triangle corner, uvs carried along.
    ASSERT_EQ(flat.Positions.size(), 6u);
    ASSERT_EQ(flat.Uvs.size(), 6u);
    EXPECT_TRUE(flat.IsValid());
    for (size_t i = 0; i < flat.Indices.size(); ++i) {
        ExpectVec3Near(flat.Normals[flat.Indices[i]], {0, 0, -1});
    }
    EXPECT_EQ(flat.Positions[5], glm::vec3(1, 0, 0));
    EXPECT_EQ(flat.Uvs[5], glm::vec2(1, 0));
}

TEST(MeshDataTests, SmoothNormalsAverageTheFacesAtACorner) {
    // Two faces of a box meeting along an edge at x = 1: front (-z) and right (+x).
    MeshData mesh;
    mesh.Positions = {{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}, {1, 1, 1}, {1, 0, 1}};
    mesh.Indices = {0, 1, 2, 0, 2, 3, 3, 2, 4, 3, 4, 5};
    mesh.RecalculateNormals(NormalMode::Smooth);
    ExpectVec3Near(mesh.Normals[0], {0, 0, -1});
    ExpectVec3Near(mesh.Normals[5], {1, 0, 0});
    // Vertex 3 touches one front and two right triangles, all of area 0.5: weighted by area.
    ExpectVec3Near(mesh.Normals[3], glm::normalize(glm::vec3(2, 0, -1)));
}

TEST(MeshDataTests, BoundsFollowThePositions) {
    MeshData mesh = MakeBox({2.0f, 4.0f, 6.0f});
    EXPECT_EQ(mesh.Bounds.Min, glm::vec3(-1, -2, -3));
    EXPECT_EQ(mesh.Bounds.Max, glm::vec3(1, 2, 3));
    for (glm::vec3& p : mesh.Positions) {
        p += glm::vec3(10, 0, 0);
    }
    mesh.RecalculateBounds();
    EXPECT_EQ(mesh.Bounds.Min, glm::vec3(9, -2, -3));
    MeshData empty;
    empty.RecalculateBounds();
    EXPECT_EQ(empty.Bounds.Max, glm::vec3(0));
}

TEST(MeshDataTests, InvalidDataIsRefusedAndLeftAlone) {
    MeshData outOfRange = SharedQuad();
    outOfRange.Indices[2] = 9;
    EXPECT_FALSE(outOfRange.IsValid());
    outOfRange.RecalculateNormals(NormalMode::Flat);
    EXPECT_TRUE(outOfRange.Normals.empty());

    MeshData ragged = SharedQuad();
    ragged.Uvs.pop_back();
    EXPECT_FALSE(ragged.IsValid());
    MeshData partial = SharedQuad();
    partial.Indices.pop_back();
    EXPECT_FALSE(partial.IsValid());
}

} // namespace
} // namespace engine
