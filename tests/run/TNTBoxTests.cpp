// Explosives: what sets a TNT box or a barrel off and whether with force, the kicked prop whose
// explosion pushes props and sets off the boxes in range one after another, the runner's touch that
// pushes nothing, and a break out of sight that makes no sound, shake or event.
#include "run/Barrel.h"
#include "run/BowlingPinController.h"
#include "run/BowlingTenPinsController.h"
#include "run/TNTBox.h"

#include "RoomObjectFixture.h"

#include "engine/components/Collision.h"
#include "engine/log/LogCapture.h"
#include "engine/scene/TemplateLoader.h"
#include "run/IRivalHit.h"
#include "run/KickableObject.h"

namespace roomtest {
namespace {

// A rival reduced to the one answer the contact test asks for. The flag is set by the test, which
// gives both a hit and a running rival without any rival logic.
class Rival : public engine::Component, public IRivalHit {
public:
    bool hit = false;
    [[nodiscard]] bool isHit() const override { return hit; }
};

// Boxes come from the real template, except in the contact table, which needs only the bare
// component. Tests that count break events call Record first; the others leave the event alone.
class TNTBoxTests : public RoomObjectFixture {
protected:
    // Rival exists only in this file, so the fixture has to add it to the registry itself.
    void RegisterTestTypes(engine::TypeRegistry& types) override { types.Register<Rival>("TestRival"); }

    // Hides the base fixture's Box, which adds a collider to an object. Code in this class that
    // wants that one has to name the base, as Floor does.
    TNTBox& Box(const glm::vec3& at) {
        engine::GameObject* box = World().Service<engine::TemplateLoader>()->Instantiate("Objects/Props/TNTBox", nullptr);
        EXPECT_NE(box, nullptr);
        box->GetTransform().SetPosition(at);
        return *box->GetComponent<TNTBox>();
    }
    // A static floor on the street's ground layer.
    void Floor() {
        engine::GameObject& floor = World().CreateObject("Floor");
        floor.SetLayer(23);
        // One unit thick and centred at -0.5, so the top is at y = 0.
        floor.GetTransform().SetPosition({0.0f, -0.5f, 0.0f});
        RoomObjectFixture::Box(floor, {40.0f, 1.0f, 80.0f});
    }
    std::vector<TNTBox*> mDestroyed;
    void Record() {
        // The event is static and outlives the fixture, while the handler holds a pointer to it.
        // The token has to be kept so that TearDown can take the handler off again.
        mToken = TNTBox::OnDestroyed.Add([this](TNTBox& box) { mDestroyed.push_back(&box); });
    }
    // Runs after tests that never recorded too, then with a default token. The handler goes first,
    // so nothing raised during the base teardown reaches mDestroyed.
    void TearDown() override {
        TNTBox::OnDestroyed.Remove(mToken);
        RoomObjectFixture::TearDown();
    }
    engine::EventToken mToken;
};

// Asks ContactOutcome directly with collisions made by hand; no frame is stepped, so physics plays
// no part. The objects differ in layer, tag or component, just enough to reach different branches.
TEST_F(TNTBoxTests, TheContactTestTakesEachBranchInOrder) {
    engine::GameObject& runner = World().CreateObject("Runner");
    runner.SetLayer(11);
    engine::GameObject& unkicked = World().CreateObject("Prop");
    unkicked.SetLayer(10);
    unkicked.AddComponent<KickableObject>();
    engine::GameObject& kicked = World().CreateObject("KickedProp");
    kicked.SetLayer(10);
    kicked.AddComponent<KickableObject>()->isKicked = true;
    // On the same layer as the props but without a KickableObject, so there is no kick to wait for
    // and the layer alone decides.
    engine::GameObject& debris = World().CreateObject("Debris");
    debris.SetLayer(10);
    engine::GameObject& spikeball = World().CreateObject("SpikeBall");
    // Known by its tag; the layer is left at its default.
    spikeball.SetTag("Spikeball");
    engine::GameObject& hitRival = World().CreateObject("HitRival");
    hitRival.SetLayer(22);
    hitRival.AddComponent<Rival>()->hit = true;
    engine::GameObject& rival = World().CreateObject("Rival");
    rival.SetLayer(22);
    rival.AddComponent<Rival>();
    // On the rival layer but without IRivalHit, so it cannot report a hit and must be ignored.
    engine::GameObject& monster = World().CreateObject("Monster");
    monster.SetLayer(22);
    engine::GameObject& wall = World().CreateObject("Wall");
    wall.SetLayer(8);

    using Contact = Explosive::Contact;
    struct Case {
        const char* name;
        engine::GameObject* other;
        Explosive::State state;
        bool canExplode;
        Contact outcome;
    };
    // The two rows for a broken box and one that cannot explode use objects that do set off a
    // normal box in other rows. Their Ignored result can therefore come only from the box's own
    // state or flag.
    const Case cases[] = {
        {"the runner", &runner, Explosive::State::Normal, true, Contact::Break},
        {"already broken", &runner, Explosive::State::Broke, true, Contact::Ignored},
        {"cannot explode", &kicked, Explosive::State::Normal, false, Contact::Ignored},
        {"an unkicked kickable", &unkicked, Explosive::State::Normal, true, Contact::Ignored},
        {"a kicked kickable", &kicked, Explosive::State::Normal, true, Contact::BreakWithForce},
        {"debris that is no kickable", &debris, Explosive::State::Normal, true, Contact::BreakWithForce},
        {"a spike ball", &spikeball, Explosive::State::Normal, true, Contact::BreakWithForce},
        {"a hit rival", &hitRival, Explosive::State::Normal, true, Contact::BreakWithForce},
        {"a running rival", &rival, Explosive::State::Normal, true, Contact::Ignored},
        {"a street monster", &monster, Explosive::State::Normal, true, Contact::Ignored},
        {"anything else", &wall, Explosive::State::Normal, true, Contact::Ignored},
    };
    engine::GameObject& object = World().CreateObject("Box");
    // One box serves every row, so both state and canExplode are set again each time.
    TNTBox* box = object.AddComponent<TNTBox>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        box->state = c.state;
        box->canExplode = c.canExplode;
        engine::Collision collision;
        collision.OtherObject = c.other;
        EXPECT_EQ(box->ContactOutcome(collision), c.outcome);
    }
}

// The side boxes stand 2 and 2.5 units from the first, within range, and the last stands 20 away,
// outside it.
TEST_F(TNTBoxTests, AKickedPropBreaksABoxWithForceAndTheBoxesInRangeFollowOneByOne) {
    Floor();
    Record();
    TNTBox& first = Box({0.0f, 0.6f, 0.0f});
    TNTBox& second = Box({2.0f, 0.6f, 0.0f});
    TNTBox& third = Box({-2.5f, 0.6f, 0.0f});
    TNTBox& far = Box({0.0f, 0.6f, 20.0f});
    Frames(30); // settled
    engine::Rigidbody& prop = Ball("Prop", 10, {0.0f, 0.6f, -4.0f});
    prop.SetUseGravity(false);
    KickableObject* kickable = prop.GetGameObject().AddComponent<KickableObject>();
    // Gives the new component a frame in the world before it is kicked.
    Frames(1);
    kickable->Kick({0.0f, 0.0f, 1.0f}, 0.3f);
    // Stops as soon as the first box breaks, so the next checks see the moment before the chain
    // reaches a neighbour.
    ASSERT_TRUE(StepUntil([&] { return first.state == Explosive::State::Broke; }, 60));
    EXPECT_EQ(first.GetGameObject().Layer(), Explosive::kDebrisLayer);
    EXPECT_EQ(second.state, Explosive::State::Normal);
    Frames(2);
    // The push comes at once, ahead of the neighbour's own explosion: two frames are well short of
    // the 0.15 s interval.
    EXPECT_GT(glm::length(second.rigidBody->Velocity()), 1.0f);
    // The chain: 0.15 s apart, the nearer listed first.
    int framesToSecond = 0, framesToThird = 0;
    for (int i = 1; i <= 40; ++i) {
        Frames(1);
        // Zero means not broken yet, so only the first frame in which the box is seen broken is
        // kept.
        if (framesToSecond == 0 && second.state == Explosive::State::Broke) framesToSecond = i;
        if (framesToThird == 0 && third.state == Explosive::State::Broke) framesToThird = i;
    }
    EXPECT_GT(framesToSecond, 0);
    EXPECT_GT(framesToThird, 0);
    // 0.15 s is 9 frames, and the tolerance of 1.5 frames accepts 8 to 10. The absolute value
    // leaves open which of the two goes first.
    EXPECT_NEAR(std::abs(framesToThird - framesToSecond) / 60.0f, TNTBox::kChainIntervalSeconds, 1.5f / 60.0f);
    EXPECT_EQ(far.state, Explosive::State::Normal);
    EXPECT_EQ(mDestroyed.size(), 3u);
    // The models swapped.
    EXPECT_FALSE(first.modelNormal->ActiveSelf());
    EXPECT_TRUE(first.modelExploded->ActiveSelf());
}

TEST_F(TNTBoxTests, TheRunnersTouchBreaksItButPushesNothing) {
    Floor();
    TNTBox& box = Box({0.0f, 0.6f, 0.0f});
    // At 1.6 units it is nearer than the boxes that the kicked prop's explosion sets off in the
    // test above, so distance cannot be why it stays whole.
    TNTBox& neighbour = Box({1.6f, 0.6f, 0.0f});
    Frames(30);
    engine::Rigidbody& runner = Ball("Runner", 11, {0.0f, 0.6f, -2.0f});
    runner.SetUseGravity(false);
    runner.SetVelocity({0.0f, 0.0f, 6.0f});
    ASSERT_TRUE(StepUntil([&] { return box.state == Explosive::State::Broke; }, 60));
    // Taken away so that the ball cannot fly on and disturb the neighbour itself.
    World().Destroy(runner.GetGameObject());
    // Half a second, more than three chain intervals, so a chain would have shown by now.
    Frames(30);
    EXPECT_EQ(neighbour.state, Explosive::State::Normal);
    EXPECT_LT(glm::length(neighbour.rigidBody->Velocity()), 0.5f);
}

TEST_F(TNTBoxTests, ABreakOutOfSightIsSilentWithNoEvent) {
    Record();
    for (bool culled : {false, true}) {
        SCOPED_TRACE(culled ? "culled" : "in sight");
        mStreet.culled = culled;
        IRoomCulling::current = &mStreet;
        // Both passes share the fixture, so the break recorded in the first must not count in the
        // second.
        mDestroyed.clear();
        // The second box is placed 40 units away from the remains of the first.
        TNTBox& box = Box({0.0f, 0.6f, culled ? 40.0f : 0.0f});
        Frames(1);
        Audio().ClearHistory();
        box.OnExplode();
        // The second call must do nothing: in sight the two calls together give one sound and one
        // event.
        box.OnExplode();
        Frames(10);
        EXPECT_EQ(Plays(*box.sfxExplosion).size(), culled ? 0u : 1u);
        EXPECT_EQ(mDestroyed.size(), culled ? 0u : 1u);
        // Checked in both passes, since being culled drops the effects but not the change of
        // model.
        EXPECT_TRUE(box.modelExploded->ActiveSelf());
    }
}

TEST_F(TNTBoxTests, PropTemplatesLoadCleanly) {
    const char* paths[] = {"Objects/Props/TNTBox",       "Objects/Props/Barrel",         "Objects/Props/KickableBox",
                           "Objects/Props/KickableCone", "Objects/Props/KickableMultiplier", "Objects/Props/MovingObstacle",
                           "Objects/Props/MovingObstacleCurve", "Objects/Props/Barrier", "Objects/Props/BoxObject",
                           "Objects/Props/BarrierCity",  "Objects/Props/BoxCity", "Objects/Props/BallCity",
                           "Objects/Props/Ball", "Objects/Props/BallBreakable", "Objects/Props/SpikeBall",
                           "Objects/Props/TrafficCone", "Objects/Props/RollSpikes", "Objects/Props/BowlingSet",
                           "Objects/Props/Chain", "Objects/Props/SurpriseButton", "Objects/Props/SwingingSpikeTube"};
    float z = 0.0f;
    for (const char* path : paths) {
        SCOPED_TRACE(path);
        // Opened before the template is loaded, and anew for each path, so it holds the messages
        // of loading and of the first two frames of that prop.
        engine::LogCapture log;
        engine::GameObject* prop = World().Service<engine::TemplateLoader>()->Instantiate(path, nullptr);
        ASSERT_NE(prop, nullptr);
        prop->GetTransform().SetPosition({0.0f, 1.0f, z});
        Frames(2);
        for (const engine::CapturedLine& line : log.Lines()) {
            EXPECT_NE(line.Level, engine::LogLevel::Error) << line.Text;
            EXPECT_NE(line.Level, engine::LogLevel::Warning) << line.Text;
        }
        // Ten units apart, as the earlier props stay in the world and should not touch the later
        // ones.
        z += 10.0f;
    }
}

TEST_F(TNTBoxTests, TheBowlingSetsPinsStandOnTheirLaneAndAStrikeKnocksThemDown) {
    engine::GameObject* set = World().Service<engine::TemplateLoader>()->Instantiate("Objects/Props/BowlingSet", nullptr);
    ASSERT_NE(set, nullptr);
    auto* bowling = set->GetComponent<BowlingTenPinsController>();
    ASSERT_NE(bowling, nullptr);
    ASSERT_EQ(bowling->bowlingPins.size(), 10u);
    // A second and a half under physics, long enough for a badly placed pin to tip over before the
    // checks.
    Frames(90);
    for (auto& pin : bowling->bowlingPins) {
        ASSERT_TRUE(pin.Exists());
        EXPECT_FALSE(pin->IsDown());
        EXPECT_FALSE(pin->pinHit);
    }
    EXPECT_FALSE(bowling->scored);
    // Lay every pin on a face: each one counts as down.
    for (auto& pin : bowling->bowlingPins) {
        // Kinematic first, so that physics does not move the pins out of the pose set next.
        pin->GetComponent<engine::Rigidbody>()->SetIsKinematic(true);
        // Zero rotation is a lying pose for these pins, so a standing one carries a rotation of
        // its own.
        pin->GetTransform().SetEulerAngles({0.0f, 0.0f, 0.0f});
    }
    // The score is not set by a call here; the set has to notice the fallen pins while frames run.
    Frames(2);
    EXPECT_TRUE(bowling->scored);
}

} // namespace
} // namespace roomtest
