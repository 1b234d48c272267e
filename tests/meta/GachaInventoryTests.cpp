/*
 * Checks the gacha's stock of locked hero items and the prices of a draw. The stock tests write a
 * small asset tree, put the player data into a world and call Refresh, which builds the list from
 * the assets and the stored locks; unlocks then change both list and store. The price tests load
 * the real game config and overwrite the remote defaults that the formulas read. Much of the state
 * is static (the event, the current item counts, the player data instance, both configs), so each
 * fixture clears what it set, and Refresh has to run before the stock is read.
 */
#include "meta/GachaInventory.h"

#include "core/PlayerData.h"
#include "core/RemoteConfig.h"
#include "data/DataGameConfig.h"
#include "engine/assets/Resources.h"
#include "engine/log/LogCapture.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "meta/GachaRenderer.h"
#include "tests/support/TempAssets.h"

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>

namespace {

// Gives the JSON of an object with one component, the least an item file needs: the id as its name
// and the type that marks it as a head or a hat.
std::string Marker(const std::string& name, const std::string& type) {
    return R"({"name": ")" + name + R"(", "components": [{"type": ")" + type + R"("}]})";
}

// A small catalogue: three heads, three hats (one file without the marker), three torsos.
class GachaInventoryTest : public ::testing::Test {
protected:
    // The order matters: the files exist before Resources is opened on them, and the store, the
    // resources and the stored version are in place before the PlayerData component is added and
    // can look for them.
    void SetUp() override {
        for (const char* id : {"01-HeadA", "02-HeadB", "03-HeadC"}) mAssets.Write(std::string("Characters/Heads/") + id, Marker(id, "HeroHeadController"));
        for (const char* id : {"01-CapA", "02-HatB", "03-HatC"}) mAssets.Write(std::string("Characters/Hats/") + id, Marker(id, "HeroHatController"));
        // Lies in the hats folder but has no HeroHatController, so it must not show up in the
        // stock or in the total of 9.
        mAssets.Write("Characters/Hats/04-NotAHat", Marker("04-NotAHat", "MeshRenderer"));
        // Torsos are children of the hero, not files of their own. One sits a level deeper and two
        // are inactive, yet all three must be counted, so the search has to cover nested and
        // inactive objects.
        mAssets.Write("Characters/hero", R"({"name": "hero", "children": [{"name": "Torsos", "children": [
            {"name": "01-body_default", "components": [{"type": "HeroTorsoController"}]},
            {"name": "Deeper", "children": [{"name": "02-body_b", "active": false, "components": [{"type": "HeroTorsoController"}]}]},
            {"name": "03-body_c", "active": false, "components": [{"type": "HeroTorsoController"}]}]}]})");
        // Three sets for the random hero: one with all items locked, one whose head is a "01" item
        // and so already unlocked, and one with a body that the hero does not have.
        mAssets.Write("Characters/Sets/Locked", R"({"$type": "DataHeroSet", "body": "02-body_b", "head": "02-HeadB", "hat": "02-HatB"})");
        mAssets.Write("Characters/Sets/Partly", R"({"$type": "DataHeroSet", "body": "03-body_c", "head": "01-HeadA", "hat": "03-HatC"})");
        mAssets.Write("Characters/Sets/Unknown", R"({"$type": "DataHeroSet", "body": "77-body_x", "head": "03-HeadC", "hat": "03-HatC"})");
        mResources = std::make_unique<engine::Resources>(mAssets.Root());
        mWorld.SetService<engine::PrefsStore>(&mStore);
        mWorld.SetService<engine::Resources>(mResources.get());
        mStore.SetInt("v", PlayerData::version);
        mWorld.CreateObject("PlayerData").AddComponent<PlayerData>();
        mInventory.SetResources(mResources.get());
        mToken = GachaInventory::OnHeroItemsUpdated.Add([this] { ++mEvents; });
    }
    // The event and the current pointer are static and outlive the fixture. The handler holds
    // this, and current points at mInventory after a Refresh, so both would dangle in the next
    // test if they were left.
    void TearDown() override {
        GachaInventory::OnHeroItemsUpdated.Remove(mToken);
        IHeroItemCounts::current = nullptr;
    }

    testsupport::TempAssets mAssets;
    std::unique_ptr<engine::Resources> mResources;
    engine::PrefsStore mStore;
    engine::TypeRegistry mTypes;
    engine::Time mTime;
    // Built from mTypes and mTime, so it must be declared after them. Members are destroyed in
    // reverse order, which also means the world goes before the store and the resources it was
    // given as services.
    engine::World mWorld{mTypes, mTime};
    GachaInventory mInventory;
    engine::EventToken mToken;
    int mEvents = 0;
};

TEST_F(GachaInventoryTest, TheStockListsLockedItemsHatsTorsosHeadsAndCountsTheRest) {
    engine::LogCapture log;
    mInventory.Refresh();
    const std::vector<GachaDrop> expected = {
        {GachaRenderer::HAT, "02-HatB"},    {GachaRenderer::HAT, "03-HatC"},   {GachaRenderer::TORSO, "02-body_b"},
        {GachaRenderer::TORSO, "03-body_c"}, {GachaRenderer::HEAD, "02-HeadB"}, {GachaRenderer::HEAD, "03-HeadC"}};
    EXPECT_EQ(mInventory.inventory, expected);
    EXPECT_EQ(mInventory.unlockedItems(), 3) << "the three \"01\" items are never locked";
    // The total takes in locked and unlocked items: 6 in the stock plus the 3 that are already
    // unlocked.
    EXPECT_EQ(mInventory.GetTotalLevelCount(), 9);
    EXPECT_TRUE(log.Contains("Gacha inventory : 6, unlocked items 3"));
    EXPECT_EQ(mEvents, 1);
    EXPECT_EQ(IHeroItemCounts::current, &mInventory);
    EXPECT_EQ(GachaInventory::LoadSpriteForItem(expected[2]), "Sprites/Hero/Torso/02-body_b");
    EXPECT_EQ(GachaInventory::LoadSpriteForItem({9, "x"}), "");
}

TEST_F(GachaInventoryTest, UnlockingRemovesTheItemOnceAndIsStored) {
    mInventory.Refresh();
    // Refresh raises the event itself, so the counter is reset to see only what the unlocks raise.
    mEvents = 0;
    mInventory.UnlockItem("03-HeadC");
    EXPECT_EQ(mInventory.FindItemIndex("03-HeadC"), -1);
    EXPECT_EQ(mInventory.unlockedItems(), 4);
    EXPECT_EQ(mEvents, 1);
    mInventory.UnlockItem("03-HeadC");
    EXPECT_EQ(mInventory.unlockedItems(), 4) << "a second unlock of the same item counts nothing";
    mInventory.DoUnlockItem("02-HatB");
    // The first event came from the first UnlockItem and the second from its repeat, which raises
    // the event although it changes no count.
    EXPECT_EQ(mEvents, 2) << "DoUnlockItem raises nothing";
    // Rebuilds the list from the stored locks, which shows that both unlocks were saved: 6 - 2 = 4
    // items remain and 3 + 2 = 5 are unlocked.
    mInventory.Refresh();
    EXPECT_EQ(mInventory.Count(), 4);
    EXPECT_EQ(mInventory.unlockedItems(), 5);
}

TEST_F(GachaInventoryTest, ARandomHeroUnlocksOnlyAWholeLockedSet) {
    struct Case {
        const char* name;
        std::vector<std::string> pool;
        size_t drops;
        const char* warning;
    };
    // Each pool holds at most one set, so the random choice has a known result. A null warning
    // means that no particular line is looked for.
    const Case cases[] = {
        {"fully locked", {"Locked"}, 3, nullptr},
        {"partly unlocked", {"Partly"}, 0, nullptr},
        {"missing set", {"Missing"}, 0, "GachaInventory : hero set Missing does not load, skipped"},
        {"an item outside the stock", {"Unknown"}, 0, "GachaInventory : hero set Unknown has items outside the stock, skipped"},
        {"empty pool", {}, 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Builds the stock anew, so that items locked again at the end of an earlier case are back
        // in the list before it is counted.
        mInventory.Refresh();
        const int before = mInventory.Count();
        mEvents = 0;
        engine::LogCapture log;
        const std::vector<GachaDrop> drops = mInventory.GetRandomHero(c.pool);
        EXPECT_EQ(drops.size(), c.drops);
        // One event is raised for each call, even when nothing is unlocked.
        EXPECT_EQ(mEvents, 1);
        if (c.warning != nullptr) {
            EXPECT_TRUE(log.Contains(c.warning));
        }
        EXPECT_EQ(mInventory.Count(), before - static_cast<int>(c.drops));
        if (c.drops == 3) {
            // The drops come as torso, head, hat, which is not the order of the stock list (hats,
            // torsos, heads).
            const std::vector<GachaDrop> expected = {
                {GachaRenderer::TORSO, "02-body_b"}, {GachaRenderer::HEAD, "02-HeadB"}, {GachaRenderer::HAT, "02-HatB"}};
            EXPECT_EQ(drops, expected);
            EXPECT_FALSE(GachaInventory::IsLocked("02-HeadB"));
            // Unlock it again for the next case.
            for (const GachaDrop& drop : drops) PlayerData::instance->SetHeroItemLocked(drop.id, true);
        }
    }
}

class GachaPriceTest : public ::testing::Test {
protected:
    // Clears what earlier tests left, then loads the config and fills in the remote defaults. Set
    // must come after this, or the initial values would replace the ones under test.
    void SetUp() override {
        DataGameConfig::ResetInstance();
        RemoteConfig::Reset();
        mResources = std::make_unique<engine::Resources>(std::filesystem::path(SPLOTCHLY_SOURCE_DIR) / "assets");
        DataGameConfig::Load(*mResources);
        RemoteConfig::InitRemoteDefaultValues();
    }
    void TearDown() override {
        RemoteConfig::Reset();
        DataGameConfig::ResetInstance();
    }
    // Whole numbers are stored as std::int64_t and the others as double, so that each default
    // keeps its kind of value. Every case sets all five, so none depends on the one before.
    static void Set(int coinBase, double coinExp, double lastItemsBase, int ticketBase, int ticketIncLevel) {
        RemoteConfig::remoteDefaults[RemoteConfig::kGachaPriceCoinBase] = std::int64_t{coinBase};
        RemoteConfig::remoteDefaults[RemoteConfig::kGachaPriceCoinExp] = coinExp;
        RemoteConfig::remoteDefaults[RemoteConfig::kGachaPriceCoinLastitemsBase] = lastItemsBase;
        RemoteConfig::remoteDefaults[RemoteConfig::kGachaPriceTicketBase] = std::int64_t{ticketBase};
        RemoteConfig::remoteDefaults[RemoteConfig::kGachaPriceTicketInclevel] = std::int64_t{ticketIncLevel};
    }
    std::unique_ptr<engine::Resources> mResources;
};

TEST_F(GachaPriceTest, CoinPricesOverLevelsAndItemsLeft) {
    const int noContent = DataGameConfig::instance().gachaPriceCoinsNoContent;
    struct Case {
        int coinBase;
        double exp;
        double lastBase;
        int level;
        int left;
        int price;
    };
    // The prices fit base * level^exp, cut down to hundreds: 100 * 4^1.5 = 800. With 5 or fewer
    // items left they are multiplied by lastBase^(6 - left) without its fraction: at 1.2 and 2
    // left, 1.2^4 = 2.07 gives 2, so 1600; at 2.5 and 2 left, 2.5^4 = 39.06 gives 39, so 31200. In
    // the large case 20000000000 is held at INT_MAX first and then cut to 2147483600. With nothing
    // left the price comes from the config.
    const Case cases[] = {
        {100, 1.5, 1.2, 4, 10, 800},  {100, 1.5, 1.2, 4, 6, 800},   {100, 1.5, 1.2, 4, 5, 800},
        {100, 1.5, 1.2, 4, 3, 800},   {100, 1.5, 1.2, 4, 2, 1600},  {100, 1.5, 1.2, 4, 1, 1600},
        {100, 1.5, 1.2, 4, 0, noContent},
        {100, 1.5, 1.2, 2, 9, 200},   // 282.8 truncated, floored to hundreds
        {100, 1.5, 2.5, 4, 5, 1600},  {100, 1.5, 2.5, 4, 4, 4800},  {100, 1.5, 2.5, 4, 2, 31200},
        {2000000000, 1.0, 1.2, 10, 9, 2147483600}, // the power saturates before the floor
        {2000000000, 1.0, 10.0, 10, 1, INT_MAX},   // and so does the product
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "base " << c.coinBase << " exp " << c.exp << " last " << c.lastBase
                                        << " level " << c.level << " left " << c.left);
        Set(c.coinBase, c.exp, c.lastBase, 3, 5);
        EXPECT_EQ(GachaInventory::GetGachaPriceForLevel(c.level, c.left), c.price);
    }
}

TEST_F(GachaPriceTest, TicketPricesGrowWithTheLevel) {
    const int noContent = DataGameConfig::instance().gachaPriceTicketsNoContent;
    struct Case {
        int base;
        int inc;
        int level;
        int left;
        int price;
    };
    // The price is base + level / inc in whole numbers: 3 + 12 / 5 = 5, while level 1 adds
    // nothing. An increment of 0 must leave the base price instead of dividing by zero, and with
    // no items left the config's value is used whatever the level.
    const Case cases[] = {{3, 5, 1, 4, 3}, {3, 5, 5, 4, 4}, {3, 5, 12, 4, 5}, {3, 0, 12, 4, 3}, {3, 5, 12, 0, noContent}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.base << " + " << c.level << " / " << c.inc << ", left " << c.left);
        Set(100, 1.0, 1.2, c.base, c.inc);
        EXPECT_EQ(GachaInventory::GetGachaPriceTicketsFor(c.level, c.left), c.price);
    }
}

} // namespace
