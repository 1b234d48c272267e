// The pickups as the runner meets them: each template from the assets, taken by a body on the
// runner's layer running through it, reached by an explosion, and released afterwards.
#include "RoomObjectFixture.h"

#include "engine/components/Collider.h"
#include "engine/components/MeshRenderer.h"
#include "engine/scene/TemplateLoader.h"
#include "engine/tween/TweenManager.h"
#include "run/Coin.h"
#include "run/CoinBig.h"
#include "run/CoinDropper.h"
#include "run/CollectibleLetter.h"
#include "run/EffectManager.h"
#include "run/IBigCoinRule.h"
#include "run/Letter.h"
#include "run/Magnet.h"
#include "run/Multiplier.h"
#include "run/PowerupCollectable.h"
#include "run/RocketController.h"

#include <string>
#include <vector>

namespace roomtest {
namespace {

constexpr int kRunnerLayer = 11;

class PickupTests : public RoomObjectFixture {
protected:
    engine::GameObject* Make(const std::string& path, const glm::vec3& at) {
        auto* loader = World().Service<engine::TemplateLoader>();
        engine::TemplateLoader::Options options;
        options.OverridePose = true;
        options.Position = at;
        return loader != nullptr ? loader->Instantiate(path, options) : nullptr;
    }
    // A body on the runner's layer flying through z = 0 along +z at 20 m/s.
    engine::Rigidbody& Runner(float x = 0.0f) {
        engine::Rigidbody& body = Ball("RunnerStandIn", kRunnerLayer, {x, 1.2f, -3.0f});
        body.SetUseGravity(false);
        body.SetVelocity({0.0f, 0.0f, 20.0f});
        return body;
    }
    static bool ColliderOn(engine::GameObject& pickup) {
        const auto* collider = pickup.GetComponent<engine::Collider>();
        return collider != nullptr && collider->Enabled();
    }
    static engine::GameObject* ModelOf(engine::GameObject& pickup) {
        for (engine::Transform* child : pickup.GetTransform().Children()) {
            if (child->GetGameObject().Name() == "Model") return &child->GetGameObject();
        }
        return nullptr;
    }
};

struct TakenCase {
    const char* path;
    int coins;
    int multiplierPaint;
    bool releasedAfterTwoSeconds;
};

// Each pickup the runner runs through: what it counts, its collider off and model hidden at once,
// and its release (a multiplier stays).
TEST_F(PickupTests, EachPickupTakenByTheRunnerCountsHidesAndIsReleased) {
    const TakenCase cases[] = {
        {"Items/Coin", 1, 1, true},
        {"Items/CoinBigAlways", 10, 1, true},
        {"Items/Multiplier", 0, 2, false},
        {"Items/PowerupLightning", 0, 1, true},
    };
    for (const TakenCase& c : cases) {
        SCOPED_TRACE(c.path);
        GameEngine& game = RunningGame();
        engine::GameObject* pickup = Make(c.path, {0.0f, 1.2f, 0.0f});
        ASSERT_NE(pickup, nullptr);
        const engine::Ref<engine::GameObject> handle(pickup);
        Frames(2);
        EXPECT_TRUE(ColliderOn(*pickup));
        engine::Rigidbody& runner = Runner();
        Frames(20);
        EXPECT_EQ(game.runCoins(), c.coins);
        EXPECT_EQ(game.multiplierPaint, c.multiplierPaint);
        ASSERT_TRUE(handle.Exists());
        EXPECT_FALSE(ColliderOn(*pickup));
        if (engine::GameObject* model = ModelOf(*pickup)) {
            EXPECT_FALSE(model->ActiveSelf());
        }
        Frames(120);
        EXPECT_EQ(handle.Exists(), !c.releasedAfterTwoSeconds);
        EXPECT_EQ(game.runCoins(), c.coins);
        World().Destroy(runner.GetGameObject());
        World().Destroy(game.GetGameObject());
        if (handle.Exists()) World().Destroy(*handle.Get());
        Frames(1);
    }
}

// An explosion collects a coin or a big coin once, even when the runner took it just before;
// letters and power-up pickups are left as they are.
TEST_F(PickupTests, AnExplosionCollectsCoinsOnceAndLeavesLettersAndPowerups) {
    GameEngine& game = RunningGame();
    engine::GameObject* coin = Make("Items/Coin", {0.0f, 1.2f, 50.0f});
    engine::GameObject* big = Make("Items/CoinBigAlways", {3.0f, 1.2f, 50.0f});
    engine::GameObject* taken = Make("Items/Coin", {0.0f, 1.2f, 0.0f});
    engine::GameObject* letter = Make("Items/CollectibleLetter", {-3.0f, 1.2f, 50.0f});
    engine::GameObject* powerup = Make("Items/PowerupLightning", {6.0f, 1.2f, 50.0f});
    ASSERT_TRUE(coin && big && taken && letter && powerup);
    Frames(2);
    Runner();
    Frames(20);
    ASSERT_EQ(game.runCoins(), 1);
    for (engine::GameObject* object : {coin, big, taken, letter, powerup}) object->SendMessageUpwards("OnExplode");
    EXPECT_EQ(game.runCoins(), 1 + 1 + 10);
    EXPECT_TRUE(coin->GetComponent<Coin>()->isCollected());
    EXPECT_FALSE(ColliderOn(*coin));
    EXPECT_TRUE(ColliderOn(*powerup));
    EXPECT_TRUE(ModelOf(*powerup)->ActiveSelf());
    EXPECT_TRUE(ModelOf(*letter)->ActiveSelf());
    // A second explosion changes nothing.
    coin->GetComponent<Coin>()->Collect();
    big->GetComponent<CoinBig>()->Collect();
    EXPECT_EQ(game.runCoins(), 12);
}

// The big coin's flying coins are announced at its model, two to the left and three ahead, at the
// runner's height (no runner here: 0), counted with the coin multiplier.
TEST_F(PickupTests, BigCoinAnnouncesItsCoinsBesideItself) {
    RunningGame();
    World().CreateObject("EffectManager").AddComponent<EffectManager>();
    std::vector<std::pair<glm::vec3, int>> announced;
    const auto token = EffectManager::OnCollectCoin.Add([&](glm::vec3 at, int count) { announced.emplace_back(at, count); });
    engine::GameObject* big = Make("Items/CoinBigAlways", {2.0f, 1.4f, 40.0f});
    Frames(2);
    big->GetComponent<CoinBig>()->Collect();
    EffectManager::OnCollectCoin.Remove(token);
    ASSERT_EQ(announced.size(), 1u);
    EXPECT_NEAR(announced[0].first.x, 0.0f, 1e-4f);
    EXPECT_NEAR(announced[0].first.y, 0.0f, 1e-4f);
    EXPECT_NEAR(announced[0].first.z, 43.0f, 1e-4f);
    EXPECT_EQ(announced[0].second, 10);
}

// A big coin of the default placement asks the rule once: no rule, or a no, and it is gone.
TEST_F(PickupTests, DefaultPlacedBigCoinShowsOnlyWhenTheRuleSaysSo) {
    struct Rule : IBigCoinRule {
        std::vector<bool> answers;
        int asked = 0;
        bool QueryBigCoin() override { return answers[static_cast<size_t>(asked++)]; }
    } rule;
    rule.answers = {true, false};
    engine::GameObject* none = Make("Items/CoinBig", {0.0f, 1.4f, 10.0f});
    Frames(2);
    EXPECT_FALSE(none->ActiveSelf());
    IBigCoinRule::current = &rule;
    engine::GameObject* first = Make("Items/CoinBig", {0.0f, 1.4f, 20.0f});
    engine::GameObject* second = Make("Items/CoinBig", {0.0f, 1.4f, 30.0f});
    engine::GameObject* always = Make("Items/CoinBigAlways", {0.0f, 1.4f, 40.0f});
    Frames(2);
    IBigCoinRule::current = nullptr;
    EXPECT_EQ(rule.asked, 2);
    EXPECT_TRUE(first->ActiveSelf());
    EXPECT_FALSE(second->ActiveSelf());
    EXPECT_TRUE(always->ActiveSelf());
}

// A multiplier taken at 9 still goes out and plays; the paint multiplier stays 9.
TEST_F(PickupTests, MultiplierAtNineStaysNine) {
    GameEngine& game = RunningGame();
    game.multiplierPaint = GameEngine::kMaxMultiplierPaint;
    engine::GameObject* multiplier = Make("Items/Multiplier", {0.0f, 1.2f, 0.0f});
    Frames(2);
    Runner();
    Frames(20);
    EXPECT_EQ(game.multiplierPaint, 9);
    EXPECT_TRUE(multiplier->GetComponent<Multiplier>()->isCollected());
    EXPECT_FALSE(ModelOf(*multiplier)->ActiveSelf());
    EXPECT_TRUE(multiplier->ActiveSelf());
}

// The coin's endless spin ends with the coin: its tween slot is free once the coin is released.
TEST_F(PickupTests, ReleasedCoinFreesItsSpin) {
    engine::TweenManager& tweens = mEngine->Tweens();
    const int before = tweens.ActiveCount();
    engine::GameObject* coin = Make("Items/Coin", {0.0f, 1.2f, 10.0f});
    Frames(3);
    EXPECT_EQ(tweens.ActiveCount(), before + 1);
    const float angle = ModelOf(*coin)->GetTransform().LocalEulerAngles().y;
    Frames(3);
    EXPECT_NE(ModelOf(*coin)->GetTransform().LocalEulerAngles().y, angle);
    World().Destroy(*coin);
    Frames(2);
    EXPECT_EQ(tweens.ActiveCount(), before);
}

// A magnet pulls the coins in its box straight towards itself, 40 m/s at most, and lets go of the
// ones that reach it; coins outside the box stay.
TEST_F(PickupTests, MagnetPullsTheCoinsInItsBox) {
    engine::GameObject& magnetObject = World().CreateObject("Magnet");
    magnetObject.GetTransform().SetPosition({0.0f, 1.0f, 30.0f});
    magnetObject.GetTransform().SetLocalEulerAngles({0.0f, 90.0f, 0.0f});
    Box(magnetObject, {1.0f, 1.0f, 1.0f}, true);
    auto* magnet = magnetObject.AddComponent<Magnet>();
    engine::GameObject* near = Make("Items/Coin", {0.0f, 1.0f, 20.0f});
    engine::GameObject* aside = Make("Items/Coin", {4.0f, 1.0f, 20.0f});
    Frames(3);
    EXPECT_EQ(magnet->magnetObjects.size(), 1u);
    const float z0 = near->GetTransform().Position().z;
    Frames(6);
    const float moved = near->GetTransform().Position().z - z0;
    EXPECT_GT(moved, 0.0f);
    EXPECT_LE(moved, 40.0f * 6 * 0.0166667f + 1e-3f);
    EXPECT_FLOAT_EQ(aside->GetTransform().Position().z, 20.0f);
    Frames(30);
    EXPECT_NEAR(near->GetTransform().Position().z, 30.0f, 0.6f);
    EXPECT_TRUE(magnet->magnetObjects.empty() || glm::length(near->GetTransform().Position() - glm::vec3(0, 1, 30)) < 1e-3f);
}

// The dropper drops a coin with a body every 0.3 s at its own place while enabled.
TEST_F(PickupTests, CoinDropperDropsEveryThirdOfASecondWhileEnabled) {
    engine::GameObject& object = World().CreateObject("Dropper");
    object.GetTransform().SetPosition({2.0f, 6.0f, 80.0f});
    auto* dropper = object.AddComponent<CoinDropper>();
    Frames(1);
    EXPECT_EQ(dropper->dropped(), 0);
    dropper->SetEnabled(true);
    Frames(57);  // 0.95 s
    EXPECT_EQ(dropper->dropped(), 3);
    dropper->SetEnabled(false);
    Frames(60);
    EXPECT_EQ(dropper->dropped(), 3);
    int coins = 0;
    for (engine::GameObject* root : World().RootObjects()) {
        if (root->GetComponent<Coin>() == nullptr) continue;
        ++coins;
        EXPECT_NEAR(root->GetTransform().Position().x, 2.0f, 1e-3f);
        EXPECT_NEAR(root->GetTransform().Position().z, 80.0f, 0.5f);
        EXPECT_NE(root->GetComponent<engine::Rigidbody>(), nullptr);
    }
    EXPECT_EQ(coins, 3);
}

// Coins made ahead for a dropper wait out of the scene's way: none is active or a root before it
// drops, each dropped one is, and the ones never dropped go when the dropper does.
TEST_F(PickupTests, ADroppersMadeCoinsStayOutOfTheSceneUntilDroppedAndGoWithIt) {
    auto countCoins = [this](bool activeOnly) {
        size_t coins = 0;
        std::vector<Coin*> found;
        for (engine::GameObject* root : World().RootObjects()) {
            found.clear();
            root->GetComponentsInChildren(found, !activeOnly);
            coins += found.size();
        }
        return static_cast<int>(coins);
    };
    engine::GameObject& object = World().CreateObject("Dropper");
    object.GetTransform().SetPosition({-3.0f, 5.0f, 40.0f});
    object.AddComponent<CoinDropper>();
    Frames(1);
    EXPECT_EQ(countCoins(false), CoinDropper::kPrecreatedCoins);
    EXPECT_EQ(countCoins(true), 0);
    auto* dropper = object.GetComponent<CoinDropper>();
    dropper->SetEnabled(true);
    Frames(40);  // two drops
    dropper->SetEnabled(false);
    EXPECT_EQ(dropper->dropped(), 2);
    EXPECT_EQ(countCoins(true), 2);
    World().Destroy(object);
    Frames(1);
    EXPECT_EQ(countCoins(false), 2);
}

// A dropped coin falls onto the road and lies there as a trigger, to be run through.
TEST_F(PickupTests, DroppedCoinSettlesOnTheGroundAndCanBeCollected) {
    GameEngine& game = RunningGame();
    engine::GameObject& road = World().CreateObject("Road");
    road.SetLayer(23);
    road.GetTransform().SetPosition({0.0f, -0.5f, 0.0f});
    Box(road, {20.0f, 1.0f, 40.0f});
    engine::GameObject* coin = Make("Objects/Coin", {0.0f, 4.0f, 0.0f});
    ASSERT_NE(coin, nullptr);
    auto* body = coin->GetComponent<engine::Rigidbody>();
    ASSERT_NE(body, nullptr);
    EXPECT_FALSE(body->IsKinematic());
    Frames(90);
    EXPECT_TRUE(body->IsKinematic());
    EXPECT_TRUE(coin->GetComponent<engine::Collider>()->IsTrigger());
    const float restY = coin->GetTransform().Position().y;
    EXPECT_LT(restY, 1.5f);
    Frames(30);
    EXPECT_FLOAT_EQ(coin->GetTransform().Position().y, restY);
    engine::Rigidbody& runner = Runner();
    runner.GetTransform().SetPosition({0.0f, restY, -3.0f});
    Frames(20);
    EXPECT_EQ(game.runCoins(), 1);
}

} // namespace
} // namespace roomtest
