/*
 * Generates the built-in shapes and checks their geometry: which way triangles face, how large the
 * bounds are and how many vertices and indices come out. Odd arguments must still give valid
 * meshes. The last test takes the segment counts from BendSegments, passes them to MakePrimitive
 * and measures the resulting edges in world space.
 */
#include "engine/render/MeshPrimitives.h"

#include <functional>

#include <gtest/gtest.h>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

namespace engine {
namespace {

struct PrimitiveCase {
    const char* Name;
    MeshData Mesh;
    Aabb ExpectedBounds;
};

// Every primitive is convex around the origin, so each triangle's winding normal and its stored
// normals must point away from the centre, and the bounds must match the requested size.
TEST(MeshPrimitivesTests, TrianglesFaceOutwardsAndBoundsMatchTheSize) {
    const PrimitiveCase cases[] = {
        {"box", MakeBox({2, 1, 3}), Aabb{{-1, -0.5f, -1.5f}, {1, 0.5f, 1.5f}}},
        {"sphere flat", MakeSphere(0.5f, 12, 6), Aabb{{-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}}},
        {"sphere smooth", MakeSphere(1.0f, 12, 8, NormalMode::Smooth), Aabb{{-1, -1, -1}, {1, 1, 1}}},
        {"capsule", MakeCapsule(0.5f, 3.0f, 12, 8), Aabb{{-0.5f, -1.5f, -0.5f}, {0.5f, 1.5f, 0.5f}}},
        {"cylinder", MakeCylinder(1.0f, 2.0f, 16, NormalMode::Smooth), Aabb{{-1, -1, -1}, {1, 1, 1}}},
    };
    for (const PrimitiveCase& c : cases) {
        SCOPED_TRACE(c.Name);
        ASSERT_TRUE(c.Mesh.IsValid());
        ASSERT_FALSE(c.Mesh.Indices.empty());
        for (size_t i = 0; i < c.Mesh.Indices.size(); i += 3) {
            const glm::vec3 a = c.Mesh.Positions[c.Mesh.Indices[i]];
            const glm::vec3 b = c.Mesh.Positions[c.Mesh.Indices[i + 1]];
            const glm::vec3 d = c.Mesh.Positions[c.Mesh.Indices[i + 2]];
            const glm::vec3 centroid = (a + b + d) / 3.0f;
            // The cross product follows the winding, and its dot product with the centroid is
            // positive when the triangle faces away from the origin. The strict comparison also
            // rejects triangles without area, whose cross product is zero.
            const glm::vec3 winding = glm::cross(b - a, d - a);
            ASSERT_GT(glm::dot(winding, centroid), 0.0f) << "triangle " << i / 3;
            ASSERT_GT(glm::dot(c.Mesh.Normals[c.Mesh.Indices[i]], centroid), 0.0f) << "triangle " << i / 3;
        }
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_NEAR(c.Mesh.Bounds.Min[axis], c.ExpectedBounds.Min[axis], 1e-4f);
            EXPECT_NEAR(c.Mesh.Bounds.Max[axis], c.ExpectedBounds.Max[axis], 1e-4f);
        }
    }
}

TEST(MeshPrimitivesTests, PlaneAndQuadFaceTheirDocumentedSides) {
    // Two segments per side make 3 * 3 = 9 vertices and 2 * 2 cells of two triangles, 24 indices.
    const MeshData plane = MakePlane({4, 8}, 2);
    EXPECT_EQ(plane.Positions.size(), 9u);
    EXPECT_EQ(plane.Indices.size(), 24u);
    const glm::vec3 a = plane.Positions[plane.Indices[0]], b = plane.Positions[plane.Indices[1]],
                    c = plane.Positions[plane.Indices[2]];
    EXPECT_GT(glm::cross(b - a, c - a).y, 0.0f);
    EXPECT_EQ(plane.Bounds.Max, glm::vec3(2, 0, 4));

    const MeshData quad = MakeQuad({2, 1});
    const glm::vec3 qa = quad.Positions[quad.Indices[0]], qb = quad.Positions[quad.Indices[1]],
                    qc = quad.Positions[quad.Indices[2]];
    // The quad's front looks towards -z, whereas the plane above faces +y.
    EXPECT_LT(glm::cross(qb - qa, qc - qa).z, 0.0f);
    EXPECT_EQ(quad.Bounds.Min, glm::vec3(-1, -0.5f, 0));
}

TEST(MeshPrimitivesTests, DegenerateCountsAreClampedNotRefused) {
    EXPECT_TRUE(MakeSphere(1.0f, 0, 0).IsValid());
    EXPECT_TRUE(MakeCylinder(1.0f, 1.0f, -5).IsValid());
    // A capsule shorter than its diameter becomes a sphere.
    const MeshData capsule = MakeCapsule(0.5f, 0.2f);
    // Half of the requested height would be 0.1; the radius of 0.5 wins.
    EXPECT_NEAR(capsule.Bounds.Max.y, 0.5f, 1e-4f);
}

} // namespace
} // namespace engine

namespace engine {
namespace {

// Long pieces of the street are split along z: a box keeps its shape and bounds, and no edge runs
// further than a segment; the split follows the local axis that ends up along world z.
TEST(MeshPrimitivesTests, LongBoxesAreSplitAlongWorldZ) {
    struct Case {
        const char* Name;
        glm::mat4 ToWorld;
        glm::ivec3 Expected;
    };
    const glm::mat4 terrain = glm::scale(glm::mat4(1.0f), {600.0f, 1.0f, 400.0f});
    // The scale applies first and the turn second, so the local x axis, 30 long, ends up along
    // world z and gets 30 / 10 = 3 segments.
    const glm::mat4 turned = glm::rotate(glm::mat4(1.0f), glm::radians(90.0f), {0, 1, 0}) *
                             glm::scale(glm::mat4(1.0f), {30.0f, 1.0f, 2.0f});
    const Case cases[] = {
        {"unit box", glm::mat4(1.0f), {1, 1, 1}},
        {"terrain", terrain, {1, 1, 40}},
        {"road tile", glm::scale(glm::mat4(1.0f), {18.8f, 0.1f, 20.0f}), {1, 1, 2}},
        {"just over one split", glm::scale(glm::mat4(1.0f), {1.0f, 1.0f, 10.5f}), {1, 1, 2}},
        {"turned a quarter about y", turned, {3, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // The count is the world z length over 10, rounded up: 400 gives 40, and 10.5 gives two
        // pieces of 5.25.
        const glm::ivec3 segments = BendSegments("Primitive/Box", c.ToWorld, 10.0f);
        EXPECT_EQ(segments, c.Expected);
        const auto mesh = MakePrimitive("Primitive/Box", segments);
        ASSERT_TRUE(mesh);
        // Splitting adds vertices between the old corners and must not move the outer ones, so the
        // unit bounds are compared exactly.
        EXPECT_EQ(mesh->Bounds.Min, glm::vec3(-0.5f));
        EXPECT_EQ(mesh->Bounds.Max, glm::vec3(0.5f));
        float longest = 0.0f;
        for (size_t i = 0; i < mesh->Indices.size(); i += 3) {
            for (size_t k = 0; k < 3; ++k) {
                const glm::vec4 a = c.ToWorld * glm::vec4(mesh->Positions[mesh->Indices[i + k]], 1.0f);
                // The modulo closes the triangle: for k = 2 the edge runs from the third corner
                // back to the first.
                const glm::vec4 b = c.ToWorld * glm::vec4(mesh->Positions[mesh->Indices[i + (k + 1) % 3]], 1.0f);
                // Just the z extent counts; terrain edges may still run 600 along x.
                longest = std::max(longest, std::abs(a.z - b.z));
            }
        }
        // The terrain's pieces are exactly 10 long, so the slack absorbs float rounding.
        EXPECT_LE(longest, 10.0f + 1e-3f);
    }
    // A sphere stays at one segment per axis, even under the terrain's scale of 400 along z.
    EXPECT_EQ(BendSegments("Primitive/Sphere", terrain, 10.0f), glm::ivec3(1));
    EXPECT_FALSE(MakePrimitive("Meshes/Absent"));
}

} // namespace
} // namespace engine
