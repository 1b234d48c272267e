// The explodable prop blows the bodies around it ahead of the runner on the runner's first touch
// only; a zero centre modifier is refused and the default taken. A broken barrel stops rolling.
#include "run/Barrel.h"
#include "run/CylinderRotation.h"
#include "run/Explodable.h"

#include "RoomObjectFixture.h"

#include "engine/log/LogCapture.h"
#include "engine/scene/TemplateLoader.h"

namespace roomtest {
namespace {

class ExplodableTests : public RoomObjectFixture {};

TEST_F(ExplodableTests, TheRunnersFirstTouchBlowsTheBodiesAroundItForward) {
    engine::GameObject& prop = World().CreateObject("Explodable");
    prop.GetTransform().SetPosition({0.0f, 1.0f, 0.0f});
    Box(prop, {1.0f, 1.0f, 1.0f});
    auto* explodable = prop.AddComponent<Explodable>();
    explodable->radius = 6.0f;
    explodable->power = 5000.0f;
    engine::Rigidbody& near = Ball("Near", 10, {1.0f, 1.0f, -1.0f});
    near.SetUseGravity(false);
    engine::Rigidbody& far = Ball("Far", 10, {20.0f, 1.0f, 0.0f});
    far.SetUseGravity(false);
    Frames(2);
    engine::Rigidbody& other = Ball("NotTheRunner", 10, {0.0f, 1.0f, -2.0f});
    other.SetUseGravity(false);
    other.SetVelocity({0.0f, 0.0f, 8.0f});
    Frames(10);
    EXPECT_FALSE(explodable->exploded);
    World().Destroy(other.GetGameObject());
    near.SetVelocity(glm::vec3(0.0f));
    Frames(1);

    engine::Rigidbody& runner = Ball("Runner", 11, {0.0f, 1.0f, -2.0f});
    runner.SetUseGravity(false);
    runner.SetVelocity({0.0f, 0.0f, 8.0f});
    ASSERT_TRUE(StepUntil([&] { return explodable->exploded; }, 30));
    Frames(2);
    // The centre lies radius behind the prop, so the near body flies ahead and up.
    EXPECT_GT(near.Velocity().z, 1.0f);
    EXPECT_GT(near.Velocity().y, 0.0f);
    EXPECT_EQ(far.Speed(), 0.0f);
}

TEST_F(ExplodableTests, AZeroCentreModifierIsRefusedAndTheDefaultTaken) {
    engine::LogCapture log;
    engine::GameObject& prop = World().CreateObject("Explodable");
    prop.SetActive(false);
    auto* explodable = prop.AddComponent<Explodable>();
    explodable->centerZModifier = 0.0f;
    prop.SetActive(true);
    Frames(1);
    EXPECT_EQ(explodable->centerZModifier, Explodable::kDefaultCenterZModifier);
    EXPECT_FALSE(log.Lines().empty());
}

TEST_F(ExplodableTests, ABrokenBarrelStopsRolling) {
    engine::GameObject* barrel = World().Service<engine::TemplateLoader>()->Instantiate("Objects/Props/Barrel", nullptr);
    ASSERT_NE(barrel, nullptr);
    barrel->GetTransform().SetPosition({0.0f, 5.0f, 0.0f});
    Frames(2);
    auto* rolling = barrel->GetComponent<CylinderRotation>();
    ASSERT_NE(rolling, nullptr);
    EXPECT_TRUE(rolling->Enabled());
    barrel->GetComponent<Barrel>()->OnExplode();
    Frames(10);
    EXPECT_FALSE(rolling->Enabled());
    EXPECT_EQ(barrel->GetComponent<Barrel>()->state, Explosive::State::Broke);
}

} // namespace
} // namespace roomtest
