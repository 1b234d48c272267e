/*
 * Checks Rand's shuffles and distinct-number draws against a replay: a second generator takes over
 * the state of the bound one and repeats the expected draws, so order and number of draws are
 * tested, not just plausibility.
 */
#include "core/Rand.h"

#include "core/MyRandom.h"
#include "engine/random/Random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <numeric>
#include <set>
#include <vector>

namespace {

class RandTests : public ::testing::Test {
protected:
    void SetUp() override {
        MyRandom::ResetAll();
        MyRandom::BindGenerator(&mGenerator);
    }
    // MyRandom was given a pointer to mGenerator, so it is reset before that member is destroyed.
    void TearDown() override { MyRandom::ResetAll(); }

    engine::Random mGenerator{31};
};

TEST_F(RandTests, ShuffleSwapsEachIndexWithOneDrawnFromTheRest) {
    std::vector<int> list(10);
    std::iota(list.begin(), list.end(), 0);

    // The documented walk, replayed on a copy of the generator.
    engine::Random replay;
    replay.SetState(mGenerator.GetState());
    std::vector<int> expected = list;
    // The upper bound is exclusive and i itself may be drawn, which leaves that element in place.
    // At i = 9 the draw can give nothing but 9.
    for (int i = 0; i < 10; ++i) std::swap(expected[static_cast<size_t>(i)], expected[static_cast<size_t>(replay.Range(i, 10))]);

    Rand::ShuffleList(list);
    EXPECT_EQ(list, expected);
    EXPECT_EQ(mGenerator.GetState(), replay.GetState()) << "draws straight from the process generator";

    std::array<int, 6> array{1, 2, 3, 4, 5, 6};
    Rand::ShuffleArray(std::span<int>(array));
    // Only checks that no element was lost or doubled; the order was covered above.
    EXPECT_TRUE(std::is_permutation(array.begin(), array.end(), std::array<int, 6>{1, 2, 3, 4, 5, 6}.begin()));

    std::vector<int> empty;
    Rand::ShuffleList(empty);
    EXPECT_TRUE(empty.empty());
}

TEST_F(RandTests, GenerateRandomNumbersGivesDistinctNumbersInDrawOrder) {
    struct Case {
        int Count, Min, Max;
        size_t ExpectedSize;
    };
    const Case cases[] = {
        {5, 0, 20, 5},   // the prize board's use
        {5, 10, 15, 5},  // exactly the whole range
        {9, 0, 4, 4},    // more than the range: every number once, no endless loop
        {0, 0, 10, 0},
        {-2, 0, 10, 0},
        {3, 5, 5, 0},    // empty range
        {3, 7, 2, 0},
    };
    for (const Case& c : cases) {
        // Taken anew for each case because the previous one moved the generator on.
        engine::Random replay;
        replay.SetState(mGenerator.GetState());
        const std::vector<int> numbers = Rand::GenerateRandomNumbers(c.Count, c.Min, c.Max);
        ASSERT_EQ(numbers.size(), c.ExpectedSize) << c.Count << " of [" << c.Min << ", " << c.Max << ")";
        EXPECT_EQ(std::set<int>(numbers.begin(), numbers.end()).size(), numbers.size());
        for (int n : numbers) {
            EXPECT_GE(n, c.Min);
            EXPECT_LT(n, c.Max);
        }
        // First-drawn order: replaying the generator and skipping repeats gives the same list.
        std::vector<int> expected;
        // The loop ends at the expected size, 4 for nine numbers from [0, 4). With size 0 it does
        // not draw, so Range is not called on empty or reversed ranges.
        while (expected.size() < c.ExpectedSize) {
            const int n = replay.Range(c.Min, c.Max);
            if (std::find(expected.begin(), expected.end(), n) == expected.end()) expected.push_back(n);
        }
        EXPECT_EQ(numbers, expected);
    }
}

} // namespace
