#include "engine/render/Frustum.h"

#include <gtest/gtest.h>

#include "engine/render/RenderCamera.h"

namespace engine {
namespace {

// An unrotated camera at the origin: 90 degree vertical fov, square aspect, near 1, far 100, so
// the frustum at depth z spans -z..z in x and y.
Frustum SquareFrustum() {
    RenderCamera camera;
    camera.FieldOfViewDegrees = 90.0f;
    camera.NearClip = 1.0f;
    camera.FarClip = 100.0f;
    return Frustum(CameraProjection(camera, 1.0f) * CameraView(camera));
}

struct BoxCase {
    const char* Name;
    Aabb Box;
    FrustumTest Expected;
};

TEST(FrustumTests, ClassifiesBoxesAgainstTheSixPlanes) {
    const Frustum frustum = SquareFrustum();
    const BoxCase cases[] = {
        {"ahead, well inside", Aabb::FromCenterExtents({0, 0, 10}, glm::vec3(1)), FrustumTest::Inside},
        {"behind the camera", Aabb::FromCenterExtents({0, 0, -10}, glm::vec3(1)), FrustumTest::Outside},
        {"left of the side plane", Aabb::FromCenterExtents({-15, 0, 10}, glm::vec3(1)), FrustumTest::Outside},
        {"above the top plane", Aabb::FromCenterExtents({0, 14, 10}, glm::vec3(1)), FrustumTest::Outside},
        {"beyond the far plane", Aabb::FromCenterExtents({0, 0, 150}, glm::vec3(1)), FrustumTest::Outside},
        {"straddling the right plane", Aabb::FromCenterExtents({10, 0, 10}, glm::vec3(1)), FrustumTest::Intersecting},
        {"straddling the near plane", Aabb::FromCenterExtents({0, 0, 1}, glm::vec3(0.5f)), FrustumTest::Intersecting},
        {"enclosing the camera", Aabb::FromCenterExtents({0, 0, 0}, glm::vec3(500)), FrustumTest::Intersecting},
    };
    for (const BoxCase& c : cases) {
        EXPECT_EQ(frustum.Test(c.Box), c.Expected) << c.Name;
    }
}

TEST(FrustumTests, CameraRotationTurnsTheFrustum) {
    RenderCamera camera;
    camera.FieldOfViewDegrees = 60.0f;
    // Yaw 90 degrees about +y: +z ahead becomes +x ahead in this left-handed world.
    camera.Rotation = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
    const Frustum frustum(CameraProjection(camera, 1.0f) * CameraView(camera));
    EXPECT_TRUE(frustum.IsVisible(Aabb::FromCenterExtents({10, 0, 0}, glm::vec3(1))));
    EXPECT_FALSE(frustum.IsVisible(Aabb::FromCenterExtents({0, 0, 10}, glm::vec3(1))));
}

} // namespace
} // namespace engine
