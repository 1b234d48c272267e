/*
 * Checks how the registry builds cities from the world assets and takes its selection and progress
 * from the store. Tests write store keys first, then StartRegistry adds the manager and runs one
 * frame, in which it reads them. A restart is played by destroying the manager's object, running a
 * frame and calling StartRegistry again on the same store. The first suite runs on the shipped
 * assets, so its ids and counts follow that content; the second writes its own small set of asset
 * files.
 */
#include "core/BuildingManager.h"

#include "EconomyFixture.h"
#include "core/CityEngine.h"
#include "engine/log/LogCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class BuildingManagerTests : public economytest::EconomyFixture {
protected:
    void SetUp() override {
        EconomyFixture::SetUp();
        UseAssets(economytest::RealAssets());
    }

    // PlayerData first, as in "Master"; the registry starts in the next frame.
    BuildingManager& StartRegistry() {
        // On a restart within a test the player data is still there, and only the registry is
        // built anew.
        if (PlayerData::instance == nullptr) {
            AddPlayerData();
        }
        BuildingManager& manager = AddManager<BuildingManager>("BuildingManager");
        Frame();
        return manager;
    }
    std::vector<int> Worlds(const BuildingManager& manager) const {
        std::vector<int> worlds;
        for (const auto& [number, city] : manager.cities) {
            // An entry can outlast its city, so entries whose city is gone are skipped.
            if (city.Exists()) worlds.push_back(number);
        }
        return worlds;
    }
};

// A fresh install: every shipped world, world 1 selected and open, its first object current, and
// the store keeps what the registry writes on a first start.
TEST_F(BuildingManagerTests, FreshInstallBuildsEveryWorldAndSelectsTheFirst) {
    BuildingManager& manager = StartRegistry();
    EXPECT_EQ(BuildingManager::instance, &manager);
    EXPECT_EQ(Worlds(manager), (std::vector<int>{1, 2, 3, 100}));
    // The daily challenge, world 100, has a city but is not counted as a world: four cities, three
    // worlds.
    EXPECT_EQ(manager.worldCount(), 3);
    EXPECT_EQ(manager.GetSelectedWorld(), 1);
    ASSERT_NE(manager.GetCurrentCity(), nullptr);
    EXPECT_EQ(manager.GetCurrentCity()->world(), 1);
    EXPECT_TRUE(manager.GetCity(1)->isUnlocked());
    EXPECT_FALSE(manager.GetCity(2)->isUnlocked());
    EXPECT_FALSE(manager.GetCity(3)->isUnlocked());
    ASSERT_NE(manager.dailyChallenge(), nullptr);
    EXPECT_TRUE(manager.dailyChallenge()->isChallenge());
    // No shipped world has this number; the lookup answers with null.
    EXPECT_EQ(manager.GetCity(4), nullptr);
    EXPECT_EQ(manager.GetCity(1)->GetGameObject().GetTransform().Parent(), &manager.GetTransform());

    ASSERT_NE(manager.GetCurrentCollectible(), nullptr);
    EXPECT_EQ(manager.GetCurrentCollectible()->id, "w1_fountain");
    EXPECT_EQ(manager.GetCurrentCollectible()->objectName, "01_Fountain");
    EXPECT_NE(manager.environment(), nullptr); // world 1 names its level environment, "Env1"

    const BuildingManager::Level level = manager.GetCurrentLevel();
    EXPECT_TRUE(level.IsFirstLevel());
    EXPECT_TRUE(level.IsFingerTutorial());
    EXPECT_FALSE(level.isChallenge);

    // Written even where no older ids were stored, so that the merge of older ids does not run on
    // a later start.
    EXPECT_EQ(mStore.GetInt("C_VERSION"), 1);
    EXPECT_EQ(mStore.GetInt("selw"), 1);
    EXPECT_TRUE(mStore.HasKey("selw"));
}

TEST_F(BuildingManagerTests, StoredSelectionIsUsedOnlyForACityWorld) {
    struct Case {
        int stored;
        int selected;
    };
    // Only 3 and 2 are city worlds. 100 exists but is the daily challenge, and 4, 0 and -2 name no
    // world, so all of these fall back to world 1.
    for (const Case& c : {Case{3, 3}, Case{2, 2}, Case{100, 1}, Case{4, 1}, Case{0, 1}, Case{-2, 1}}) {
        SCOPED_TRACE(c.stored);
        // Stamps the store with the current version, as an existing install would have it; the
        // fresh install test leaves this out.
        mStore.SetInt("v", PlayerData::version);
        mStore.SetInt("selw", c.stored);
        BuildingManager& manager = StartRegistry();
        EXPECT_EQ(manager.GetSelectedWorld(), c.selected);
        // The fallback is written back: a stored 100 has become 1 after the start.
        EXPECT_EQ(mStore.GetInt("selw"), c.selected);
        mWorld.Destroy(manager.GetGameObject());
        // The destroyed registry goes away during this frame, which clears the way for the next
        // round's registry.
        Frame();
    }
}

TEST_F(BuildingManagerTests, DailyChallengeSelectionIsNotStored) {
    mStore.SetInt("v", PlayerData::version);
    mStore.SetInt("selw", 2);
    BuildingManager& manager = StartRegistry();
    manager.SelectDailyChallenge();
    EXPECT_EQ(manager.GetSelectedWorld(), 100);
    // Remembers the city that was left, here the stored world 2.
    EXPECT_EQ(manager.previousWorld, 2);
    EXPECT_TRUE(manager.GetCurrentLevel().isChallenge);
    ASSERT_NE(manager.GetCurrentCollectible(), nullptr);
    EXPECT_EQ(manager.GetCurrentCollectible()->id, "m_monument");
    EXPECT_EQ(mStore.GetInt("selw"), 2);

    // A restart comes back with the last stored city.
    mWorld.Destroy(manager.GetGameObject());
    Frame();
    EXPECT_EQ(StartRegistry().GetSelectedWorld(), 2);
}

TEST_F(BuildingManagerTests, SelectionFollowsTheWorldsCurrentObject) {
    mStore.SetInt("v", PlayerData::version);
    // 13 objects owned in world 3, and below it the current object at part 5.
    mStore.SetInt("woco3", 13);
    mStore.SetInt("wop3", 5);
    BuildingManager& manager = StartRegistry();
    manager.UpdateSelectedWorld(3);
    EXPECT_EQ(manager.previousWorld, 1);
    EXPECT_EQ(mStore.GetInt("selw"), 3);
    ASSERT_NE(manager.GetCurrentCollectible(), nullptr);
    EXPECT_EQ(manager.GetCurrentCollectible()->objectName, "02_Billboard");
    EXPECT_EQ(manager.GetLevelProgress(), 5);
    // Part 5 is the last one of this object, so completing it would finish the object.
    EXPECT_TRUE(manager.IsLastLevelOfObject());
    const BuildingManager::Level level = manager.GetCurrentLevel();
    EXPECT_EQ(level.world, 3);
    // The level is one past the owned count: 13 + 1 = 14.
    EXPECT_EQ(level.level, 14);
    EXPECT_EQ(level.progress, 5);
    EXPECT_FALSE(level.IsFirstLevel());
    EXPECT_EQ(manager.GetRunnersPerRoom(), manager.GetCity(3)->data.maxRunnersPerRoom);
    // Progress is kept per world: nothing is stored for world 1, so it is still at its first
    // object whatever the selection.
    EXPECT_EQ(manager.GetWorldCurrentCollectible(1)->objectName, "01_Fountain");

    engine::LogCapture log;
    // An unknown number is refused with a log line, and the selection stays at 3.
    manager.UpdateSelectedWorld(42);
    EXPECT_TRUE(log.Contains("BuildingManager : world 42 is not loaded; selection kept"));
    EXPECT_EQ(manager.GetSelectedWorld(), 3);
}

TEST_F(BuildingManagerTests, TotalObjectsOwnedCountsTheCityWorldsOnly) {
    mStore.SetInt("v", PlayerData::version);
    mStore.SetInt("woco1", 12);
    mStore.SetInt("woco2", 3);
    mStore.SetInt("woco3", 1);
    mStore.SetInt("woco100", 40);
    // 12 + 3 + 1 = 16; the 40 monuments of the challenge world are left out.
    EXPECT_EQ(StartRegistry().GetTotalObjectsOwned(), 16);
}

// Stars stored under the older ids move to the current ids once per install.
TEST_F(BuildingManagerTests, LegacyIdsAreMergedOncePerInstall) {
    mStore.SetInt("v", PlayerData::version);
    mStore.SetInt("C_7", 3);
    // A stored zero must be carried over as well.
    mStore.SetInt("C_9", 0);
    mStore.SetInt("C_47", 1);
    engine::LogCapture log;
    BuildingManager& manager = StartRegistry();
    EXPECT_EQ(mStore.GetInt("C_w1_statue", -1), 3);
    // The default of -1 tells a merged 0 from a key that was never written.
    EXPECT_EQ(mStore.GetInt("C_w1_clocktower", -1), 0);
    EXPECT_EQ(mStore.GetInt("C_w3_skyscraper", -1), 1);
    EXPECT_EQ(mStore.GetInt("C_VERSION"), 1);
    EXPECT_EQ(log.Count("Merge collection"), 4);
    // Objects without an older id get nothing.
    EXPECT_FALSE(mStore.HasKey("C_w1_fountain"));

    mWorld.Destroy(manager.GetGameObject());
    Frame();
    // Changes the older key after the merge. A second merge would copy the 5 over, so the 3
    // checked below shows that C_VERSION holds it back.
    mStore.SetInt("C_7", 5);
    log.Clear();
    StartRegistry();
    EXPECT_EQ(mStore.GetInt("C_w1_statue"), 3);
    EXPECT_FALSE(log.Contains("Merge collection"));
}

TEST_F(BuildingManagerTests, ProgressResetDestroysTheRegistry) {
    BuildingManager& manager = StartRegistry();
    PlayerData::instance->SendProgressResetEvent();
    // The registry is only marked here; it goes, and the static instance is cleared, in the next
    // frame.
    EXPECT_TRUE(manager.IsDestroying());
    Frame();
    EXPECT_EQ(BuildingManager::instance, nullptr);
    // Gone for good: a later reset reaches no stale subscriber.
    PlayerData::instance->SendProgressResetEvent();
    // The event is static and outlives any registry, so the registry has to take its handler off
    // when it is destroyed.
    EXPECT_FALSE(PlayerData::OnResetProgress.HasSubscribers());
}

// Leaves out the shipped assets, so that the test can point the fixture at files of its own.
class BuildingManagerValidationTests : public economytest::EconomyFixture {};

// A world without objects (or without an index), and a second world with a number already taken,
// are left out with their file names; the rest of the registry builds.
TEST_F(BuildingManagerValidationTests, BadWorldsAreLoggedWithTheirFileAndLeftOut) {
    economytest::TempAssets assets;
    assets.Write("GameConfigRelease", R"({"$type": "DataGameConfig"})");
    assets.Write("Worlds/A_First", R"({"$type": "DataWorld", "world": 1, "environmentId": "Env1"})");
    assets.Write("Worlds/B_Empty", R"({"$type": "DataWorld", "world": 2})");
    // Fails in another way than B_Empty: world 2 has an index but no objects, while world 4 has no
    // index at all.
    assets.Write("Worlds/C_NoIndex", R"({"$type": "DataWorld", "world": 4})");
    // Claims number 1 again. Its worldName shows further down which of the two files was kept.
    assets.Write("Worlds/D_Again", R"({"$type": "DataWorld", "world": 1, "worldName": "Impostor"})");
    assets.Write("Worlds/E_Challenge", R"({"$type": "DataWorld", "world": 100, "environmentId": "Missing"})");
    // Another type of asset in the same folder; it is passed over without a log line.
    assets.Write("Worlds/F_Paint", R"({"$type": "DataPaint"})");
    assets.Write("Collectibles/Index1", R"({"$type": "DataCollectibleIndex", "world": 1})");
    assets.Write("Collectibles/Index2", R"({"$type": "DataCollectibleIndex", "world": 2})");
    assets.Write("Collectibles/Index100", R"({"$type": "DataCollectibleIndex", "world": 100})");
    assets.Write("Collectibles/World1/a", R"({"$type": "DataCollectibleDef", "id": "a", "levels": 2})");
    assets.Write("Collectibles/World1/b", R"({"$type": "DataCollectibleDef", "id": "b", "levels": 3})");
    assets.Write("Collectibles/World100/m", R"({"$type": "DataCollectibleDef", "id": "m", "levels": 1})");
    assets.Write("LevelEnvs/Env1", R"({"$type": "DataLevelEnv"})");
    UseAssets(assets.Root());

    // Must be in place before the registry starts, because the world errors are logged while it
    // builds.
    engine::LogCapture log;
    AddPlayerData();
    BuildingManager& manager = AddManager<BuildingManager>("BuildingManager");
    Frame();

    std::vector<int> worlds;
    for (const auto& [number, city] : manager.cities) worlds.push_back(number);
    EXPECT_EQ(worlds, (std::vector<int>{1, 100}));
    EXPECT_TRUE(log.Contains("World data error: Worlds/B_Empty.json: world 2 has no objects; left out"));
    EXPECT_TRUE(log.Contains("World data error: Worlds/C_NoIndex.json: world 4 has no collectible index; left out"));
    EXPECT_TRUE(
        log.Contains("World data error: Worlds/D_Again.json: world 1 repeats a world number already loaded; left out"));
    EXPECT_FALSE(log.ContainsPart("F_Paint"));
    // A_First gives no name, so the field keeps its default. "Impostor" here would mean that the
    // repeated file had replaced the first one.
    EXPECT_EQ(manager.GetCity(1)->data.worldName, "World name");
    // Counts the definitions a and b, not their levels, which add up to 5.
    EXPECT_EQ(manager.GetCity(1)->GetMaxObjects(), 2);
    EXPECT_EQ(manager.worldCount(), 1);

    // World 1's environment exists; the challenge's does not, so it is logged and gets the default.
    EXPECT_NE(manager.environment(), nullptr);
    EXPECT_TRUE(log.Contains("Asset error: Worlds/E_Challenge.json: field 'environmentId' has invalid value "
                             "\"Missing\"; keeping the default \"Env1\""));
    // environment() follows the selection, so the challenge is selected to reach the environment
    // that was put in for the missing one.
    manager.SelectDailyChallenge();
    EXPECT_NE(manager.environment(), nullptr);
    EXPECT_EQ(manager.dailyChallenge()->data.environmentId, "Env1");
}

}  // namespace
