/*
 * Checks how the coin multiplier level is derived from the number of unlocked items, stored under
 * "cmul" and announced. The fixture puts a fake item count behind IHeroItemCounts::current and
 * counts OnMultiplierUpdated calls, so a test sets the counts, calls Init or UpgradeCoinMultiplier
 * and compares level, store and event count. The engine is one static instance shared by the
 * tests, which is why its level is put back to 1 around each of them.
 */
#include "core/CoinMultiplierEngine.h"

#include "EconomyFixture.h"
#include "core/IHeroItemCounts.h"
#include "engine/log/LogCapture.h"

#include <gtest/gtest.h>

namespace {

class FakeInventory final : public IHeroItemCounts {
public:
    int unlocked = 0;
    int total = 40;
    int GetUnlockedItems() const override { return unlocked; }
    int GetTotalLevelCount() const override { return total; }
};

class CoinMultiplierEngineTests : public economytest::EconomyFixture {
protected:
    void SetUp() override {
        EconomyFixture::SetUp();
        // The version mark must be in the store before the player data is added; an empty store
        // counts as a fresh install and would be reset.
        MarkStoreCurrent();
        AddPlayerData();
        IHeroItemCounts::current = &mInventory;
        mUpdatedToken = CoinMultiplierEngine::OnMultiplierUpdated.Add([this] { ++mUpdates; });
        Multiplier().multiplier = 1;
    }
    void TearDown() override {
        // The handler captures this fixture and the event is static, so it has to go before the
        // fixture does. The same holds for the pointer to mInventory below.
        CoinMultiplierEngine::OnMultiplierUpdated.Remove(mUpdatedToken);
        IHeroItemCounts::current = nullptr;
        Multiplier().multiplier = 1;
        EconomyFixture::TearDown();
    }
    static CoinMultiplierEngine& Multiplier() { return CoinMultiplierEngine::instance; }

    FakeInventory mInventory;
    engine::EventToken mUpdatedToken;
    int mUpdates = 0;
};

// At every start the level follows the unlocked items (one level per five), whatever was stored.
TEST_F(CoinMultiplierEngineTests, InitRecomputesTheLevelFromUnlockedItems) {
    struct Case {
        int unlocked;
        int stored;
        int level;
    };
    // The level is 1 + unlocked / 5 in whole numbers: 4 items give 1, 5 give 2, 14 give 3 and 15
    // give 4. The stored 7 with 12 items drops to 3, so a stored level can also go down.
    const Case cases[] = {{0, 1, 1}, {4, 1, 1}, {5, 1, 2}, {12, 1, 3}, {12, 7, 3}, {14, 2, 3}, {15, 3, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.unlocked << " items, stored " << c.stored);
        mInventory.unlocked = c.unlocked;
        mStore.SetInt("cmul", c.stored);
        engine::LogCapture log;
        Multiplier().Init();
        EXPECT_EQ(Multiplier().GetCoinMultiplier(), c.level);
        EXPECT_EQ(mStore.GetInt("cmul"), c.level);
        EXPECT_TRUE(log.Contains("Coinmultiply migrate"));
        // The space after the count closes the number, so an expected 1 could not match a logged
        // 12.
        EXPECT_TRUE(log.Contains("Coinmultiply level " + std::to_string(c.level) + ", items " +
                                 std::to_string(c.unlocked) + " "));
        EXPECT_FALSE(Multiplier().CanUpgrade());
    }
    // Init recomputes and stores without announcing; only an upgrade raises the event.
    EXPECT_EQ(mUpdates, 0);
}

TEST_F(CoinMultiplierEngineTests, UpgradeOpensWithTheFifteenthItemAndIsStoredAndAnnounced) {
    mInventory.unlocked = 12;
    Multiplier().Init();
    mInventory.unlocked = 14;
    EXPECT_FALSE(Multiplier().CanUpgrade());
    mInventory.unlocked = 15;
    EXPECT_TRUE(Multiplier().CanUpgrade());
    EXPECT_EQ(Multiplier().GetProgress(), 15);

    Multiplier().UpgradeCoinMultiplier();
    EXPECT_EQ(Multiplier().GetCoinMultiplier(), 4);
    EXPECT_EQ(mStore.GetInt("cmul"), 4);
    EXPECT_EQ(mUpdates, 1);
    EXPECT_FALSE(Multiplier().CanUpgrade());
}

TEST_F(CoinMultiplierEngineTests, TargetOfTheNextLevelIsCappedByTheCatalogue) {
    struct Case {
        int multiplier;
        int total;
        int target;
    };
    // The target is five items per current level, limited to the total: level 3 asks for 15 but
    // only 12 exist in the third case, and level 9 would ask for 45 of 40.
    const Case cases[] = {{1, 40, 5}, {3, 40, 15}, {3, 12, 12}, {9, 40, 40}};
    for (const Case& c : cases) {
        Multiplier().multiplier = c.multiplier;
        mInventory.total = c.total;
        EXPECT_EQ(Multiplier().GetTargetNextLevel(), c.target) << c.multiplier << " of " << c.total;
    }
}

// Before the prize inventory exists no item counts as unlocked.
TEST_F(CoinMultiplierEngineTests, WithoutInventoryTheLevelIsOne) {
    IHeroItemCounts::current = nullptr;
    mStore.SetInt("cmul", 4);
    Multiplier().Init();
    EXPECT_EQ(Multiplier().GetCoinMultiplier(), 1);
    EXPECT_EQ(Multiplier().items(), 0);
    EXPECT_EQ(Multiplier().GetTargetNextLevel(), 0);
}

}  // namespace
