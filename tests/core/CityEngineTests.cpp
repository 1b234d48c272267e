/*
 * Tests single cities, without the registry, on world data made in memory by MakeCity. A city
 * reads its owned count and part from the store at each call, so tests change progress with
 * SetOwned on a city that already exists; the lock state and the halt flag are dealt with at
 * creation. The shipped assets are still loaded for the configuration values behind paint targets
 * and difficulty steps. Unlocks and upgrades are followed through the static events and the
 * analytics reports, whose order matters.
 */
#include "core/CityEngine.h"

#include "EconomyFixture.h"
#include "core/IChallengePaintTarget.h"
#include "engine/log/LogCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A challenge rule whose result shows the count it was given: 2 owned give 1002.
class FixedChallengeTarget final : public IChallengePaintTarget {
public:
    int GetPaintTarget(int monumentsOwned) const override { return 1000 + monumentsOwned; }
};

class CityEngineTests : public economytest::EconomyFixture {
protected:
    void SetUp() override {
        EconomyFixture::SetUp();
        UseAssets(economytest::RealAssets());
        MarkStoreCurrent();
        AddPlayerData();
        // The events are static, so this hears every city a test makes. The handler captures the
        // fixture and must be removed in TearDown.
        mUnlockToken = CityEngine::OnUnlock.Add([this](CityEngine& city) { events.push_back("unlocked " + std::to_string(city.world())); });
        mUpgradeToken = CityEngine::OnUpgrade.Add([this](CityEngine& city) {
            // The store already holds the new count when the event comes.
            events.push_back("upgraded " + std::to_string(city.world()) + " owned " + std::to_string(city.GetObjectsOwned()));
            // Records how many reports had been made when the event came, which pins the order of
            // report and event.
            events.push_back("after report " + std::to_string(mAnalytics.reports.size()));
        });
    }
    void TearDown() override {
        CityEngine::OnUnlock.Remove(mUnlockToken);
        CityEngine::OnUpgrade.Remove(mUpgradeToken);
        // A test may have pointed this static at a local object of its own, so it is cleared for
        // the next test.
        IChallengePaintTarget::current = nullptr;
        EconomyFixture::TearDown();
    }

    // A city of objectCount objects named "o0", "o1", ...
    CityEngine& MakeCity(int worldNumber, int objectCount = 12, std::vector<DataWorld::CustomPaintTarget> custom = {}) {
        // The limits that the tests count on: unlocking takes 10 objects, and difficulty steps are
        // 300 apart before any doubling.
        DataWorld world;
        world.world = worldNumber;
        world.unlockObjects = 10;
        world.roomDifficultyIncreaseDistance = 300;
        world.customPaintTargetsFirstObject = std::move(custom);
        DataCollectibleIndex index;
        index.world = worldNumber;
        for (int i = 0; i < objectCount; ++i) {
            index.collectibles.push_back({i, "o" + std::to_string(i), "", "Object" + std::to_string(i)});
        }
        index.count = objectCount;
        return *CityEngine::Create(world, index, mWorld.CreateObject("Cities").GetTransform());
    }
    void SetOwned(int world, int owned) { mStore.SetInt("woco" + std::to_string(world), owned); }

    std::vector<std::string> events;
    engine::EventToken mUnlockToken;
    engine::EventToken mUpgradeToken;
};

TEST_F(CityEngineTests, CreateNamesTheObjectAfterTheWorld) {
    CityEngine& city = MakeCity(3);
    EXPECT_EQ(city.GetGameObject().Name(), "C_W3");
    EXPECT_EQ(city.GetTransform().Parent()->GetGameObject().Name(), "Cities");
}

// The formula over the remote defaults (base 5, multiplier 0.35, increment 6), in single precision
// with halves to even, then up to the next ten.
TEST_F(CityEngineTests, PaintTargetFormulaTable) {
    struct Case {
        int owned;
        int part;
        int target;
    };
    // With 10 owned the multiplier is 1 + 10 * 0.35 = 4.5, and 5 * 4.5 = 22.5 rounds to 22, then
    // up to 30. With 3 owned, 5 * 2.05 = 10.25 rounds to 10 and stays there: a full ten is not
    // raised further.
    const Case cases[] = {
        {0, 1, 10},  {0, 2, 20},  {0, 3, 30},  {3, 1, 10},   {3, 2, 20},   {3, 3, 30},   {5, 1, 20},
        {5, 2, 30},  {10, 1, 30}, {10, 2, 40}, {10, 3, 50},  {25, 1, 50},  {99, 1, 180}, {150, 1, 270},
    };
    CityEngine& city = MakeCity(2);
    for (const Case& c : cases) {
        SetOwned(2, c.owned);
        EXPECT_EQ(city.GetPaintTarget(c.part), c.target) << "owned " << c.owned << ", part " << c.part;
    }
    SetOwned(2, 10);
    EXPECT_FLOAT_EQ(city.GetPaintTargetMultiplier(), 4.5f);
}

// A city's fixed target names "level-part" and replaces exactly that part; the challenge world's
// names the level alone, and otherwise the challenge's own rule applies.
TEST_F(CityEngineTests, CustomPaintTargetsReplaceOnlyTheirPart) {
    CityEngine& city = MakeCity(2, 12, {{"3-2", 77}, {"3", 55}, {"junk", 66}, {"4-1", 88}});
    struct Case {
        int owned;
        int part;
        int target;
    };
    // The level is the owned count plus one, so "3-2" applies with 2 owned at part 2. The bare "3"
    // and "junk" have no effect in a city: with 2 owned, parts 1 and 3 still follow the formula.
    // With 3 owned, "4-1" gives 88 at part 1 only.
    const Case cityCases[] = {{2, 2, 77}, {2, 1, 10}, {2, 3, 30}, {3, 2, 20}, {3, 1, 88}, {1, 2, 20}};
    for (const Case& c : cityCases) {
        SetOwned(2, c.owned);
        EXPECT_EQ(city.GetPaintTarget(c.part), c.target) << "city owned " << c.owned << ", part " << c.part;
    }

    CityEngine& challenge = MakeCity(100, 1, {{"1", 5000}, {"3-1", 7}, {"x", 9}});
    // Here "1" matches the first level and gives 5000. "3-1" is no level name for the challenge,
    // so 2 owned give the default 30000 and not 7.
    const Case challengeCases[] = {{0, 1, 5000}, {1, 1, 20000}, {2, 1, 30000}, {9, 1, 100000}};
    for (const Case& c : challengeCases) {
        SetOwned(100, c.owned);
        EXPECT_EQ(challenge.GetPaintTarget(c.part), c.target) << "challenge owned " << c.owned;
    }
    FixedChallengeTarget installed;
    // Once a rule is installed it takes the place of the default one.
    IChallengePaintTarget::current = &installed;
    SetOwned(100, 2);
    EXPECT_EQ(challenge.GetPaintTarget(1), 1002);
    SetOwned(100, 0);
    // The fixed target for level 1 still comes before the installed rule, which would have given
    // 1000.
    EXPECT_EQ(challenge.GetPaintTarget(1), 5000);
}

TEST_F(CityEngineTests, DefaultChallengeTargetRoundsToThousands) {
    EXPECT_EQ(CityEngine::DefaultChallengePaintTarget(0), 10000);
    EXPECT_EQ(CityEngine::DefaultChallengePaintTarget(1), 20000);
    EXPECT_EQ(CityEngine::DefaultChallengePaintTarget(2), 30000);
}

TEST_F(CityEngineTests, ObjectOrderRepeatsInRounds) {
    CityEngine& city = MakeCity(1, 12);
    struct Case {
        int owned;
        int index;
        int number;
        int round;
        int worldLevel;
    };
    // The round is the owned count divided by the 12 objects, plus one, and the number is the
    // remainder. 25 owned: remainder 1, round 3, level 26. 150 owned: remainder 6, round 13, but
    // the level stops at 100 while the index goes on.
    const Case cases[] = {{0, 0, 0, 1, 1}, {11, 11, 11, 1, 12}, {12, 12, 0, 2, 13}, {25, 25, 1, 3, 26},
                          {99, 99, 3, 9, 100}, {150, 150, 6, 13, 100}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.owned);
        SetOwned(1, c.owned);
        EXPECT_EQ(city.GetObjectIndex(), c.index);
        EXPECT_EQ(city.GetObjectNumber(), c.number);
        EXPECT_EQ(city.GetRound(), c.round);
        EXPECT_EQ(city.GetWorldLevel(), c.worldLevel);
        EXPECT_EQ(city.GetCurrentObjectId(), "o" + std::to_string(c.number));
        EXPECT_TRUE(city.IsCurrentObject("o" + std::to_string(c.number)));
    }
    EXPECT_EQ(city.GetMaxObjects(), 12);
}

// Older data could stop a world at its last object with a halt flag; loading the world clears it,
// and a world that had reached the cap restarts its object at part 1.
TEST_F(CityEngineTests, ProgressionHaltIsClearedWhenTheWorldLoads) {
    struct Case {
        int owned;
        bool isFixed;
    };
    // With 12 objects in the world, 12 and 30 owned have reached the cap, so the part goes back to
    // 1. With 5 owned the part stays 3, and only the flag is cleared.
    for (const Case& c : {Case{12, true}, Case{5, false}, Case{30, true}}) {
        SCOPED_TRACE(c.owned);
        mStore.SetInt("woha2", 1);
        mStore.SetInt("wop2", 3);
        SetOwned(2, c.owned);
        // A new capture for each case, made before the city, since the message is logged while the
        // city is created.
        engine::LogCapture log;
        CityEngine& city = MakeCity(2);
        EXPECT_EQ(log.Contains("Fix progression cap and return to normal progress"), c.isFixed);
        EXPECT_EQ(mStore.GetInt("wop2"), c.isFixed ? 1 : 3);
        EXPECT_EQ(mStore.GetInt("woha2"), 0);
        EXPECT_EQ(city.GetObjectIndex(), c.owned);
    }
    // A flag set later (developer tools) holds the index at the cap - 1.
    CityEngine& city = MakeCity(2);
    mStore.SetInt("woha2", 1);
    // The last case left 30 owned; the flag holds the index at 12 - 1 = 11 instead.
    EXPECT_EQ(city.GetObjectIndex(), 11);
}

TEST_F(CityEngineTests, UnlockStoresRaisesAndReports) {
    CityEngine& city = MakeCity(2);
    EXPECT_FALSE(city.isUnlocked());
    EXPECT_FALSE(city.CanUnlock(9));
    // The threshold is inclusive: 10 objects are enough.
    EXPECT_TRUE(city.CanUnlock(10));
    city.Unlock();
    EXPECT_TRUE(city.isUnlocked());
    // 0 stands for unlocked. The default of 1 makes a missing key fail the check.
    EXPECT_EQ(mStore.GetInt("wo2", 1), 0);
    EXPECT_EQ(events, (std::vector<std::string>{"unlocked 2"}));
    EXPECT_EQ(mAnalytics.reports, (std::vector<std::string>{"unlock 2"}));
    // The lock state is read from the store at creation.
    EXPECT_TRUE(MakeCity(2).isUnlocked());
}

TEST_F(CityEngineTests, CompletingAnObjectMovesToPartOneOfTheNext) {
    CityEngine& city = MakeCity(2);
    SetOwned(2, 3);
    city.SetObjectProgress(4);
    EXPECT_EQ(city.GetProgress(), 4);
    city.IncreaseCityLevel();
    EXPECT_EQ(city.GetProgress(), 1);
    EXPECT_EQ(city.GetObjectsOwned(), 4);
    EXPECT_EQ(city.GetCurrentObjectId(), "o4");
    EXPECT_EQ(mAnalytics.reports, (std::vector<std::string>{"completed 2 4"}));
    // The order is store, report, event: a handler already sees the new count of 4 and one
    // finished report.
    EXPECT_EQ(events, (std::vector<std::string>{"upgraded 2 owned 4", "after report 1"}));
}

// World 1 plays with longer difficulty steps until the daily bonus opens (2 objects in the shipped
// configuration).
TEST_F(CityEngineTests, FirstWorldDifficultyStepsAreDoubledEarlyOn) {
    CityEngine& first = MakeCity(1);
    CityEngine& second = MakeCity(2);
    struct Case {
        int owned;
        int first;
        int second;
    };
    // 2 * 300 = 600 applies to world 1 with 0 or 1 owned and ends at exactly 2; world 2 stays at
    // 300 throughout.
    for (const Case& c : {Case{0, 600, 300}, Case{1, 600, 300}, Case{2, 300, 300}, Case{7, 300, 300}}) {
        SetOwned(1, c.owned);
        SetOwned(2, c.owned);
        EXPECT_EQ(first.GetRoomDifficultyIncreaseDistance(), c.first) << c.owned;
        EXPECT_EQ(second.GetRoomDifficultyIncreaseDistance(), c.second) << c.owned;
    }
}

}  // namespace
