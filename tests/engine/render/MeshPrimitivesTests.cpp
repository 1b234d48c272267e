#include "engine/render/MeshPrimitives.h"

#include <functional>

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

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
    EXPECT_LT(glm::cross(qb - qa, qc - qa).z, 0.0f);
    EXPECT_EQ(quad.Bounds.Min, glm::vec3(-1, -0.5f, 0));
}

TEST(MeshPrimitivesTests, DegenerateCountsAreClampedNotRefused) {
    EXPECT_TRUE(MakeSphere(1.0f, 0, 0).IsValid());
    EXPECT_TRUE(MakeCylinder(1.0f, 1.0f, -5).IsValid());
    // A capsule shorter than its diameter becomes a sphere.
    const MeshData capsule = MakeCapsule(0.5f, 0.2f);
    EXPECT_NEAR(capsule.Bounds.Max.y, 0.5f, 1e-4f);
}

} // namespace
} // namespace engine
