// The hand rail: a body rides its bar, the runner's ground probe sees a rail there, and the rail
// releases itself once passed.
#include "run/HandRail.h"

#include "RoomObjectFixture.h"

namespace roomtest {
namespace {

// Builds rails from a root and a bar child and watches them through physics and culling. A ball
// dropped on the bar must rest there, and a ray cast down further along must hit the bar and lead
// back to its rail.
constexpr int kRailLayer = 21;
constexpr uint32_t kGroundProbeMask = 27262976;

class HandRailTests : public RoomObjectFixture {
protected:
    HandRail& MakeRail(float z) {
        engine::GameObject& root = World().CreateObject("HandRail");
        root.GetTransform().SetPosition({-2.5f, 0.0f, z});
        engine::GameObject& bar = World().CreateObject("Bar", &root.GetTransform());
        bar.SetLayer(kRailLayer);
        bar.GetTransform().SetLocalPosition({0.0f, 0.6f, 0.0f});
        Box(bar, {0.3f, 0.1f, 20.0f});
        return *root.AddComponent<HandRail>();
    }
};

TEST_F(HandRailTests, ABodyRidesTheBarWhichTheGroundProbeReportsAsARail) {
    HandRail& rail = MakeRail(0.0f);
    engine::Rigidbody& ball = Ball("Ball", 11, {-2.5f, 1.5f, 0.0f});
    ball.SetConstraints(engine::RigidbodyConstraints::FreezeRotation);
    Frames(60);
    // The bar's top lies at 0.6 + 0.1 / 2 = 0.65; the ball's centre rests 0.25 above it.
    EXPECT_NEAR(ball.Position().y, 0.65f + 0.25f, 0.05f);

    engine::RaycastHit hit;
    // Cast 5 along from the ball, still over the bar, whose 20 length reaches z 10.
    ASSERT_TRUE(Physics().Raycast({-2.5f, 2.0f, 5.0f}, {0.0f, -1.0f, 0.0f}, hit, 5.0f, kGroundProbeMask,
                                  engine::QueryTriggers::Ignore));
    EXPECT_EQ(hit.HitCollider->GetGameObject().Layer(), kRailLayer);
    EXPECT_TRUE(hit.HitCollider->GetGameObject().GetTransform().IsChildOf(rail.GetTransform()));
}

TEST_F(HandRailTests, ReleasesItselfOncePassedOrFallen) {
    FixedCulling& street = mStreet;
    street.rigZ = 50.0f;
    // The limit is 50 - 20 = 30, so the rail at 29 goes and the one at 31 stays.
    street.drawDistanceBack = 20.0f;
    IRoomCulling::current = &street;
    HandRail& passed = MakeRail(29.0f);
    HandRail& ahead = MakeRail(31.0f);
    // A Ref can still be asked once its object is gone; the plain reference to a released rail
    // cannot.
    const engine::Ref<engine::GameObject> passedRef(&passed.GetGameObject());
    const engine::Ref<engine::GameObject> aheadRef(&ahead.GetGameObject());
    Frames(2);
    EXPECT_FALSE(passedRef.Exists());
    EXPECT_TRUE(aheadRef.Exists());
}

} // namespace
} // namespace roomtest
