// The ramp: it takes the city's model for its placement onto the platform layer, keeps its own
// without one, carries a body, and releases itself once passed.
#include "run/Ramp.h"

#include "ModelLook.h"
#include "RoomObjectFixture.h"

#include "engine/scene/TemplateLoader.h"
#include "run/ILevelLook.h"

#include <map>

namespace roomtest {
namespace {

// The runner's ground probe's layers: rail, ground and platform.
constexpr uint32_t kGroundProbeMask = 27262976;


// Adds hand-built ramps to the room object world. ILevelLook::current is static, so a look set by
// one test would still be there for the next one unless TearDown clears it.
class RampTests : public RoomObjectFixture {
protected:
    void TearDown() override {
        // Cleared before the base teardown: the looks are locals of the test bodies and are gone
        // by now, so this pointer must not be followed while the world is taken down.
        ILevelLook::current = nullptr;
        RoomObjectFixture::TearDown();
    }

    // A ramp at z with its template model: a flat plank at local (0, 0.5, 0), scaled.
    Ramp& MakeRamp(float z, Ramp::Placement placement) {
        engine::GameObject& root = World().CreateObject("Ramp");
        root.GetTransform().SetPosition({0.0f, 0.0f, z});
        // The extra level between root and model lets a test tell a replacement hung under the old
        // parent from one hung on the root.
        engine::GameObject& holder = World().CreateObject("Holder", &root.GetTransform());
        engine::GameObject& model = World().CreateObject("TemplateModel", &holder.GetTransform());
        model.SetLayer(Ramp::kPlatformLayer);
        model.GetTransform().SetLocalPosition({0.0f, 0.5f, 1.0f});
        model.GetTransform().SetLocalScale({1.0f, 1.0f, 2.0f});
        Box(model, {3.0f, 0.2f, 3.0f});
        Ramp* ramp = root.AddComponent<Ramp>();
        // The slots are filled only after the component is added. The tests rely on the swap
        // waiting for the first frames, since they still read the old model from the ramp after
        // this returns.
        ramp->model.Reset(&model);
        ramp->placement = placement;
        return *ramp;
    }
};

TEST_F(RampTests, TakesTheCitysModelForItsPlacementOnThePlatformLayer) {
    struct Case {
        const char* name;
        bool withLook;
        Ramp::Placement placement;
        bool replaced;
    };
    // The last two rows keep their model for different reasons: the look lists no end piece, or
    // there is no look to ask.
    const Case cases[] = {
        {"start piece", true, Ramp::Placement::Start, true},
        {"straight piece", true, Ramp::Placement::Straight, true},
        {"end piece: the city has none", true, Ramp::Placement::End, false},
        {"no city look", false, Ramp::Placement::Start, false},
    };
    ModelLook look;
    look.models = {{"rampModelStart", "Objects/Ramps/RampStart"}, {"rampModelStraight", "Objects/Ramps/RampStraight"}};
    float z = 0.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ILevelLook::current = c.withLook ? &look : nullptr;
        Ramp& ramp = MakeRamp(z, c.placement);
        // A Ref can still be asked whether its object exists after the swap has destroyed it. The
        // holder is fetched now because the old model may not be there to ask later.
        const engine::Ref<engine::GameObject> old(ramp.model.Get());
        engine::Transform* holder = old->GetTransform().Parent();
        Frames(2);
        ASSERT_TRUE(ramp.model.Exists());
        EXPECT_EQ(old.Exists(), !c.replaced);
        engine::GameObject& model = *ramp.model;
        // Parent, pose and layer must come out the same whether the model was replaced or kept, so
        // these checks run for all four cases.
        EXPECT_EQ(model.GetTransform().Parent(), holder);
        EXPECT_EQ(model.GetTransform().LocalPosition(), glm::vec3(0.0f, 0.5f, 1.0f));
        EXPECT_EQ(model.GetTransform().LocalScale(), glm::vec3(1.0f, 1.0f, 2.0f));
        EXPECT_EQ(model.Layer(), Ramp::kPlatformLayer);
        for (engine::Transform* child : model.GetTransform().Children()) {
            EXPECT_EQ(child->GetGameObject().Layer(), Ramp::kPlatformLayer);
        }
        if (c.replaced) {
            EXPECT_EQ(model.Name(), c.placement == Ramp::Placement::Start ? "RampStart" : "RampStraight");
        }
        // Earlier ramps stay in the world, so each case stands 40 further on: 0, 40, 80, 120.
        z += 40.0f;
    }
}

TEST_F(RampTests, ABodyRestsOnItAndTheGroundProbeSeesAPlatform) {
    ModelLook look;
    look.models = {{"rampModelStraight", "Objects/Ramps/RampStraight"}};
    ILevelLook::current = &look;
    Ramp& ramp = MakeRamp(0.0f, Ramp::Placement::Straight);
    Frames(2);
    const glm::vec3 top = ramp.model->GetTransform().Position();
    engine::Rigidbody& ball = Ball("Ball", 11, top + glm::vec3(0.0f, 2.0f, 0.0f));
    Frames(60);
    EXPECT_GT(ball.Position().y, top.y);
    EXPECT_LT(std::abs(ball.Velocity().y), 0.5f);

    engine::RaycastHit hit;
    // Starts 1 to the side of where the ball was dropped and 3 above the model's position; with
    // length 5 it reaches 2 below it.
    ASSERT_TRUE(Physics().Raycast(top + glm::vec3(1.0f, 3.0f, 0.0f), {0.0f, -1.0f, 0.0f}, hit, 5.0f, kGroundProbeMask,
                                  engine::QueryTriggers::Ignore));
    EXPECT_EQ(hit.HitCollider->GetGameObject().Layer(), Ramp::kPlatformLayer);
}

TEST_F(RampTests, ReleasesItselfOncePassed) {
    FixedCulling& street = mStreet;
    street.rigZ = 100.0f;
    IRoomCulling::current = &street;
    Ramp& ramp = MakeRamp(50.0f, Ramp::Placement::Start);
    // Taken before the frames run, because the ramp reference itself must not be used once its
    // object is released.
    const engine::Ref<engine::GameObject> ref(&ramp.GetGameObject());
    Frames(2);
    EXPECT_FALSE(ref.Exists());
}

} // namespace
} // namespace roomtest
