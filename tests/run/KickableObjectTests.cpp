// Kickable props: the runner's kick shape with and without the power-up and for low-kick props,
// the impulse a kick gives whatever the prop's mass, the move under the street's kickable parent,
// and the multiplier gate that pays once.
#include "run/KickableMultiplier.h"
#include "run/KickableObject.h"

#include "RoomObjectFixture.h"

#include "engine/components/Collision.h"
#include "run/KickableParent.h"
#include "run/RocketController.h"
#include "engine/scene/TemplateLoader.h"

#include <glm/geometric.hpp>

namespace roomtest {
namespace {

// The street's kickable parent as the tests set it.
engine::Transform* gKickableParent = nullptr;
// A plain function, so its address can be stored in KickableParent::find. It returns null until a
// test sets gKickableParent.
engine::Transform* FindKickableParent() { return gKickableParent; }

TEST(KickShapeTests, TurboFliesHarderFlatForLowKicksHigherOtherwise) {
    struct Case {
        const char* name;
        bool turbo, lowKick;
        float yForceScale;
        float y, scale;
    };
    // The incoming y of -0.2 is replaced, while x and z pass through unchanged. A plain kick gives
    // 0.13 times yForceScale, so a scale of 2 gives 0.26. lowKick changes nothing without the
    // power-up; with it, the prop flies almost flat at 0.05.
    const Case cases[] = {
        {"plain kick", false, false, 1.0f, 0.13f, 1.2f},
        {"plain kick, low-kick prop", false, true, 1.0f, 0.13f, 1.2f},
        {"plain kick, y scaled", false, false, 2.0f, 0.26f, 1.2f},
        {"power-up kick", true, false, 2.0f, 0.3f, 1.8f},
        {"power-up kick, low-kick prop", true, true, 1.0f, 0.05f, 1.8f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Built without a world or a body, so PlayerKickShape must work from the prop's fields and
        // its arguments alone.
        KickableObject kickable;
        kickable.lowKickObject = c.lowKick;
        kickable.yForceScale = c.yForceScale;
        const KickableObject::KickShape shape = kickable.PlayerKickShape({0.6f, -0.2f, 0.8f}, c.turbo);
        EXPECT_FLOAT_EQ(shape.direction.x, 0.6f);
        EXPECT_FLOAT_EQ(shape.direction.y, c.y);
        EXPECT_FLOAT_EQ(shape.direction.z, 0.8f);
        EXPECT_FLOAT_EQ(shape.scale, c.scale);
    }
}

class KickableObjectTests : public RoomObjectFixture {
protected:
    void TearDown() override {
        // Both pointers outlive a test, but the street object they lead to belongs to this test's
        // world. Left set, they would hand a dead transform to the next test.
        KickableParent::find = nullptr;
        gKickableParent = nullptr;
        RoomObjectFixture::TearDown();
    }
    template <class T>
    T& Prop(const std::string& name, float mass, engine::Transform* parent = nullptr) {
        engine::Rigidbody& body = Ball(name, 10, {0.0f, 5.0f, 0.0f}, parent);
        body.SetMass(mass);
        // Without gravity the prop hangs at y 5, so the speed a test reads comes from the kick and
        // not from a fall.
        body.SetUseGravity(false);
        return *body.GetGameObject().AddComponent<T>();
    }
};

TEST_F(KickableObjectTests, AKickGivesTheSameSpeedWhateverTheMassAndMovesThePropUnderTheKickableParent) {
    // The prop starts under a different parent, so the later check on its parent shows a real
    // move.
    engine::GameObject& room = World().CreateObject("Room");
    engine::GameObject& street = World().CreateObject("KickableParent");
    gKickableParent = &street.GetTransform();
    KickableParent::find = &FindKickableParent;
    for (float mass : {0.5f, 4.0f}) {
        SCOPED_TRACE(mass);
        KickableObject& kickable = Prop<KickableObject>("Kickable", mass, &room.GetTransform());
        kickable.sfxKick.Reset(&Source(kickable.GetGameObject(), "Sounds/Hit"));
        Frames(1);
        ASSERT_EQ(kickable.GetTransform().Parent(), &room.GetTransform());
        const glm::vec3 before = kickable.GetTransform().Position();
        // Drops earlier plays, so the count below is that of this kick alone.
        Audio().ClearHistory();
        kickable.Kick({0.0f, 0.0f, 1.0f}, 0.5f);
        EXPECT_TRUE(kickable.isKicked);
        EXPECT_FALSE(kickable.lethal);
        EXPECT_EQ(kickable.GetTransform().Parent(), &street.GetTransform());
        EXPECT_EQ(kickable.GetTransform().Position(), before);
        EXPECT_EQ(Plays(*kickable.sfxKick).size(), 1u);
        Frames(1);
        // The second argument scales the kick, here by half. An impulse alone would give the 0.5
        // prop eight times the speed of the 4.0 one, so the same result for both shows that the
        // kick allows for mass.
        EXPECT_NEAR(kickable.rigidBody->Velocity().z, KickableObject::kKickImpulse * 0.5f, 0.5f);
        // Both props are made at the same point, so the first has to go before the second appears.
        World().Destroy(kickable.GetGameObject());
    }
}

TEST_F(KickableObjectTests, APropThatSwitchesOnStartGoesAtOnceAndADisabledOneTakesNoKick) {
    engine::GameObject& street = World().CreateObject("KickableParent");
    gKickableParent = &street.GetTransform();
    KickableParent::find = &FindKickableParent;
    KickableObject& early = Prop<KickableObject>("Early", 1.0f);
    // Set after the component is added but before the first frame, in time for the prop's start.
    early.switchParentOnStart = true;
    Frames(1);
    EXPECT_EQ(early.GetTransform().Parent(), &street.GetTransform());

    KickableObject& off = Prop<KickableObject>("Off", 1.0f);
    Frames(1);
    off.SetEnabled(false);
    // A direct call reaches a disabled component as well, so Kick itself has to check and refuse.
    off.Kick({0.0f, 0.0f, 1.0f}, 1.0f);
    Frames(1);
    EXPECT_FALSE(off.isKicked);
    EXPECT_EQ(off.rigidBody->Speed(), 0.0f);
}

TEST_F(KickableObjectTests, TheRunnersKickIsLethalForHardHitsAndBumpsTheProp) {
    KickableObject& kickable = Prop<KickableObject>("Kickable", 1.0f);
    engine::Rigidbody& kicker = Ball("Kicker", 11, {0.0f, 5.0f, -3.0f});
    kicker.SetUseGravity(false);
    Frames(1);
    int kicks = 0;
    auto count = [&kicks](KickableObject&) { ++kicks; };
    const engine::EventToken token = KickableObject::OnKick.Add(count);
    kickable.PlayerKick(kicker, false);
    // OnKick is static and the handler holds a reference to the local kicks, so it has to be
    // removed before the test returns.
    KickableObject::OnKick.Remove(token);
    EXPECT_EQ(kicks, 1);
    engine::Collision soft;
    soft.Impulse = {0.0f, 0.0f, 5.0f};
    engine::Collision hard;
    // The length is sqrt(16 + 9.61), about 5.06, though neither part is above 5. With the soft hit
    // at exactly 5 not lethal, this shows that the whole impulse is measured and that the limit
    // lies between the two.
    hard.Impulse = {0.0f, 4.0f, 3.1f};
    EXPECT_FALSE(kickable.IsLethal(soft));
    EXPECT_TRUE(kickable.IsLethal(hard));
}

TEST_F(KickableObjectTests, TheMultiplierGatePaysOnceForTheRunner) {
    GameEngine& game = RunningGame();
    KickableMultiplier& gate = Prop<KickableMultiplier>("Gate", 1.0f);
    gate.sfxMultiplier.Reset(&Source(gate.GetGameObject(), "Sounds/Collect"));
    Frames(2);
    const int before = game.multiplierPaint;
    Audio().ClearHistory();
    // Three touches, one from layer 10 and two from layer 11, must raise the multiplier by one and
    // play the sound once in total.
    for (int layer : {10, 11, 11}) {
        engine::Rigidbody& body = Ball("Toucher", layer, gate.GetTransform().Position() + glm::vec3(0.0f, 0.0f, -2.0f));
        body.SetUseGravity(false);
        // At 10 per second, 20 frames carry the toucher about 3.3, enough to cover the 2 to the
        // gate.
        body.SetVelocity({0.0f, 0.0f, 10.0f});
        Frames(20);
        World().Destroy(body.GetGameObject());
        // A touch can push the gate, and without gravity or a floor it would drift on. It is
        // stopped and put back so the next toucher meets it in the same way; the two frames let
        // the move take effect.
        gate.rigidBody->SetVelocity({0.0f, 0.0f, 0.0f});
        gate.rigidBody->MovePosition({0.0f, 5.0f, 0.0f});
        Frames(2);
    }
    EXPECT_TRUE(gate.hit);
    EXPECT_EQ(game.multiplierPaint, before + 1);
    EXPECT_EQ(Plays(*gate.sfxMultiplier).size(), 1u);
}

} // namespace

namespace {

// The headless game on the test street, the runner running into props placed ahead of it.
class KickableOnStreetTests : public ::testing::Test {
protected:
    // The process id keeps test processes running side by side out of each other's data directory.
    KickableOnStreetTests() : mDir(fs::temp_directory_path() / ("splotchly_kick_street_" + std::to_string(::getpid()))) {
        fs::create_directories(mDir);
        engine::CommandLine options;
        options.Headless = true;
        options.DataDir = mDir;
        mEngine = std::make_unique<engine::Engine>(options);
    }
    ~KickableOnStreetTests() override {
        // The engine goes first, as it was given this directory for its data and must be done with
        // it before the files are removed.
        mEngine.reset();
        fs::remove_all(mDir);
    }
    fs::path mDir;
    std::unique_ptr<engine::Engine> mEngine;
};

TEST_F(KickableOnStreetTests, TheRunnerKicksPropsAheadAndTheGateRaisesTheMultiplier) {
    ASSERT_TRUE(mEngine->Init());
    // The component types are registered before the scene opens, so that they are known when its
    // objects are built.
    RegisterCoreComponents(mEngine->Types());
    RegisterRunComponents(mEngine->Types());
    RegisterMetaComponents(mEngine->Types());
    mEngine->OpenFirstScene("TestStreet");
    mEngine->Step();
    mEngine->Step();
    RocketController* runner = RocketController::instance;
    ASSERT_NE(runner, nullptr);
    const glm::vec3 start = runner->GetTransform().Position();
    engine::GameObject* box = mEngine->Templates().Instantiate("Objects/Props/KickableBox");
    engine::GameObject* gate = mEngine->Templates().Instantiate("Objects/Props/KickableMultiplier");
    ASSERT_NE(box, nullptr);
    ASSERT_NE(gate, nullptr);
    // Both props stand in line with the runner, the box at 8 and the gate at 20. The runner
    // therefore meets the box first, and the loop below can wait for the gate alone.
    box->GetTransform().SetPosition({start.x, 0.4f, start.z + 8.0f});
    gate->GetTransform().SetPosition({start.x, 0.5f, start.z + 20.0f});
    auto* kicked = box->GetComponent<KickableObject>();
    auto* multiplier = gate->GetComponent<KickableMultiplier>();
    GameEngine::instance->StartGame();
    runner->StartRun();
    const int paintBefore = GameEngine::instance->multiplierPaint;
    // Ends at the gate's hit, or after 240 steps so that a runner that never gets there fails the
    // checks instead of hanging the test.
    for (int i = 0; i < 240 && !multiplier->hit; ++i) mEngine->Step();
    EXPECT_TRUE(kicked->isKicked);
    EXPECT_TRUE(kicked->lethal);
    EXPECT_TRUE(multiplier->hit);
    EXPECT_TRUE(multiplier->isKicked);
    EXPECT_EQ(GameEngine::instance->multiplierPaint, paintBefore + 1);
    EXPECT_EQ(runner->state, RocketController::State::Running);
    // Kicked ahead of the runner, faster than it runs.
    mEngine->Step();
    EXPECT_GT(kicked->rigidBody->Velocity().z, runner->rigidBody->Velocity().z);
}

} // namespace
} // namespace roomtest
