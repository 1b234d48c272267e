// The props that wear the current city's models: the barrier, the box and the ball take theirs when the city
// has one (the box then turns to one of its rotations), keep their own without, and the street's
// boxes release themselves once passed while side props stay.
#include "run/Ball.h"
#include "run/Barrier.h"
#include "run/BoxObject.h"

#include "ModelLook.h"
#include "RoomObjectFixture.h"

#include "run/ILevelLook.h"

#include <map>

namespace roomtest {
namespace {


// Each test builds props with a child model, sets the static look or culling hook that the props
// consult, and steps frames so that they can react. Weak references taken beforehand show which
// objects were destroyed. The city look has to be in place before a prop's first frames, as that
// is when the model is swapped. The hooks are static and outlive a test's local objects, so the
// look is cleared at the end.
class CityLookTests : public RoomObjectFixture {
protected:
    void TearDown() override {
        // A test may leave this pointing at a look local to its own body, which is gone by now, so
        // it is cleared before the base class cleans up.
        ILevelLook::current = nullptr;
        RoomObjectFixture::TearDown();
    }
    // Builds a prop whose child model has an offset and an uneven scale, so that a replacement
    // which loses the old model's pose is noticed. The model is assigned before any frame runs, in
    // time for the prop's start.
    template <class T>
    T& Prop(const char* name, float z) {
        engine::GameObject& root = World().CreateObject(name);
        root.GetTransform().SetPosition({0.0f, 0.0f, z});
        engine::GameObject& model = World().CreateObject("TemplateModel", &root.GetTransform());
        model.GetTransform().SetLocalPosition({0.5f, 0.25f, 0.0f});
        model.GetTransform().SetLocalScale({2.0f, 1.0f, 1.0f});
        T* prop = root.AddComponent<T>();
        prop->model.Reset(&model);
        return *prop;
    }
    template <class T>
    void ExpectSwap(T& prop, bool replaced, const char* modelName) {
        // The reference to the old model must go dead exactly when a swap was expected. The pose
        // and parent checks that follow apply in both cases, swapped or kept.
        const engine::Ref<engine::GameObject> old(prop.model.Get());
        Frames(2);
        ASSERT_TRUE(prop.model.Exists());
        EXPECT_EQ(old.Exists(), !replaced);
        const engine::Transform& model = prop.model->GetTransform();
        EXPECT_EQ(model.Parent(), &prop.GetTransform());
        EXPECT_EQ(model.LocalPosition(), glm::vec3(0.5f, 0.25f, 0.0f));
        EXPECT_EQ(model.LocalScale(), glm::vec3(2.0f, 1.0f, 1.0f));
        if (replaced) {
            EXPECT_EQ(prop.model->Name(), modelName);
        }
    }
};

TEST_F(CityLookTests, TheBarrierTheBoxAndTheBallTakeTheCitysModelWhenItHasOne) {
    ModelLook withModels;
    // The leading colons on Ball pick the component, because inside this fixture the plain name
    // means the helper that builds a ball.
    withModels.models = {{Barrier::kModelSlot, "Objects/Props/BarrierCity"},
                         {BoxObject::kModelSlot, "Objects/Props/BoxCity"},
                         {::Ball::kModelSlot, "Objects/Props/BallCity"}};
    ModelLook without;
    struct Case {
        const char* name;
        ModelLook* look;
        bool replaced;
    };
    const Case cases[] = {{"the city has the models", &withModels, true},
                          {"the city has none", &without, false},
                          {"no city look", nullptr, false}};
    float z = 0.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ILevelLook::current = c.look;
        ExpectSwap(Prop<Barrier>("Barrier", z), c.replaced, "BarrierCity");
        ExpectSwap(Prop<BoxObject>("Box", z + 5.0f), c.replaced, "BoxCity");
        ExpectSwap(Prop<::Ball>("Ball", z + 10.0f), c.replaced, "BallCity");
        // Props stand 5 apart within a case and cases 20 apart, at z 0, 5, 10, then 20, 25, 30, so
        // no two share a place.
        z += 20.0f;
    }
}

TEST_F(CityLookTests, TheBoxTurnsToOneOfItsRotationsOrKeepsItsOwn) {
    const std::vector<glm::vec3> rotations = {{0.0f, 90.0f, 0.0f}, {0.0f, 180.0f, 0.0f}, {0.0f, 270.0f, 0.0f}};
    std::vector<int> seen(rotations.size(), 0);
    for (int i = 0; i < 30; ++i) {
        BoxObject& box = Prop<BoxObject>("Box", static_cast<float>(i));
        // The list is filled after the component is added but before its first frame, when the box
        // picks from it.
        box.rotations = rotations;
        Frames(1);
        const glm::quat turned = box.model->GetTransform().LocalRotation();
        int match = -1;
        for (std::size_t r = 0; r < rotations.size(); ++r) {
            // A quaternion and its negative are the same turn, hence the absolute value. The
            // candidates are far apart: two that differ by 90 degrees give about 0.71, well below
            // the threshold.
            if (std::abs(glm::dot(turned, glm::quat(glm::radians(rotations[r])))) > 0.9999f) match = static_cast<int>(r);
        }
        ASSERT_GE(match, 0);
        ++seen[static_cast<std::size_t>(match)];
    }
    // With three equally likely rotations, 30 boxes miss one of them only about 16 times in a
    // million.
    for (int count : seen) EXPECT_GT(count, 0);

    BoxObject& plain = Prop<BoxObject>("Plain", 100.0f);
    plain.model->GetTransform().SetLocalEulerAngles({0.0f, 30.0f, 0.0f});
    const glm::quat own = plain.model->GetTransform().LocalRotation();
    Frames(1);
    // Exact equality is intended: with no rotations listed, the box must not write to its model's
    // rotation at all.
    EXPECT_EQ(plain.model->GetTransform().LocalRotation(), own);
}

TEST_F(CityLookTests, PassedStreetPropsGoAndSidePropsStay) {
    // The rig is put 50 units beyond the props, so they count as passed from the first frame.
    mStreet.rigZ = 100.0f;
    IRoomCulling::current = &mStreet;
    const engine::Ref<engine::GameObject> barrier(&Prop<Barrier>("Barrier", 50.0f).GetGameObject());
    const engine::Ref<engine::GameObject> box(&Prop<BoxObject>("Box", 50.0f).GetGameObject());
    BoxObject& side = Prop<BoxObject>("Side", 50.0f);
    side.sideProp = true;
    // References are kept to the objects because the props may be destroyed during the frames,
    // after which a plain C++ reference would dangle.
    const engine::Ref<engine::GameObject> sideRef(&side.GetGameObject());
    Frames(2);
    EXPECT_FALSE(barrier.Exists());
    EXPECT_FALSE(box.Exists());
    EXPECT_TRUE(sideRef.Exists());
}

} // namespace
} // namespace roomtest
