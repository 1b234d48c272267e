// Pickup placement on the street: coin trails, coin groups and their bonus, the big-coin rule, the
// object and letter spawners, and the randomizers that vary room objects, in the headless game with
// the street test scene.
#include "StreetGame.h"

#include "core/GameEngine.h"
#include "engine/log/LogCapture.h"
#include "engine/random/Random.h"
#include "engine/scene/TemplateLoader.h"
#include "run/Coin.h"
#include "street/BodyPositionRandomizer.h"
#include "street/BodyRandomizer.h"
#include "street/BodyRotationRandomizer.h"
#include "street/BodySizeMultiplierRandomizer.h"
#include "street/BodySizeRandomizer.h"
#include "street/BorderManager.h"
#include "street/CoinGroupController.h"
#include "street/CoinGroupEffects.h"
#include "street/DailyChallengeStandIn.h"
#include "street/LetterSpawner.h"
#include "street/ObjectSpawner.h"
#include "street/PositionRandomizer.h"
#include "street/RandomVector2.h"
#include "street/Room.h"
#include "street/Randomizer.h"
#include "street/SpawnRuler.h"
#include "street/TrailCreator.h"

#include <cmath>
#include <vector>

namespace streettest {
namespace {

class PickupPlacement : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(game.Initialised());
        ASSERT_TRUE(game.OpenMaster());
        ASSERT_TRUE(game.AddStreet());
        ASSERT_NE(GameEngine::instance, nullptr);
        GameEngine::instance->gameState = GameEngine::GameState::Running;
    }
    engine::World& World() { return game.World(); }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) game.Engine().Step();
    }
    engine::GameObject* Make(const std::string& path, const glm::vec3& at, engine::Transform* parent = nullptr) {
        engine::TemplateLoader::Options options;
        options.Parent = parent;
        options.OverridePose = true;
        options.Position = at;
        return World().Service<engine::TemplateLoader>()->Instantiate(path, options);
    }
    // A group of count coins under one object, as the rooms lay them.
    CoinGroupController& Group(int count, std::vector<Coin*>& coins) {
        engine::GameObject& group = World().CreateObject("CoinGroup");
        group.GetTransform().SetPosition({0.0f, 1.0f, 500.0f});
        for (int i = 0; i < count; ++i) {
            coins.push_back(Make("Items/Coin", {0.0f, 0.0f, 3.0f * static_cast<float>(i)}, &group.GetTransform())->GetComponent<Coin>());
        }
        return *group.AddComponent<CoinGroupController>();
    }
    StreetGame game{"pickups"};
};

// A trail from 0 to 40 has coins every 3 m up to 27 on a sine of amplitude 7 at 1.5 m, its angle
// stepping by 0.15 to 0.25 radians; one from 0 to 10 has none. The trail is one coin group.
TEST_F(PickupPlacement, CoinTrailSpacingAndEnd) {
    engine::GameObject& parent = World().CreateObject("Parent");
    auto& random = *World().Service<engine::Random>();
    std::vector<glm::vec3> made;
    auto factory = [&](const glm::vec3& at, engine::Transform& under) {
        made.push_back(at);
        return &World().CreateObject("Coin", &under, false);
    };
    std::vector<engine::GameObject*> coins;
    TrailCreator::CreateCoinTrail(0.0f, 40.0f, parent.GetTransform(), factory, random, coins);
    ASSERT_EQ(coins.size(), 10u);
    ASSERT_EQ(made.size(), 10u);
    for (size_t i = 0; i < made.size(); ++i) {
        EXPECT_FLOAT_EQ(made[i].z, 3.0f * static_cast<float>(i));
        EXPECT_FLOAT_EQ(made[i].y, 1.5f);
        EXPECT_LE(std::fabs(made[i].x), 7.0f + 1e-4f);
    }
    ASSERT_EQ(parent.GetTransform().ChildCount(), 1);
    engine::GameObject& trail = parent.GetTransform().GetChild(0)->GetGameObject();
    ASSERT_NE(trail.GetComponent<CoinGroupController>(), nullptr);
    EXPECT_TRUE(trail.GetComponent<CoinGroupController>()->includeInActive);
    coins.clear();
    made.clear();
    TrailCreator::CreateCoinTrail(0.0f, 10.0f, parent.GetTransform(), factory, random, coins);
    EXPECT_TRUE(coins.empty());
}

// A room's own coin trail: coins made by the room's coin factory under it and activated.
TEST_F(PickupPlacement, RoomCoinTrailFillsTheRoom) {
    ASSERT_TRUE(Room::coinTrailCreator);
    Room* room = RoomGenerator::instance->roomEmpty.Get();
    ASSERT_NE(room, nullptr);
    room->GetGameObject().SetActive(true);
    room->SetLength(40.0f);
    room->GenerateCoinTrail();
    std::vector<Coin*> coins;
    room->GetGameObject().GetComponentsInChildren(coins, true);
    EXPECT_EQ(coins.size(), 10u);
    for (Coin* coin : coins) EXPECT_TRUE(coin->GetGameObject().ActiveSelf());
}

// A whole group pays its bonus as one-coin ticks 0.05 s apart, after the last coin; a group of one
// pays when its coin goes; ticks still due when the group is released are paid at once.
TEST_F(PickupPlacement, CoinGroupPaysItsBonusInTicks) {
    struct Case {
        int coins;
        bool releaseEarly;
    };
    for (const Case c : {Case{3, false}, Case{1, false}, Case{3, true}}) {
        SCOPED_TRACE(c.coins);
        GameEngine& run = *GameEngine::instance;
        const int before = run.runCoins();
        std::vector<Coin*> coins;
        CoinGroupController& group = Group(c.coins, coins);
        const engine::Ref<engine::GameObject> handle(&group.GetGameObject());
        int completed = 0;
        const auto token = CoinGroupController::OnCollected.Add([&](CoinGroupController&) { ++completed; });
        Frames(2);
        EXPECT_EQ(group.coinCount, c.coins);
        ASSERT_TRUE(group.fx);
        for (Coin* coin : coins) {
            EXPECT_EQ(completed, 0);
            coin->Collect();
        }
        EXPECT_EQ(completed, 1);
        EXPECT_EQ(group.rewardCoins(), 10);
        EXPECT_NEAR(group.fx->GetTransform().Position().z, coins.back()->GetTransform().Position().z, 1e-4f);
        Frames(3);
        const int paidSoon = run.runCoins() - before - c.coins;
        EXPECT_GT(paidSoon, 0);
        EXPECT_LT(paidSoon, 10);
        if (c.releaseEarly) {
            World().Destroy(*handle.Get());
            Frames(1);
        } else {
            Frames(40);
        }
        EXPECT_EQ(run.runCoins() - before, c.coins + 10);
        CoinGroupController::OnCollected.Remove(token);
        if (handle.Exists()) World().Destroy(*handle.Get());
        Frames(1);
    }
}

// With probability 1 the rule answers yes, no, yes (never two in a row); with 0 always no.
TEST_F(PickupPlacement, BigCoinRuleNeverAllowsTwoInARow) {
    EXPECT_FALSE(SpawnRuler::QuerySpawnBigCoin());
    auto* ruler = World().CreateObject("SpawnRuler").AddComponent<SpawnRuler>();
    ruler->bigCoinProbability = 1.0f;
    Frames(1);
    std::vector<bool> answers;
    for (int i = 0; i < 4; ++i) answers.push_back(SpawnRuler::QuerySpawnBigCoin());
    EXPECT_EQ(answers, (std::vector<bool>{true, false, true, false}));
    ruler->bigCoinProbability = 0.0f;
    ruler->ignoreNextBigCoin = false;
    for (int i = 0; i < 4; ++i) EXPECT_FALSE(SpawnRuler::QuerySpawnBigCoin());
    World().Destroy(ruler->GetGameObject());
    Frames(1);
    EXPECT_FALSE(SpawnRuler::QuerySpawnBigCoin());
}

// The randomizers draw from the room-object stream when asked (the same seed, the same draws,
// whatever the ordinary stream does in between) and from the ordinary stream otherwise.
TEST_F(PickupPlacement, RandomizersDrawFromTheSeededOrTheOrdinaryStream) {
    auto make = [&](bool seeded) {
        engine::GameObject& object = World().CreateObject("Prop");
        object.GetTransform().SetPosition({0.0f, 0.0f, 100.0f});
        auto* randomizer = object.AddComponent<Randomizer>();
        randomizer->randomPositionXMin = -3.0f;
        randomizer->randomPositionXMax = 3.0f;
        randomizer->randomPositionYMin = -2.0f;
        randomizer->randomPositionYMax = 2.0f;
        randomizer->useSeedIfDefined = seeded;
        Frames(1);
        return object.GetTransform().Position();
    };
    MyRandom::SetSeed(MyRandom::kLevelRandomizerKey, 77);
    const glm::vec3 first = make(true);
    MyRandom::SetSeed(MyRandom::kLevelRandomizerKey, 77);
    const glm::vec3 ordinary = make(false);
    const glm::vec3 second = make(true);
    EXPECT_EQ(first, second);
    EXPECT_NE(ordinary, first);
    EXPECT_GE(first.x, -3.0f);
    EXPECT_LE(first.x, 3.0f);
    EXPECT_GE(first.z, 98.0f);
    EXPECT_LE(first.z, 102.0f);
    MyRandom::RemoveSeed(MyRandom::kLevelRandomizerKey);
}

// Chance of staying: 0 % never stays; 50 % with the difficulty multiplier at 1200 m (factor 3)
// always stays; whatever moved, x ends inside the street's borders.
TEST_F(PickupPlacement, RandomizerActiveChanceDifficultyAndBorders) {
    ASSERT_NE(BorderManager::instance, nullptr);
    struct Case {
        int randomActive;
        bool difficulty;
        float distance;
        int expectActive;
    };
    for (const Case c : {Case{0, false, 0.0f, 0}, Case{50, true, 1200.0f, 20}, Case{100, false, 0.0f, 20}}) {
        SCOPED_TRACE(c.randomActive);
        GameEngine::instance->distance = c.distance;
        std::vector<engine::GameObject*> objects;
        for (int i = 0; i < 20; ++i) {
            engine::GameObject& object = World().CreateObject("Prop");
            object.GetTransform().SetPosition({30.0f, 0.0f, 50.0f});
            auto* randomizer = object.AddComponent<Randomizer>();
            randomizer->randomActive = c.randomActive;
            randomizer->useDifficultyMultiplier = c.difficulty;
            objects.push_back(&object);
        }
        Frames(1);
        int active = 0;
        for (engine::GameObject* object : objects) {
            active += object->ActiveSelf() ? 1 : 0;
            EXPECT_FLOAT_EQ(object->GetTransform().Position().x, BorderManager::instance->GetLevelMaxX(50.0f));
            World().Destroy(*object);
        }
        EXPECT_EQ(active, c.expectActive);
        Frames(1);
    }
}

// The small randomizers: a sideways move kept within 6 m, one of a few places, one model of
// several (none without models), a turn about the axis (none about the zero axis), sizes per axis
// and the multiplier applied on top of the current scale.
TEST_F(PickupPlacement, SmallRandomizersStayInTheirRanges) {
    engine::GameObject& mover = World().CreateObject("Mover");
    mover.GetTransform().SetLocalPosition({5.5f, 0.0f, 10.0f});
    mover.AddComponent<PositionRandomizer>()->randomPositionX = 3.0f;

    engine::GameObject& placed = World().CreateObject("Placed");
    placed.GetTransform().SetLocalPosition({0.0f, 2.0f, 0.0f});
    placed.AddComponent<RandomVector2>()->positions = {{1.0f, 20.0f}, {-1.0f, 30.0f}};

    engine::GameObject& body = World().CreateObject("Body", nullptr, false);
    std::vector<engine::GameObject*> models;
    for (int i = 0; i < 3; ++i) models.push_back(&World().CreateObject("M" + std::to_string(i), &body.GetTransform()));
    auto* bodies = body.AddComponent<BodyRandomizer>();
    for (engine::GameObject* model : models) bodies->models.emplace_back(model);
    World().CreateObject("Empty").AddComponent<BodyRandomizer>();

    engine::GameObject& turned = World().CreateObject("Turned", nullptr, false);
    auto* turn = turned.AddComponent<BodyRotationRandomizer>();
    turn->rotationAxis = {0.0f, 2.0f, 0.0f};
    turn->angleMin = turn->angleMax = 90.0f;
    engine::GameObject& still = World().CreateObject("Still", nullptr, false);
    still.AddComponent<BodyRotationRandomizer>()->angleMax = 45.0f;

    engine::GameObject& sized = World().CreateObject("Sized", nullptr, false);
    auto* size = sized.AddComponent<BodySizeRandomizer>();
    size->scaleMin = {1.0f, 2.0f, 3.0f};
    size->scaleMax = {1.5f, 2.5f, 3.5f};
    engine::GameObject& grown = World().CreateObject("Grown", nullptr, false);
    grown.GetTransform().SetLocalScale(glm::vec3(2.0f));
    grown.AddComponent<BodySizeMultiplierRandomizer>()->randomSizeMultiplier = 1.0f;

    for (engine::GameObject* object : {&body, &turned, &still, &sized, &grown}) object->SetActive(true);
    for (engine::GameObject* model : models) EXPECT_FALSE(model->ActiveSelf());
    Frames(3);

    const float x = mover.GetTransform().LocalPosition().x;
    EXPECT_LE(std::fabs(x), 6.0f);
    EXPECT_GE(x, 2.5f);
    const glm::vec3 p = placed.GetTransform().LocalPosition();
    EXPECT_TRUE((p == glm::vec3(1.0f, 2.0f, 20.0f)) || (p == glm::vec3(-1.0f, 2.0f, 30.0f)));
    int shown = 0;
    for (engine::GameObject* model : models) shown += model->ActiveSelf() ? 1 : 0;
    EXPECT_EQ(shown, 1);
    const glm::vec3 forward = turned.GetTransform().Forward();
    EXPECT_NEAR(forward.x, 1.0f, 1e-4f);
    EXPECT_NEAR(forward.z, 0.0f, 1e-4f);
    const glm::quat q = still.GetTransform().Rotation();
    EXPECT_FALSE(std::isnan(q.w));
    EXPECT_NEAR(q.w, 1.0f, 1e-5f);
    const glm::vec3 s = sized.GetTransform().LocalScale();
    EXPECT_TRUE(s.x >= 1.0f && s.x <= 1.5f && s.y >= 2.0f && s.y <= 2.5f && s.z >= 3.0f && s.z <= 3.5f);
    EXPECT_EQ(grown.GetTransform().LocalScale(), glm::vec3(2.0f));
}

// The object spawner decides one place per frame ahead of the runner and places a copy of its
// template in each laid room that holds one, one per frame, under itself at the road's middle.
TEST_F(PickupPlacement, ObjectSpawnerPlacesAheadOnePerFrame) {
    engine::GameObject& object = World().CreateObject("ObjectSpawner");
    auto* spawner = object.AddComponent<ObjectSpawner>();
    spawner->objectTemplate = "Items/SpawnedCoinBig";
    spawner->rangeMinDistance = 20.0f;
    spawner->rangeMaxDistance = 30.0f;
    Frames(1);
    ASSERT_FALSE(spawner->isInert());
    size_t before = spawner->positions.size();
    for (int i = 0; i < 5; ++i) {
        Frames(1);
        EXPECT_LE(spawner->positions.size(), before + 1);
        before = spawner->positions.size();
    }
    for (size_t i = 1; i < spawner->positions.size(); ++i) {
        const float gap = spawner->positions[i] - spawner->positions[i - 1];
        EXPECT_GE(gap, 20.0f);
        EXPECT_LE(gap, 30.0f);
    }
    RoomGenerator::instance->StartRoomGeneration();
    int mostInAFrame = 0;
    for (int i = 0; i < 600; ++i) {
        const int placed = spawner->placed();
        game.Run(14.0f, 1);
        mostInAFrame = std::max(mostInAFrame, spawner->placed() - placed);
    }
    EXPECT_GT(spawner->placed(), 3);
    EXPECT_EQ(mostInAFrame, 1);
    for (engine::Transform* child : object.GetTransform().Children()) {
        EXPECT_FLOAT_EQ(child->LocalPosition().x, 0.0f);
        EXPECT_FLOAT_EQ(child->LocalPosition().y, 1.4f);
    }
}

// Bad settings leave a spawner inert with a log line naming the object and the fields.
TEST_F(PickupPlacement, BadSpawnerSettingsAreLoggedAndInert) {
    engine::LogCapture log;
    auto* noTemplate = World().CreateObject("NoTemplate").AddComponent<ObjectSpawner>();
    auto* badGap = World().CreateObject("BadGap").AddComponent<ObjectSpawner>();
    badGap->objectTemplate = "Items/SpawnedCoinBig";
    badGap->rangeMinDistance = 50.0f;
    badGap->rangeMaxDistance = 10.0f;
    Frames(2);
    EXPECT_TRUE(noTemplate->isInert());
    EXPECT_TRUE(badGap->isInert());
    EXPECT_TRUE(log.ContainsPart("ObjectSpawner : NoTemplate: objectTemplate is not set"));
    EXPECT_TRUE(log.ContainsPart("ObjectSpawner : BadGap: rangeMinDistance 50 and rangeMaxDistance 10"));
    EXPECT_TRUE(noTemplate->positions.empty());
}

// The letter spawner works only in a challenge run with a letter task.
TEST_F(PickupPlacement, LetterSpawnerOnlyWithALetterTask) {
    auto* challenge = World().FindObjectOfType<DailyChallengeStandIn>();
    ASSERT_NE(challenge, nullptr);
    struct Case {
        GameEngine::GameType type;
        bool task;
        bool active;
    };
    for (const Case c : {Case{GameEngine::GameType::Normal, true, false}, Case{GameEngine::GameType::Infinite, false, false},
                         Case{GameEngine::GameType::Infinite, true, true}}) {
        GameEngine::instance->gameType = c.type;
        challenge->hasActiveLetterTask = c.task;
        engine::GameObject& object = World().CreateObject("LetterSpawner");
        auto* spawner = object.AddComponent<LetterSpawner>();
        Frames(1);
        EXPECT_EQ(object.ActiveSelf(), c.active);
        if (c.active) {
            EXPECT_GE(spawner->spawnDistanceNext, 2.0f * spawner->distanceMin);
            EXPECT_LE(spawner->spawnDistanceNext, spawner->distanceMin + spawner->distanceMax);
        }
        World().Destroy(object);
        Frames(1);
    }
}

// In a challenge run with a letter task the letters go onto rival spawn points of laid rooms, each
// at least distanceMin of run distance past the one before, with their log line.
TEST(PickupPlacementChallenge, LettersAreSpacedByTheirGaps) {
    StreetGame game("letters");
    ASSERT_TRUE(game.Initialised());
    ASSERT_TRUE(game.OpenMaster());
    BuildingManager::instance->SelectDailyChallenge();
    ASSERT_TRUE(game.AddStreet());
    auto* challenge = game.World().FindObjectOfType<DailyChallengeStandIn>();
    ASSERT_NE(challenge, nullptr);
    challenge->hasActiveLetterTask = true;
    ASSERT_EQ(GameEngine::instance->gameType, GameEngine::GameType::Infinite);
    auto* spawner = game.World().CreateObject("LetterSpawner").AddComponent<LetterSpawner>();
    spawner->distanceMin = 50.0f;
    spawner->distanceMax = 80.0f;
    game.Engine().Step();
    ASSERT_TRUE(spawner->GetGameObject().ActiveSelf());
    const float first = spawner->spawnDistanceNext;
    EXPECT_GE(first, 100.0f);
    EXPECT_LE(first, 130.0f);
    engine::LogCapture log;
    RoomGenerator::instance->StartRoomGeneration();
    game.Run(14.0f, 3000);
    std::vector<float> letters;
    for (const engine::CapturedLine& line : log.Lines()) {
        if (line.Text.rfind("Letter spawned at ", 0) == 0) letters.push_back(std::stof(line.Text.substr(18)));
    }
    ASSERT_GE(letters.size(), 3u);
    EXPECT_EQ(spawner->spawned(), static_cast<int>(letters.size()));
    EXPECT_GE(letters[0], first);
    for (size_t i = 1; i < letters.size(); ++i) EXPECT_GE(letters[i] - letters[i - 1], 50.0f) << i;
}

} // namespace
} // namespace streettest
