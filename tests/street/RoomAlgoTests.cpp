/*
 * Exercises the rules by which RoomAlgo picks the next street room. The planned distance gives a
 * difficulty band, and GetRandomRoom draws inside that band from the common or the level pool,
 * then bars the drawn room for a while. The draw counter and the cooldown live in the algo, but
 * the bar lives in ignoreCount on the pool entries, so a series of draws has to reuse both the
 * same algo and the same pools.
 */
#include "core/MyRandom.h"
#include "engine/log/LogCapture.h"
#include "street/RoomAlgo.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

struct Pools {
    std::vector<DataRoomIndex::Index> entries;
    std::vector<RoomConfig> common;
    std::vector<RoomConfig> level;

    static DataRoomIndex::Index Entry(const std::string& group, int difficulty, int n) {
        DataRoomIndex::Index entry;
        entry.group = group;
        entry.difficulty = difficulty;
        // Gives each entry of a pool its own name, for example Common_2_0, so that tests can tell
        // rooms of equal group and difficulty apart.
        entry.asset = group + "_" + std::to_string(difficulty) + "_" + std::to_string(n);
        return entry;
    }
    void Add(std::vector<RoomConfig>& pool, const std::string& group, int difficulty, int count) {
        for (int i = 0; i < count; ++i) pool.emplace_back(Entry(group, difficulty, i));
    }
};

class RoomAlgoTest : public ::testing::Test {
protected:
    void SetUp() override {
        MyRandom::ResetAll();
        // The seed must follow ResetAll, which would otherwise drop it. A fixed seed makes the
        // draws repeat from run to run.
        MyRandom::SetSeed(RoomAlgo::kRandomKey, 1234);
    }
    // The seeds are static state shared by the whole test program, so they must not outlive the
    // test.
    void TearDown() override { MyRandom::ResetAll(); }
    RoomAlgo algo;
};

// One expected band, with min and max both inclusive.
struct BandCase {
    float planned;
    int cooldown;
    int min;
    int max;
};

TEST_F(RoomAlgoTest, BandFollowsPlannedDistanceWithRoundingAndCooldownCap) {
    const BandCase cases[] = {
        {0.0f, 0, 2, 3},      {300.0f, 0, 2, 3},     {300.5f, 0, 2, 3},  // 300.5 rounds to the even 300
        {301.5f, 0, 2, 6},    {600.0f, 0, 2, 6},     {620.0f, 0, 2, 10},  {900.0f, 0, 2, 10},
        {900.4f, 0, 2, 10},   {1200.0f, 0, 4, 10},   {1200.5f, 0, 4, 10}, {1201.0f, 0, 7, 10},
        {1500.0f, 0, 7, 10},  {1501.0f, 0, 10, 10},  {5000.0f, 0, 10, 10},
        {1501.0f, 3, 9, 9},   {1200.0f, 1, 4, 9},    {100.0f, 2, 2, 3},   {1501.0f, -2, 10, 10},
    };
    for (const BandCase& c : cases) {
        // A positive cooldown caps both ends at 9: at 1501 the band 10-10 becomes 9-9, and at 1200
        // the band 4-10 becomes 4-9. A band already below the cap, such as 2-3 at 100, stays as it
        // is, and a negative cooldown caps nothing.
        algo.cooldown = c.cooldown;
        const RoomAlgo::Band band = algo.GetDifficultyBand(c.planned);
        EXPECT_EQ(band.min, c.min) << c.planned << " cooldown " << c.cooldown;
        EXPECT_EQ(band.max, c.max) << c.planned << " cooldown " << c.cooldown;
    }
    // The steps scale with this distance. With 600, a planned 620 lies in the second step and
    // stops at 6, where the default gave 10; 1201 lies just past twice the distance and reaches
    // 10.
    algo.roomDifficultyIncreaseDistance = 600;
    algo.cooldown = 0;
    EXPECT_EQ(algo.GetDifficultyBand(620.0f).max, 6);
    EXPECT_EQ(algo.GetDifficultyBand(1201.0f).max, 10);
}

TEST_F(RoomAlgoTest, EveryThirdDrawComesFromTheLevelPool) {
    Pools pools;
    // Six rooms in each pool are more than the bar can block at once, so neither pool runs dry and
    // the fallback to the other pool can't disturb the rhythm.
    pools.Add(pools.common, "Common", 2, 6);
    pools.Add(pools.level, "World1", 3, 6);
    std::string rhythm;
    for (int i = 0; i < 9; ++i) {
        const DataRoomIndex::Index* room = algo.GetRandomRoom(0.0f, pools.common, pools.level);
        ASSERT_NE(room, nullptr);
        rhythm += room->group == "Common" ? "C" : "L";
    }
    EXPECT_EQ(rhythm, "CCLCCLCCL");
    EXPECT_EQ(algo.counter, 9);
}

TEST_F(RoomAlgoTest, DrawnRoomSitsOutTheNextThreeDrawsOfItsPool) {
    // Easy mode: both pools are the common one, so four difficulty-1 rooms go round in a fixed order
    // once the first four draws have used each.
    Pools pools;
    pools.Add(pools.common, "Common", 1, 4);
    pools.Add(pools.common, "Common", 2, 3);
    // Easy mode also overrides the distance: 2000 would normally ask for difficulty 10, yet only
    // difficulty 1 may come out. The level pool stays empty on purpose.
    algo.useEasyLevelPool = true;
    std::vector<std::string> drawn;
    for (int i = 0; i < 8; ++i) {
        const DataRoomIndex::Index* room = algo.GetRandomRoom(2000.0f, pools.common, pools.level);
        ASSERT_NE(room, nullptr);
        EXPECT_EQ(room->difficulty, 1);
        drawn.push_back(room->asset);
    }
    EXPECT_EQ(std::set<std::string>(drawn.begin(), drawn.begin() + 4).size(), 4u);
    for (int i = 4; i < 8; ++i) EXPECT_EQ(drawn[static_cast<size_t>(i)], drawn[static_cast<size_t>(i - 4)]) << i;
}

TEST_F(RoomAlgoTest, FallbackDrawKeepsItsBarUntilItsOwnPoolLowersIt) {
    Pools pools;
    pools.Add(pools.common, "Common", 1, 3);  // nothing of the band 2-3 in the common pool
    pools.Add(pools.level, "World1", 2, 1);
    pools.Add(pools.level, "World1", 3, 5);
    const DataRoomIndex::Index* first = algo.GetRandomRoom(0.0f, pools.common, pools.level);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->group, "World1");
    // Finds the bar of a drawn room by address, since the draw returns a pointer to the data
    // inside the pool entry. The pool must therefore not grow between the draw and the lookup. The
    // -100 marks a room that is not in the level pool.
    const auto barOf = [&](const DataRoomIndex::Index* entry) {
        for (const RoomConfig& c : pools.level) if (&c.data == entry) return c.ignoreCount;
        return -100;
    };
    EXPECT_EQ(barOf(first), RoomAlgo::IGNORE_SAMEROOM_FOR);
    (void)algo.GetRandomRoom(0.0f, pools.common, pools.level);  // draw 2: common primary again
    EXPECT_EQ(barOf(first), RoomAlgo::IGNORE_SAMEROOM_FOR);
    (void)algo.GetRandomRoom(0.0f, pools.common, pools.level);  // draw 3: the level pool is primary
    EXPECT_EQ(barOf(first), RoomAlgo::IGNORE_SAMEROOM_FOR - 1);
}

TEST_F(RoomAlgoTest, AfterAHardestRoomThreeRoomsStayBelowIt) {
    Pools pools;
    pools.Add(pools.common, "Common", 9, 6);
    pools.Add(pools.common, "Common", 10, 6);
    pools.Add(pools.level, "World1", 9, 6);
    pools.Add(pools.level, "World1", 10, 6);
    engine::LogCapture log;
    // Past 5d only difficulty 10 is in the band, so the first draw is a hardest room.
    std::vector<int> difficulties;
    for (int i = 0; i < 9; ++i) {
        const DataRoomIndex::Index* room = algo.GetRandomRoom(2000.0f, pools.common, pools.level);
        ASSERT_NE(room, nullptr);
        difficulties.push_back(room->difficulty);
    }
    // The first 10 starts a cooldown that caps the next three draws at 9. The fifth draw is free
    // again, gives 10 and restarts it, so the log line appears at draws 1, 5 and 9.
    EXPECT_EQ(difficulties, (std::vector<int>{10, 9, 9, 9, 10, 9, 9, 9, 10}));
    EXPECT_EQ(log.Count("(Add cooldown) Hard level at 2000"), 3);
}

TEST_F(RoomAlgoTest, EmptyBandRevertsToTheWholePoolThenToTheIndex) {
    Pools pools;
    pools.Add(pools.common, "Common", 7, 2);
    for (RoomConfig& c : pools.common) c.ignoreCount = 3;  // barred, and out of the band anyway
    engine::LogCapture log;
    // The band at distance 0 is 2-3 and the level pool is empty, so both pools fail. The last
    // resort ignores the band and the bar alike.
    const DataRoomIndex::Index* room = algo.GetRandomRoom(0.0f, pools.common, pools.level);
    ASSERT_NE(room, nullptr);
    EXPECT_EQ(room->group, "Common");
    EXPECT_TRUE(log.Contains("RoomGenerator: No room candidates, revert using all. Difficulty min2 - max: 3"));

    // Both pools empty: any room of the index; with no index either, nothing (and no crash).
    std::vector<RoomConfig> none;
    std::vector<RoomConfig> alsoNone;
    std::vector<DataRoomIndex::Index> index = {Pools::Entry("World9", 5, 0)};
    algo.allRooms = &index;
    room = algo.GetRandomRoom(0.0f, none, alsoNone);
    ASSERT_NE(room, nullptr);
    EXPECT_EQ(room->group, "World9");
    index.clear();
    EXPECT_EQ(algo.GetRandomRoom(0.0f, none, alsoNone), nullptr);
    algo.allRooms = nullptr;
    EXPECT_EQ(algo.GetRandomRoom(0.0f, none, alsoNone), nullptr);
}

TEST_F(RoomAlgoTest, QueuedRoomsComeFirstInOrderAndLeaveTheRhythmAlone) {
    Pools pools;
    pools.Add(pools.common, "Common", 2, 6);
    pools.Add(pools.level, "World1", 2, 6);
    const DataRoomIndex::Index a = Pools::Entry("Tutorial", 2, 1);
    const DataRoomIndex::Index b = Pools::Entry("Tutorial", 2, 2);
    algo.AddToQueue(a);
    algo.AddToQueue(b);
    // The queue hands back the address of the caller's own entry, not a copy, so queued entries
    // must outlive the draws.
    EXPECT_EQ(algo.GetRandomRoom(0.0f, pools.common, pools.level), &a);
    EXPECT_EQ(algo.GetRandomRoom(0.0f, pools.common, pools.level), &b);
    EXPECT_EQ(algo.counter, 0);
    EXPECT_EQ(algo.cooldown, 0);
    for (const RoomConfig& c : pools.common) EXPECT_EQ(c.ignoreCount, 0);
    // Counts as draw 1 of the rhythm, which is why it comes from the common pool although two
    // rooms were already handed out.
    EXPECT_EQ(algo.GetRandomRoom(0.0f, pools.common, pools.level)->group, "Common");
    EXPECT_EQ(algo.counter, 1);
}

} // namespace
