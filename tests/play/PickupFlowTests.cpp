// Pickups in whole runs of the real game: the bot plays world 2's save and the daily challenge
// with --run, collects what the rooms and spawners put on the street, and the coins reach the
// wallet at game over.
#include "PlayGame.h"

#include "core/GameEngine.h"
#include "core/PlayerData.h"
#include "engine/log/LogCapture.h"
#include "game/play/PlayOptions.h"
#include "game/play/RunFlowStandIn.h"
#include "run/EffectManager.h"
#include "street/CoinGroupController.h"
#include "street/Room.h"
#include "street/RoomGenerator.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using playtest::PlayGame;

const std::string kRun(PlayOptions::kRun);
const std::string kBot(PlayOptions::kBot);
const std::string kChallenge(PlayOptions::kChallenge);

// No error lines, and no warning but the first start's merge of a fixture's collection.
void ExpectCleanLog(const engine::LogCapture& log) {
    for (const engine::CapturedLine& line : log.Lines()) {
        EXPECT_NE(line.Level, engine::LogLevel::Error) << line.Text;
        if (line.Level == engine::LogLevel::Warning) {
            EXPECT_EQ(line.Text, "Merge collection");
        }
    }
}

// Several runs of world 2: coins, big coins, coin groups and multipliers are taken, and each
// run's coins are in the wallet after its game over.
TEST(PickupFlow, WorldRunsCollectAndBankCoins) {
    engine::LogCapture log;
    PlayGame game("world2", {kRun, kBot}, 2);
    ASSERT_TRUE(game.ready());
    int groups = 0;
    int coinAnnouncements = 0;
    int multipliers = 0;
    const auto groupToken = CoinGroupController::OnCollected.Add([&](CoinGroupController&) { ++groups; });
    const auto coinToken = EffectManager::OnCollectCoin.Add([&](glm::vec3, int) { ++coinAnnouncements; });
    const auto multiplierToken = GameEngine::OnMultiplierUpdatedStatic.Add([&](int) { ++multipliers; });
    int runs = 0;
    int banked = 0;
    int walletBefore = -1;
    int runCoins = 0;
    bool over = false;
    for (int frame = 0; frame < 24000 && runs < 8; ++frame) {
        game.Engine().Step();
        const GameEngine* state = GameEngine::instance;
        if (state == nullptr || PlayerData::instance == nullptr) continue;
        if (state->gameState == GameEngine::GameState::Running) {
            if (walletBefore < 0) walletBefore = PlayerData::instance->GetCoins();
            runCoins = state->runCoins();
            over = false;
        } else if (state->gameState == GameEngine::GameState::GameOver && !over && walletBefore >= 0) {
            over = true;
            ++runs;
            banked += runCoins;
            EXPECT_EQ(PlayerData::instance->GetCoins(), walletBefore + runCoins) << "run " << runs;
            walletBefore = -1;
        }
    }
    CoinGroupController::OnCollected.Remove(groupToken);
    EffectManager::OnCollectCoin.Remove(coinToken);
    GameEngine::OnMultiplierUpdatedStatic.Remove(multiplierToken);
    EXPECT_GE(runs, 2);
    EXPECT_GT(banked, 50);
    EXPECT_GT(groups, 0);
    // Big coins announce their coins beside the group bonuses.
    EXPECT_GT(coinAnnouncements, groups);
    EXPECT_GT(multipliers, 0);
    ExpectCleanLog(log);
}

// A daily-challenge run with a letter task: the letter spawner places letters on the street and
// the runner collects them.
TEST(PickupFlow, ChallengeRunSpawnsAndCollectsLetters) {
    engine::LogCapture log;
    PlayGame game("challenge", {kRun, kBot, kChallenge}, 2);
    ASSERT_TRUE(game.ready());
    int collected = 0;
    for (int frame = 0; frame < 12000 && collected == 0; ++frame) {
        game.Engine().Step();
        if (GameEngine::instance != nullptr) collected = static_cast<int>(GameEngine::instance->letters.size());
    }
    ASSERT_NE(GameEngine::instance, nullptr);
    EXPECT_EQ(GameEngine::instance->gameType, GameEngine::GameType::Infinite);
    EXPECT_TRUE(log.ContainsPart("Letter spawned at "));
    EXPECT_GT(collected, 0);
    ExpectCleanLog(log);
}

// The first rooms of two challenge runs with the same seed text but different engine seeds: the
// same rooms, varied alike (the randomizers draw from the seeded stream).
std::vector<glm::vec3> FirstRoomsVaried(uint32_t seed) {
    PlayGame game("challenge", {kRun, kChallenge}, seed);
    EXPECT_TRUE(game.ready());
    std::vector<glm::vec3> placed;
    for (int frame = 0; frame < 600; ++frame) {
        game.Engine().Step();
        if (RoomGenerator::instance != nullptr && RoomGenerator::instance->currentRooms.size() >= 3) break;
    }
    game.Engine().Step();
    game.Engine().Step();
    if (RoomGenerator::instance == nullptr) return placed;
    for (const engine::Ref<Room>& room : RoomGenerator::instance->currentRooms) {
        if (!room) continue;
        std::vector<engine::Transform*> stack{&room->GetTransform()};
        while (!stack.empty()) {
            engine::Transform* t = stack.back();
            stack.pop_back();
            const std::string& name = t->GetGameObject().Name();
            if (name == "CoinGroup" || name == "MultiplierSpot" || name == "CoinBigSpot" || name == "Model") {
                placed.push_back(t->Position());
                placed.push_back(t->LocalScale());
            }
            for (engine::Transform* child : t->Children()) stack.push_back(child);
        }
    }
    return placed;
}

TEST(PickupFlow, ChallengeRunsOfOneSeedTextVaryTheirRoomsAlike) {
    const std::vector<glm::vec3> first = FirstRoomsVaried(11);
    const std::vector<glm::vec3> second = FirstRoomsVaried(12345);
    ASSERT_GT(first.size(), 4u);
    EXPECT_EQ(first, second);
}

} // namespace
