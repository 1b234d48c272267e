// The small transform components: steady turning, circling a target (and going with it), facing
// the camera within a limit, holding a start pose, and a renderer's own tint.
#include "run/ColorMaterialBlock.h"
#include "run/RotateAroundObject.h"
#include "run/RotateObject.h"
#include "run/RotateObjectToCamera.h"
#include "run/TransformKeepRotation.h"

#include "RoomObjectFixture.h"

#include "engine/components/MeshRenderer.h"
#include "engine/time/Time.h"

namespace roomtest {
namespace {

// Builds bare objects in the stepped scene, lets a few frames pass and reads back their transforms
// or renderer state. Settings are made before the first frame, so a component already has them
// when it starts. The facing case creates no objects, as it calls a static function with plain
// direction vectors.
class RotateObjectTests : public RoomObjectFixture {
protected:
    float Dt() { return World().GetTime().deltaTime(); }
};

TEST_F(RotateObjectTests, TurnsItselfOrItsTargetByTheFrameTime) {
    engine::GameObject& self = World().CreateObject("Fan");
    auto* own = self.AddComponent<RotateObject>();
    own->speedY = 90.0f;
    engine::GameObject& wheel = World().CreateObject("Wheel");
    engine::GameObject& driver = World().CreateObject("Driver");
    auto* other = driver.AddComponent<RotateObject>();
    other->speedZ = -45.0f;
    other->gameobject.Reset(&wheel);
    Frames(30);
    // Takes every step to last as long as the latest one. At 1/60 s, for example, 30 frames make
    // 0.5 s, so the fan turns 45 degrees and the wheel 22.5.
    const float seconds = 30.0f * Dt();
    EXPECT_NEAR(glm::angle(self.GetTransform().Rotation()), glm::radians(90.0f * seconds), 1e-3f);
    // glm::angle gives the size of a turn without its direction, so the speed of -45 is compared
    // as +45.
    EXPECT_NEAR(glm::angle(wheel.GetTransform().Rotation()), glm::radians(45.0f * seconds), 1e-3f);
    EXPECT_EQ(driver.GetTransform().Rotation(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
}

TEST_F(RotateObjectTests, CirclesItsTargetDetachedAndGoesOnceTheTargetIsGone) {
    engine::GameObject& room = World().CreateObject("Room");
    engine::GameObject& post = World().CreateObject("Post", &room.GetTransform());
    post.GetTransform().SetPosition({2.0f, 0.0f, 10.0f});
    engine::GameObject& satellite = World().CreateObject("Satellite", &room.GetTransform());
    auto* orbit = satellite.AddComponent<RotateAroundObject>();
    orbit->rotateAroundObject.Reset(&post);
    orbit->offset = {0.0f, 0.0f, 3.0f};
    orbit->angularSpeed = 2.0f;
    Frames(2);
    // The satellite began as a child of the room. Were it still one, destroying the room would
    // take it along, and the last check would say nothing about the component.
    EXPECT_EQ(satellite.GetTransform().Parent(), nullptr);
    EXPECT_NEAR(glm::distance(satellite.GetTransform().Position(), post.GetTransform().Position()), 3.0f, 1e-4f);
    const engine::Ref<engine::GameObject> ref(&satellite);
    World().Destroy(room);
    Frames(2);
    EXPECT_FALSE(ref.Exists());
}

TEST_F(RotateObjectTests, FacesTheCameraWithinItsLimit) {
    struct Case {
        glm::vec3 toward;
        float yaw;
    };
    // The camera behind the sign (toward -z) faces it straight; off to a side it turns, up to 20.
    const Case cases[] = {{{0.0f, 0.0f, -10.0f}, 0.0f}, {{-1.0f, 0.0f, -10.0f}, -5.71059f},
                          {{10.0f, 0.0f, -10.0f}, 20.0f}, {{-10.0f, 2.0f, -1.0f}, -20.0f}};
    // 5.71 is atan(1/10) in degrees; (10, 0, -10) lies 45 degrees off and is cut to 20, as is the
    // last case at about 84. Signs are dropped here; the check after the loop only asks that
    // mirrored directions turn opposite ways.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.yaw);
        EXPECT_NEAR(std::abs(RotateObjectToCamera::YawToward(c.toward, 20.0f)), std::abs(c.yaw), 1e-3f);
        EXPECT_LE(std::abs(RotateObjectToCamera::YawToward(c.toward, 20.0f)), 20.0f);
    }
    EXPECT_EQ(RotateObjectToCamera::YawToward({1.0f, 0.0f, -10.0f}, 20.0f),
              -RotateObjectToCamera::YawToward({-1.0f, 0.0f, -10.0f}, 20.0f));
}

TEST_F(RotateObjectTests, KeepsItsStartRotationAndChosenCoordinates) {
    engine::GameObject& ball = World().CreateObject("RollingBall");
    engine::GameObject& label = World().CreateObject("Label", &ball.GetTransform());
    label.GetTransform().SetLocalPosition({0.0f, 1.0f, 0.0f});
    auto* keep = label.AddComponent<TransformKeepRotation>();
    keep->keepPositionY = true;
    // Lets the label take its start pose while the ball is still at the origin, which makes 1 the
    // height to keep.
    Frames(1);
    ball.GetTransform().SetPosition({3.0f, 5.0f, 7.0f});
    ball.GetTransform().SetEulerAngles({40.0f, 10.0f, 0.0f});
    Frames(1);
    EXPECT_EQ(label.GetTransform().Rotation(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    // Simply carried by the ball, the label would be at about 5 + cos(40) = 5.77. Its x is not
    // kept, so that still follows the tilted ball.
    EXPECT_NEAR(label.GetTransform().Position().y, 1.0f, 1e-4f);
    EXPECT_NEAR(label.GetTransform().Position().x, 3.0f + (ball.GetTransform().Rotation() * glm::vec3(0, 1, 0)).x, 1e-4f);
}

TEST_F(RotateObjectTests, TintsItsOwnRendererOnly) {
    engine::GameObject& painted = World().CreateObject("Painted");
    painted.AddComponent<engine::MeshRenderer>()->material = "Materials/DemoYellow";
    auto* block = painted.AddComponent<ColorMaterialBlock>();
    block->color = engine::Color{1.0f, 0.0f, 0.0f, 1.0f};
    engine::GameObject& plain = World().CreateObject("Plain");
    plain.AddComponent<engine::MeshRenderer>()->material = "Materials/DemoYellow";
    Frames(1);
    ASSERT_TRUE(painted.GetComponent<engine::MeshRenderer>()->color.has_value());
    EXPECT_EQ(painted.GetComponent<engine::MeshRenderer>()->color->g, 0.0f);
    EXPECT_FALSE(plain.GetComponent<engine::MeshRenderer>()->color.has_value());
    // Both still share one material, so the tint has to live on the renderer; written into the
    // material, it would colour the plain object too.
    EXPECT_EQ(painted.GetComponent<engine::MeshRenderer>()->SharedMaterial(), plain.GetComponent<engine::MeshRenderer>()->SharedMaterial());
}

} // namespace
} // namespace roomtest
