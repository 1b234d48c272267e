// The room-object base: it explodes once, releases itself behind the camera and below the street
// (handing its pooled explosion back first), and pops away for the bonus stretch.
#include "run/BaseObject.h"

#include "RoomObjectFixture.h"
#include "RunnerFixture.h"

#include "core/ParticleSystemPoolable.h"
#include "engine/components/MeshFilter.h"
#include "engine/components/MeshRenderer.h"
#include "engine/components/ParticleSystem.h"
#include "engine/scene/TypeRegistry.h"
#include "run/BaseObjectUpdate.h"

namespace roomtest {
namespace {

// Counts how often the overridable explosion step runs.
class CountingObject : public BaseObjectUpdate {
public:
    int doExplodes = 0;
    void DoExplode() override {
        ++doExplodes;
        // The base step still runs after the count, so the override watches the explosion without
        // replacing it.
        BaseObject::DoExplode();
    }
};

class BaseObjectTests : public RoomObjectFixture {
protected:
    void RegisterTestTypes(engine::TypeRegistry& types) override {
        types.Register<CountingObject, BaseObjectUpdate>("CountingObject");
    }

    // The base fixture goes first because the pool manager is created in its world.
    void SetUp() override {
        RoomObjectFixture::SetUp();
        // The effect pool as "Master" holds it in the game.
        auto* pools = World().CreateObject("Pools").AddComponent<ParticleySystemPoolManager>();
        ParticleySystemPoolManager::TemplateConf explosion;
        explosion.templatePath = "Effects/Explosion";
        explosion.countInPool = 2;
        pools->templates.push_back(explosion);
        // The template is in the list before this first frame runs. After the frame the manager
        // must be the shared instance, because the hand-back test looks there for returned
        // effects. A failed assertion here stops the test body from running.
        Frames(1);
        ASSERT_EQ(ParticleySystemPoolManager::instance, pools);
    }

    // A crate with a model and a collider on children, as room templates build them.
    CountingObject& Crate(const glm::vec3& position) {
        engine::GameObject& crate = World().CreateObject("Crate");
        crate.GetTransform().SetPosition(position);
        engine::GameObject& model = World().CreateObject("Model", &crate.GetTransform());
        model.AddComponent<engine::MeshFilter>();
        model.AddComponent<engine::MeshRenderer>();
        engine::GameObject& shape = World().CreateObject("Shape", &crate.GetTransform());
        Box(shape, glm::vec3(1.0f));
        // Added last, so the component joins a crate whose model and collider children are already
        // in place.
        return *crate.AddComponent<CountingObject>();
    }

    // The name must belong to a child of the object, because the result of Find is dereferenced
    // without a check.
    static engine::GameObject& Child(const BaseObject& object, const char* name) {
        return object.GetTransform().Find(name)->GetGameObject();
    }
    // Null means the object holds no explosion, so the first test asserts on the result before
    // using it.
    static ParticleSystemPoolable* Effect(const engine::GameObject& object) {
        return object.GetComponentInChildren<ParticleSystemPoolable>(true);
    }
};

TEST_F(BaseObjectTests, ExplodesOnceHidingModelsAndCollidersAndPlayingThePooledExplosionWithItsSound) {
    CountingObject& crate = Crate({0.0f, 0.0f, 5.0f});
    Frames(1);
    engine::GameObject& shape = Child(crate, "Shape");
    // Senders reach room objects by name, from a hit child upward.
    shape.SendMessageUpwards("OnExplode");
    shape.SendMessageUpwards("OnExplode");
    // The third request, this time a direct call instead of a message. Together the three must
    // still give one DoExplode.
    crate.OnExplode();

    EXPECT_TRUE(crate.exploded);
    EXPECT_EQ(crate.doExplodes, 1);
    // The model is hidden by deactivating its object, while the shape is judged by its collider
    // being disabled.
    EXPECT_FALSE(Child(crate, "Model").ActiveSelf());
    EXPECT_FALSE(shape.GetComponent<engine::BoxCollider>()->Enabled());

    ParticleSystemPoolable* effect = Effect(crate.GetGameObject());
    ASSERT_NE(effect, nullptr);
    engine::Transform& transform = effect->GetTransform();
    EXPECT_EQ(transform.Parent(), &crate.GetTransform());
    EXPECT_EQ(transform.LocalPosition(), glm::vec3(0.0f));
    EXPECT_EQ(transform.LocalScale(), glm::vec3(1.5f));
    // ActiveInHierarchy also covers the parents: an explosion that switched off the crate itself
    // would hide its own effect and fail here.
    EXPECT_TRUE(effect->GetGameObject().ActiveInHierarchy());
    EXPECT_TRUE(effect->GetComponent<engine::ParticleSystem>()->IsPlaying());
    auto* sound = effect->GetGameObject().GetComponentInChildren<engine::AudioSource>();
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(Plays(*sound).size(), 1u);

    // Only one explosion was taken from the pool.
    int effects = 0;
    // Looking at direct children is enough, since the effect was just shown to be parented to the
    // crate itself.
    for (engine::Transform* child : crate.GetTransform().Children()) {
        if (child->GetGameObject().GetComponent<ParticleSystemPoolable>() != nullptr) ++effects;
    }
    EXPECT_EQ(effects, 1);
}

TEST_F(BaseObjectTests, ReleasesItselfBehindTheCameraRigOrBelowTheStreetOnly) {
    struct Case {
        const char* name;
        // When false, IRoomCulling::current is null and there is no camera line to compare with.
        // The crate at z -1000 then stays, but the one at y -25 still goes, so the fall check does
        // not depend on the street.
        bool withStreet;
        glm::vec3 position;
        bool released;
    };
    // The rig at z 100 with a back draw distance of 20: the line is z 80.
    const Case cases[] = {
        {"just behind the line", true, {0.0f, 0.0f, 79.9f}, true},
        {"just ahead of the line", true, {0.0f, 0.0f, 80.1f}, false},
        {"fallen far ahead of the camera", true, {0.0f, -20.1f, 500.0f}, true},
        {"not yet fallen far enough", true, {0.0f, -19.9f, 500.0f}, false},
        {"far behind without a street to ask", false, {0.0f, 0.0f, -1000.0f}, false},
        {"fallen without a street to ask", false, {0.0f, -25.0f, 0.0f}, true},
    };
    FixedCulling& street = mStreet;
    // 100 - 20 = 80, so z 79.9 is released and z 80.1 stays. The fall limit lies between y -19.9
    // and -20.1 and applies even at z 500, far ahead of the line.
    street.rigZ = 100.0f;
    street.drawDistanceBack = 20.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        IRoomCulling::current = c.withStreet ? &street : nullptr;
        CountingObject& crate = Crate(c.position);
        // Static colliders: nothing moves it.
        const engine::Ref<engine::GameObject> ref(&crate.GetGameObject());
        Frames(2);
        // Asked through the Ref, because the crate reference dangles once the object has released
        // itself.
        EXPECT_EQ(!ref.Exists(), c.released);
        // A crate that stayed is removed by hand, so the next case starts without it.
        if (ref.Exists()) World().Destroy(*ref);
        Frames(1);
    }
}

TEST_F(BaseObjectTests, AReleasedObjectHandsItsExplosionBackToThePool) {
    struct Case {
        const char* name;
        bool culled; // else its room destroys it
    };
    const Case cases[] = {{"culled behind the camera", true}, {"destroyed with its room", false}};
    FixedCulling& street = mStreet;
    street.rigZ = 0.0f;
    IRoomCulling::current = &street;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::GameObject& room = World().CreateObject("Room");
        CountingObject& crate = Crate({0.0f, 0.0f, 10.0f});
        // The room sits at the origin, so the crate keeps z 10, ahead of the rig at 0, until the
        // test moves it or destroys the room.
        crate.GetTransform().SetParent(&room.GetTransform());
        Frames(1);
        crate.OnExplode();
        // Taken while the crate still exists. Afterwards the effect can no longer be reached
        // through its crate.
        const engine::Ref<engine::GameObject> effect(&Effect(crate.GetGameObject())->GetGameObject());
        Frames(2);
        if (c.culled) {
            // From z 10 to z -30, well behind the rig at 0, so the crate releases itself during
            // the next frames.
            crate.GetTransform().SetPosition({0.0f, 0.0f, -30.0f});
        } else {
            World().Destroy(room);
        }
        Frames(2);
        // An effect still parented to the crate would be destroyed along with it. Surviving,
        // inactive and back under the pool manager, shows that it was handed over before the crate
        // went.
        ASSERT_TRUE(effect.Exists());
        EXPECT_FALSE(effect->ActiveSelf());
        EXPECT_EQ(effect->GetTransform().Parent(), &ParticleySystemPoolManager::instance->GetTransform());
        // Culling took just the crate, so its room is still there to remove. In the other case the
        // room is already gone.
        if (c.culled) World().Destroy(room);
        Frames(1);
    }
}

TEST_F(BaseObjectTests, PopStopsTheBodyAndCollidersThenShrinksToNothingAndDeactivates) {
    CountingObject& crate = Crate({0.0f, 5.0f, 0.0f});
    auto* body = crate.GetGameObject().AddComponent<engine::Rigidbody>();
    // Without gravity the body does not start to fall in the frame before the pop.
    body->SetUseGravity(false);
    Frames(1);
    crate.Pop();
    EXPECT_TRUE(body->IsKinematic());
    EXPECT_FALSE(Child(crate, "Shape").GetComponent<engine::BoxCollider>()->Enabled());
    Frames(9); // 0.15 s
    // If half time is 0.15 s, the whole shrink takes 0.3 s. An out-exponential curve has covered 1
    // - 2^-5, about 0.97, by then, which leaves a scale near 0.03. A linear shrink would still be
    // at 0.5 and fail the upper bound.
    const float halfway = crate.GetTransform().LocalScale().x;
    EXPECT_GT(halfway, 0.0f);
    EXPECT_LT(halfway, 0.2f); // out-exponential: most of the way at half time
    EXPECT_TRUE(crate.GetGameObject().ActiveSelf());
    // 19 frames in all, one more than the 18 that make up 0.3 s.
    Frames(10);
    EXPECT_FALSE(crate.GetGameObject().ActiveSelf());
    EXPECT_EQ(crate.GetTransform().LocalScale(), glm::vec3(0.0f));
    // Popping is a separate way out and does not mark the object as exploded.
    EXPECT_FALSE(crate.exploded);
}

} // namespace
} // namespace roomtest

// With a runner in the scene, an explosion shakes its camera hard, once.
namespace runtest {
namespace {

class BaseObjectShakeTests : public RunnerFixture {};

TEST_F(BaseObjectShakeTests, AnExplosionShakesTheRunCameraBigOnce) {
    Build();
    auto* crate = mWorld.CreateObject("Crate").AddComponent<BaseObject>();
    Frame();
    // Taken after the first frame, so shakes from building the scene do not count.
    const int before = mCamera->bigShakes;
    crate->OnExplode();
    // The repeated call must add nothing, which is why exactly one more shake is expected below.
    crate->OnExplode();
    EXPECT_EQ(mCamera->bigShakes, before + 1);
}

} // namespace
} // namespace runtest
