// Road holes: the hole asks the body's receiver whether it drops and tells it when it does; the
// city's look switches its decorations; the splash sensor splashes where a body fell in.
#include "run/Hole.h"

#include "RoomObjectFixture.h"

#include "engine/components/ParticleSystem.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/time/Time.h"
#include "run/HoleSensorBase.h"
#include "run/IHoleReceiver.h"
#include "run/ILevelLook.h"

namespace roomtest {
namespace {

// Drops physics bodies into holes and splash sensors and reads back what each one did. The
// receiver sits on the falling body, answers with a preset value and keeps separate counts of
// being asked and being told, so a refusal can be told from not being noticed. The city's look
// reaches the hole through a static pointer, which a test sets before it makes the hole. The
// sensor tests build their own trigger and splash, with a pool of copies when a size above zero is
// given.
class TestReceiver : public engine::Component, public IHoleReceiver {
public:
    bool allow = true;
    int asked = 0;
    int dropped = 0;
    Hole* askedBy = nullptr;
    bool CanDrop(Hole& hole) override {
        ++asked;
        askedBy = &hole;
        return allow;
    }
    void OnDropHoleEnter() override { ++dropped; }
};

// Both switches are plain fields, so one look serves every case by being changed before the next
// hole is made.
class TestLook : public ILevelLook {
public:
    bool bubbles = false;
    bool holeBase = false;
    bool hasPoisonBubbles() const override { return bubbles; }
    bool hasHoleBase() const override { return holeBase; }
    std::string ModelFor(std::string_view) const override { return {}; }
};

class HoleTests : public RoomObjectFixture {
protected:
    void RegisterTestTypes(engine::TypeRegistry& types) override { types.Register<TestReceiver>("TestReceiver"); }
    void TearDown() override {
        // Cleared before the base tear-down: the look is a local of the test body, so by now the
        // pointer would lead to an object that is gone.
        ILevelLook::current = nullptr;
        RoomObjectFixture::TearDown();
    }

    // A hole at x, its trigger 2 deep under the road, with its poison, sensor and bottom.
    Hole& MakeHole(float x) {
        engine::GameObject& object = World().CreateObject("Hole");
        object.GetTransform().SetPosition({x, 0.0f, 0.0f});
        // The centre lies 1 below the origin, so the trigger spans y -2 to 0 and its top is level
        // with the hole's own position.
        Box(object, {4.0f, 2.0f, 4.0f}, true).SetCenter({0.0f, -1.0f, 0.0f});
        engine::GameObject& poison = World().CreateObject("Poison", &object.GetTransform());
        engine::GameObject& sensor = World().CreateObject("Sensor", &object.GetTransform());
        engine::GameObject& bottom = World().CreateObject("Bottom", &object.GetTransform());
        // The bottom's upper face is at -29.5, far enough down that a ball leaves the trigger at
        // -2 long before it could land.
        bottom.GetTransform().SetLocalPosition({0.0f, -30.0f, 0.0f});
        // The references are filled in only after the component is added, so a test has to run a
        // frame before it looks at what the hole did with them.
        Hole* hole = object.AddComponent<Hole>();
        hole->psPoison.Reset(poison.AddComponent<engine::ParticleSystem>());
        hole->sensorBase.Reset(sensor.AddComponent<HoleSensorBase>());
        hole->bottomCollider.Reset(&Box(bottom, {4.0f, 1.0f, 4.0f}));
        return *hole;
    }
};

TEST_F(HoleTests, AsksTheFallingBodysReceiverAndDropsItOnlyWhenItAgrees) {
    struct Case {
        const char* name;
        bool receiver;
        bool allow;
        bool colliderOnChild;
        int asked;
        int dropped;
    };
    const Case cases[] = {
        {"receiver agrees", true, true, false, 1, 1},
        {"receiver refuses (level completed)", true, false, false, 1, 0},
        {"collider on a child of the body", true, true, true, 1, 1},
        {"body without a receiver", false, true, false, 0, 0},
    };
    // Holes and balls of earlier cases stay in the world. A hole is 4 wide, so steps of 10 keep
    // each ball over its own hole.
    float x = 0.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Hole& hole = MakeHole(x);
        engine::GameObject& ballObject = World().CreateObject("Ball");
        ballObject.SetLayer(11);
        ballObject.GetTransform().SetPosition({x, 2.0f, 0.0f});
        // The body is always on the parent object, beside the receiver. With the collider on a
        // child, the hole has to go from the collider to its body to find whom to ask.
        ballObject.AddComponent<engine::Rigidbody>();
        engine::GameObject& shape = c.colliderOnChild ? World().CreateObject("Shape", &ballObject.GetTransform()) : ballObject;
        shape.AddComponent<engine::SphereCollider>()->SetRadius(0.25f);
        TestReceiver* receiver = c.receiver ? ballObject.AddComponent<TestReceiver>() : nullptr;
        if (receiver != nullptr) receiver->allow = c.allow;
        Frames(60);
        // Without a receiver there is nothing to count; that case only shows that the hole copes
        // and the ball still falls.
        if (receiver != nullptr) {
            EXPECT_EQ(receiver->asked, c.asked);
            EXPECT_EQ(receiver->dropped, c.dropped);
            EXPECT_EQ(receiver->askedBy, &hole);
        }
        // This holds for a refusal too: refusing withholds the drop call but does not hold the
        // body up. Being below -2 also means the ball has crossed the whole trigger, so the counts
        // above cover one full pass.
        EXPECT_LT(ballObject.GetTransform().Position().y, -2.0f); // it fell through
        x += 10.0f;
    }

    // A collider without a body is no faller.
    Hole& hole = MakeHole(x);
    engine::GameObject& wall = World().CreateObject("Wall");
    wall.AddComponent<TestReceiver>();
    // Called directly, as the wall has no body to fall with. It does carry a receiver, so a count
    // of 0 shows that the missing body is what stops the question.
    hole.OnTriggerEnter(Box(wall, glm::vec3(1.0f)));
    EXPECT_EQ(wall.GetComponent<TestReceiver>()->asked, 0);
}

TEST_F(HoleTests, TheCitysLookSwitchesPoisonBottomAndSensorAndWithoutOneTheTemplateStands) {
    struct Case {
        const char* name;
        bool withLook;
        bool bubbles;
        bool holeBase;
    };
    const Case cases[] = {
        {"poison, no base", true, true, false},
        {"base, no poison", true, false, true},
        {"neither", true, false, false},
        {"no look", false, false, false},
    };
    TestLook look;
    float x = 0.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        look.bubbles = c.bubbles;
        look.holeBase = c.holeBase;
        // Set before the hole is made, so the hole finds this case's look from its first frame on.
        ILevelLook::current = c.withLook ? &look : nullptr;
        Hole& hole = MakeHole(x);
        Frames(1);
        const bool poison = hole.psPoison->GetGameObject().ActiveSelf();
        const bool bottom = hole.bottomCollider->GetGameObject().ActiveSelf();
        const bool sensor = hole.sensorBase->GetGameObject().ActiveSelf();
        EXPECT_EQ(poison, c.withLook ? c.bubbles : true);
        // Bottom and sensor both follow hasHoleBase, while the poison follows hasPoisonBubbles
        // alone. With no look all three stay active, as MakeHole left them.
        EXPECT_EQ(bottom, c.withLook ? c.holeBase : true);
        EXPECT_EQ(sensor, c.withLook ? c.holeBase : true);
        x += 10.0f;
    }
}

class HoleSensorTests : public RoomObjectFixture {
protected:
    // A sensor trigger 5 under the road with its splash 1 above its centre.
    HoleSensorBase& MakeSensor(int pooled) {
        engine::GameObject& object = World().CreateObject("Sensor");
        object.GetTransform().SetPosition({0.0f, -5.0f, 0.0f});
        // The trigger spans y -5.5 to -4.5, and the splash child sits at -5 + 1 = -4.
        Box(object, {6.0f, 1.0f, 6.0f}, true);
        engine::GameObject& splash = World().CreateObject("Splash", &object.GetTransform());
        splash.GetTransform().SetLocalPosition({0.0f, 1.0f, 0.0f});
        auto* ps = splash.AddComponent<engine::ParticleSystem>();
        ps->playOnAwake = false;
        ps->Stop(true); // it woke with the default settings
        auto* sensor = object.AddComponent<HoleSensorBase>();
        sensor->psSplash.Reset(ps);
        sensor->particlesPooled = pooled;
        sensor->splashTemplate = "Effects/Splash";
        return *sensor;
    }
    // Starts at y -2, above the sensor's top at -4.5, so the body enters the trigger by falling.
    void DropAt(float x, float z) { (void)Ball("Falling", 11, {x, -2.0f, z}); }
};

TEST_F(HoleSensorTests, WithoutAPoolTheOneSplashPlaysWhereTheBodyFellAtTheTimeScale) {
    HoleSensorBase& sensor = MakeSensor(0);
    mEngine->GetTime().SetTimeScale(0.5f);
    DropAt(1.5f, -2.0f);
    ASSERT_TRUE(StepUntil([&] { return sensor.psSplash->IsPlaying(); }, 120));
    const glm::vec3 at = sensor.psSplash->GetTransform().Position();
    EXPECT_NEAR(at.x, 1.5f, 1e-3f);
    EXPECT_NEAR(at.z, -2.0f, 1e-3f);
    // Only x and z are taken from the body; the height stays at the splash's own -4.
    EXPECT_FLOAT_EQ(at.y, -4.0f);
    EXPECT_FLOAT_EQ(sensor.psSplash->simulationSpeed, 0.5f);
    EXPECT_EQ(sensor.poolParticles, nullptr);

    // A second fall while it still plays makes no splash of its own.
    DropAt(-2.0f, 2.0f);
    Frames(20);
    EXPECT_NEAR(sensor.psSplash->GetTransform().Position().x, 1.5f, 1e-3f);
}

TEST_F(HoleSensorTests, WithAPoolEachFallPlaysACopyAndTheTemplateStaysQuiet) {
    HoleSensorBase& sensor = MakeSensor(2);
    Frames(1);
    ASSERT_NE(sensor.poolParticles, nullptr);
    EXPECT_EQ(sensor.poolParticles->count(), 2);

    DropAt(1.0f, 1.0f);
    // count() is the number of copies still waiting: it starts at 2, and the first splash takes
    // one out.
    ASSERT_TRUE(StepUntil([&] { return sensor.poolParticles->count() == 1; }, 120));
    EXPECT_FALSE(sensor.psSplash->IsPlaying());
    engine::ParticleSystem* played = nullptr;
    std::vector<engine::ParticleSystem*> systems;
    // The playing copy is looked for below the sensor, where the template also sits, so the
    // template has to be left out by comparing pointers.
    sensor.GetGameObject().GetComponentsInChildren(systems, false);
    for (engine::ParticleSystem* system : systems) {
        if (system != sensor.psSplash.Get() && system->IsPlaying()) played = system;
    }
    ASSERT_NE(played, nullptr);
    EXPECT_NEAR(played->GetTransform().Position().x, 1.0f, 1e-3f);
    EXPECT_NEAR(played->GetTransform().Position().z, 1.0f, 1e-3f);
}

} // namespace
} // namespace roomtest
