// A save wearing a hero set with some items unlocked, played from the first scene: the runner wears
// the set, the prize stock counts the unlocked items and the coin multiplier follows them.
#include "PlayGame.h"
#include "core/CoinMultiplierEngine.h"
#include "engine/log/LogCapture.h"
#include "game/play/PlayOptions.h"
#include "meta/CharacterLoader.h"
#include "meta/GachaInventory.h"
#include "meta/HeroHatController.h"
#include "meta/HeroHeadController.h"
#include "meta/HeroTorsoController.h"
#include "run/RocketController.h"

#include <gtest/gtest.h>

namespace {

TEST(HeroSave, TheRunnerWearsTheSavedSetAndTheStockCountsTheUnlockedItems) {
    engine::LogCapture log;
    playtest::PlayGame game("hero_set3", {std::string(PlayOptions::kRun)}, 3);
    ASSERT_TRUE(game.ready());
    for (int i = 0; i < 900; ++i) {
        game.Engine().Step();
        if (RocketController::instance != nullptr && RocketController::instance->state == RocketController::State::Running &&
            RocketController::instance->distance() > 5.0f) {
            break;
        }
    }
    ASSERT_NE(RocketController::instance, nullptr);
    auto* hero = RocketController::instance->GetGameObject().GetComponentInChildren<CharacterLoader>(true);
    ASSERT_NE(hero, nullptr);
    EXPECT_EQ(hero->torsoController->id(), "08-body_pirate");
    EXPECT_EQ(hero->headController->id(), "04-HeadBear");
    EXPECT_EQ(hero->hatController->id(), "08-Viking");

    // Three defaults and five unlocked items of the whole catalogue.
    const int total = GachaInventory::instance.GetTotalLevelCount();
    EXPECT_GE(total, 24);
    EXPECT_EQ(GachaInventory::instance.unlockedItems(), 8);
    EXPECT_TRUE(log.Contains("Gacha inventory : " + std::to_string(total - 8) + ", unlocked items 8"));
    EXPECT_TRUE(log.Contains("Coinmultiply level 2, items 8 "));
    EXPECT_EQ(CoinMultiplierEngine::instance.GetCoinMultiplier(), 2);
}

} // namespace
