// The collision bridge: an immortal runner's touch explodes the bridged object, except a rail
// without the power-up.
#include "run/CollisionBridge.h"

#include "RunnerFixture.h"

#include "engine/components/Collision.h"

namespace runtest {
namespace {

// The bridge sits on a child part and passes a touch on to the room object above it, where a
// counter records the explosions. Touches are delivered by calling the bridge's collision handler
// directly, so no physics step is involved and the outcome depends only on the part's layer, the
// object touching it and the runner's protection. One runner serves all the cases, with its shield
// and power-up set anew for each.
class CollisionBridgeTests : public RunnerFixture {
protected:
    // The part is the parent's first child, which Touch relies on to find the bridge again from
    // the counter.
    ExplodeCounter& Bridged(const char* name, int layer) {
        engine::GameObject& parent = mWorld.CreateObject(std::string(name) + " Room Object");
        engine::GameObject& part = BuildBox(name, layer, {0.0f, 0.5f, 50.0f}, glm::vec3(1.0f));
        part.GetTransform().SetParent(&parent.GetTransform());
        part.AddComponent<CollisionBridge>();
        return *parent.AddComponent<ExplodeCounter>();
    }
    void Touch(ExplodeCounter& target, engine::GameObject& other) {
        engine::Collision collision;
        collision.OtherObject = &other;
        collision.OtherCollider = other.GetComponent<engine::Collider>();
        engine::GameObject& part = target.GetTransform().GetChild(0)->GetGameObject();
        part.GetComponent<CollisionBridge>()->OnCollisionEnter(collision);
    }
};

TEST_F(CollisionBridgeTests, ExplodesForAnImmortalRunnerAndRailsOnlyWithThePowerup) {
    struct Case {
        const char* name;
        bool shield;
        bool powerup;
        int obstacleExplosions;
        int railExplosions;
    };
    const Case cases[] = {
        {"no protection", false, false, 0, 0},
        {"shield only", true, false, 1, 0},
        {"power-up", false, true, 1, 1},
    };
    Build();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mShield->active = c.shield;
        if (c.powerup) {
            mPowerup->StartPowerup();
        } else {
            // The runner is shared between cases, so the power-up is stopped explicitly and cannot
            // carry over.
            mPowerup->StopPowerup();
        }
        // This confirms the setup first: either protection alone makes the runner immortal, which
        // separates a wrong fixture state from a wrong bridge.
        ASSERT_EQ(mRunner->isImmortal(), c.shield || c.powerup);
        // New targets in each case keep the counts from adding up.
        ExplodeCounter& obstacle = Bridged("Obstacle", RocketController::kLayerDeadly);
        ExplodeCounter& rail = Bridged("Rail", RocketController::kLayerRail);
        Touch(obstacle, mRunner->GetGameObject());
        Touch(rail, mRunner->GetGameObject());
        EXPECT_EQ(obstacle.explosions, c.obstacleExplosions);
        EXPECT_EQ(rail.explosions, c.railExplosions);
        // Anything but the runner never counts.
        engine::GameObject& rival = BuildBox("Rival", 22, {3.0f, 0.5f, 0.0f}, glm::vec3(0.5f));
        // The obstacle is touched again while the protection is still on. With the shield its
        // count must stay at 1, so the bridge looks at who is touching and not only at whether the
        // runner is immortal.
        Touch(obstacle, rival);
        EXPECT_EQ(obstacle.explosions, c.obstacleExplosions);
    }
}

} // namespace
} // namespace runtest
