// The street's culling answers in scenes without a street generator: from the camera tagged
// "MainCamera", found even when it comes later in the scene.
#include "run/RoomCullingStandIn.h"

#include "RoomObjectFixture.h"

namespace roomtest {
namespace {

class RoomCullingStandInTests : public RoomObjectFixture {};

TEST_F(RoomCullingStandInTests, CullsFromThreeBehindToEightyAheadOfTheTaggedCamera) {
    auto* culling = World().CreateObject("StreetCulling").AddComponent<RoomCullingStandIn>();
    engine::GameObject& camera = World().CreateObject("Main Camera");
    camera.SetTag("MainCamera");
    camera.GetTransform().SetPosition({0.0f, 4.0f, 100.0f});
    EXPECT_EQ(IRoomCulling::current, culling);
    EXPECT_FLOAT_EQ(culling->CameraRigZ(), 100.0f);
    EXPECT_FLOAT_EQ(culling->DrawDistanceBack(), culling->drawDistanceBack);

    struct Case {
        float z;
        bool culled;
    };
    const Case cases[] = {{96.9f, true}, {97.1f, false}, {150.0f, false}, {179.9f, false}, {180.1f, true}};
    engine::GameObject& probe = World().CreateObject("Probe");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.z);
        probe.GetTransform().SetPosition({0.0f, 0.0f, c.z});
        EXPECT_EQ(culling->IsObjectCulled(probe.GetTransform()), c.culled);
    }

    culling->GetGameObject().SetActive(false);
    EXPECT_EQ(IRoomCulling::current, nullptr);
}

} // namespace
} // namespace roomtest
