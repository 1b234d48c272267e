// The room's switches: the plain trigger brings its hidden parts out for the runner only; the
// surprise button draws a group on the boundaries as authored and brings out one of it.
#include "run/TriggerActivate.h"
#include "run/TriggerSurpriseActivate.h"

#include "RoomObjectFixture.h"

#include "core/MyRandom.h"

namespace roomtest {
namespace {

using Group = TriggerSurpriseActivate::Group;

// Checks the switches in two ways: the group draw as a plain function of a number, and the
// components by sending a moving ball through their trigger boxes. The component tests build the
// trigger and its children first, step two frames so the children get hidden, and then send the
// visitor in and count what became active. Layer 11 stands for the runner.
TEST(TriggerSurpriseGroupTests, TheDrawChoosesTheGroupOnEachBoundary) {
    struct Case {
        float r;
        Group group;
    };
    // Values sit on both sides of each limit: 0.3999 is still Good while 0.4 is already Danger,
    // and 0.9 is already Bonus. The top value 1.0 must also give a group.
    const Case cases[] = {{0.0f, Group::Good},     {0.3999f, Group::Good},  {0.4f, Group::Danger},
                          {0.8999f, Group::Danger}, {0.9f, Group::Bonus},    {1.0f, Group::Bonus}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.r);
        EXPECT_EQ(TriggerSurpriseActivate::GroupFor(c.r), c.group);
    }
}

class TriggerActivateTests : public RoomObjectFixture {
protected:
    engine::GameObject& Hidden(engine::GameObject& parent, const std::string& name) {
        return World().CreateObject(name, &parent.GetTransform());
    }
    engine::GameObject& Trigger(const std::string& name) {
        engine::GameObject& trigger = World().CreateObject(name);
        Box(trigger, {2.0f, 2.0f, 2.0f}, true);
        return trigger;
    }
    // Sends a ball through the point along z. It starts 3 units before it and moves at 12 units
    // per second, so it gets there after 0.25 s; without gravity it keeps its height on the way.
    // The ball is destroyed afterwards, so visits don't overlap.
    void Enter(int layer, const glm::vec3& at) {
        engine::Rigidbody& body = Ball("Visitor", layer, at + glm::vec3(0.0f, 0.0f, -3.0f));
        body.SetUseGravity(false);
        body.SetVelocity({0.0f, 0.0f, 12.0f});
        Frames(20);
        World().Destroy(body.GetGameObject());
        Frames(1);
    }
};

TEST_F(TriggerActivateTests, HiddenPartsComeOutWhenTheRunnerEntersOnly) {
    engine::GameObject& trigger = Trigger("TriggerActivate");
    engine::GameObject& a = Hidden(trigger, "A");
    engine::GameObject& b = Hidden(trigger, "B");
    auto* activate = trigger.AddComponent<TriggerActivate>();
    activate->activateObjects = {engine::Ref<engine::GameObject>(&a), engine::Ref<engine::GameObject>(&b)};
    // The parts are created active; these frames give the component time to hide them.
    Frames(2);
    EXPECT_FALSE(a.ActiveSelf());
    EXPECT_FALSE(b.ActiveSelf());
    // The wrong layer goes first, while the parts are still hidden. After the runner's visit they
    // would be out already and this check could prove nothing.
    Enter(10, {0.0f, 0.0f, 0.0f});
    EXPECT_FALSE(a.ActiveSelf());
    Enter(11, {0.0f, 0.0f, 0.0f});
    EXPECT_TRUE(a.ActiveSelf());
    EXPECT_TRUE(b.ActiveSelf());
}

TEST_F(TriggerActivateTests, TheSurpriseButtonPressesAndBringsOutOneOfTheDrawnGroup) {
    struct Case {
        const char* name;
        bool emptyGroups;
    };
    const Case cases[] = {{"three in every group", false}, {"empty groups", true}};
    float z = 0.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::GameObject& trigger = Trigger("Surprise");
        trigger.GetTransform().SetPosition({0.0f, 0.0f, z});
        auto* surprise = trigger.AddComponent<TriggerSurpriseActivate>();
        engine::GameObject& button = Hidden(trigger, "Button");
        surprise->button.Reset(&button);
        surprise->sfx.Reset(&Source(trigger, "Sounds/Button"));
        std::vector<engine::GameObject*> all;
        // With empty groups the list stays empty, yet the press and its sound are still expected.
        if (!c.emptyGroups) {
            for (auto* group : {&surprise->goodObjects, &surprise->dangerObjects, &surprise->bonusObjects}) {
                for (int i = 0; i < 3; ++i) {
                    engine::GameObject& object = Hidden(trigger, "Surprise" + std::to_string(all.size()));
                    group->emplace_back(&object);
                    all.push_back(&object);
                }
            }
        }
        Frames(2);
        for (engine::GameObject* object : all) EXPECT_FALSE(object->ActiveSelf());
        // Drops whatever played during the setup, so the single play counted below belongs to this
        // visit.
        Audio().ClearHistory();
        Enter(11, {0.0f, 0.0f, z});
        EXPECT_EQ(button.GetTransform().LocalPosition().y, TriggerSurpriseActivate::kPressedY);
        EXPECT_EQ(Plays(*surprise->sfx).size(), 1u);
        // The draw isn't fixed here, so the test counts over all nine objects and doesn't ask
        // which one came out.
        int active = 0;
        for (engine::GameObject* object : all) active += object->ActiveSelf() ? 1 : 0;
        EXPECT_EQ(active, c.emptyGroups ? 0 : 1);
        // The previous trigger stays in the world. The second visitor starts at z 17, well clear
        // of the first trigger at 0.
        z += 20.0f;
    }
}

} // namespace
} // namespace roomtest
