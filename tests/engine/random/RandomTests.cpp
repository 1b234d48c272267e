#include "engine/random/Random.h"

#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <vector>

namespace {

using engine::Random;

std::vector<uint32_t> Draw(Random& random, int count) {
    std::vector<uint32_t> draws;
    for (int i = 0; i < count; ++i) {
        draws.push_back(random.NextU32());
    }
    return draws;
}

// Frozen output of seed 12345. If this fails the algorithm, the seed mixer or a draw formula has
// changed, and every saved random stream of the game would replay differently.
TEST(RandomTest, Seed12345GivesTheFrozenSequence) {
    Random random(12345);
    EXPECT_EQ(random.GetState(), (Random::State{0x479199b4u, 0x30c2cbd5u, 0x3b5fd909u, 0x8ee55794u}));
    EXPECT_EQ(Draw(random, 8), (std::vector<uint32_t>{0x457223c5u, 0x63c8d4ddu, 0xa69ade3cu, 0x0267648cu,
                                                       0xd6df030eu, 0xf3944b34u, 0x838f0044u, 0xbaf557bdu}));

    Random mixed(12345);
    std::vector<int> ints;
    for (int i = 0; i < 6; ++i) {
        ints.push_back(mixed.Range(0, 100));
    }
    EXPECT_EQ(ints, (std::vector<int>{27, 38, 65, 0, 83, 95}));
    // Exact comparisons on purpose: the float draws must be bit-identical everywhere.
    EXPECT_EQ(mixed.Value(), 0x1.e00884p-4f);
    EXPECT_EQ(mixed.Value(), 0x1.d55ef8p-1f);
    EXPECT_EQ(mixed.Value(), 0x1.cf49e4p-3f);
    EXPECT_EQ(mixed.Value(), 0x1.818404p-8f);
    EXPECT_EQ(mixed.Range(-2.5f, 7.0f), 0x1.92ac2cp+2f);
    EXPECT_EQ(mixed.Range(-2.5f, 7.0f), 0x1.e7dc08p-1f);
    EXPECT_EQ(mixed.Range(-2.5f, 7.0f), 0x1.40df7cp+2f);
}

TEST(RandomTest, DefaultGeneratorIsSeedZero) {
    Random unseeded;
    Random zero(0);
    EXPECT_EQ(Draw(unseeded, 4), Draw(zero, 4));
}

TEST(RandomTest, RestoredStateRepeatsTheDraws) {
    Random random(77);
    (void)Draw(random, 5);
    const Random::State saved = random.GetState();
    const std::vector<uint32_t> first = Draw(random, 20);
    const float firstValue = random.Value();
    random.SetState(saved);
    EXPECT_EQ(Draw(random, 20), first);
    EXPECT_EQ(random.Value(), firstValue);

    // A state copied into another generator continues the same stream there.
    Random other(5);
    other.SetState(saved);
    random.SetState(saved);
    EXPECT_EQ(Draw(other, 10), Draw(random, 10));
}

TEST(RandomTest, AllZeroStateIsReplacedSoTheStreamNeverSticksAtZero) {
    Random random(3);
    random.SetState({0, 0, 0, 0});
    EXPECT_NE(random.GetState(), (Random::State{0, 0, 0, 0}));
    EXPECT_EQ(random.GetState(), Random(0).GetState());
}

TEST(RandomTest, DifferentSeedsGiveDifferentStreamsAndStatesAreNeverZero) {
    std::set<std::vector<uint32_t>> streams;
    const std::vector<int32_t> seeds{0, 1, -1, 2, 12345, 12346, INT32_MIN, INT32_MAX};
    for (int32_t seed : seeds) {
        Random random(seed);
        EXPECT_NE(random.GetState(), (Random::State{0, 0, 0, 0})) << seed;
        streams.insert(Draw(random, 4));
    }
    EXPECT_EQ(streams.size(), seeds.size());

    // Re-seeding resets the stream.
    Random random(9);
    const std::vector<uint32_t> first = Draw(random, 6);
    random.InitState(9);
    EXPECT_EQ(Draw(random, 6), first);
}

TEST(RandomTest, IntRangeStaysInBoundsAndReachesBothEnds) {
    struct Case {
        int min;
        int max;
    };
    const Case cases[] = {{0, 2}, {-3, 4}, {10, 11}, {-100, -90}, {INT_MIN, INT_MAX}, {0, 6}};
    Random random(42);
    for (const Case& c : cases) {
        int lowest = INT_MAX;
        int highest = INT_MIN;
        for (int i = 0; i < 5000; ++i) {
            const int v = random.Range(c.min, c.max);
            ASSERT_GE(v, c.min);
            ASSERT_LT(v, c.max);
            lowest = std::min(lowest, v);
            highest = std::max(highest, v);
        }
        if (static_cast<long long>(c.max) - c.min <= 100) {
            EXPECT_EQ(lowest, c.min) << c.min << ".." << c.max;
            EXPECT_EQ(highest, c.max - 1) << c.min << ".." << c.max;
        }
    }
}

TEST(RandomTest, DegenerateRangesReturnTheMinimum) {
    Random random(1);
    EXPECT_EQ(random.Range(5, 5), 5);
    EXPECT_EQ(random.Range(5, 2), 5);
    EXPECT_EQ(random.Range(INT_MAX, INT_MIN), INT_MAX);
    EXPECT_EQ(random.Range(2.5f, 2.5f), 2.5f);
}

TEST(RandomTest, FloatDrawsStayInTheClosedRange) {
    Random random(8);
    float lowest = 1.0f;
    float highest = 0.0f;
    for (int i = 0; i < 20000; ++i) {
        const float v = random.Value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        lowest = std::min(lowest, v);
        highest = std::max(highest, v);

        const float r = random.Range(0.1f, 0.7f);
        ASSERT_GE(r, 0.1f);
        ASSERT_LE(r, 0.7f);
        // Reversed bounds draw from the same interval.
        const float reversed = random.Range(1.2f, 1.0f);
        ASSERT_GE(reversed, 1.0f);
        ASSERT_LE(reversed, 1.2f);
    }
    EXPECT_LT(lowest, 0.01f);
    EXPECT_GT(highest, 0.99f);
}

TEST(RandomTest, EndsOfTheFloatRangeAreReachable) {
    // The float draw keeps the low 23 bits of the next word. With a zero first word that word is
    // w ^ (w >> 19) of the fourth one, so these states make the next draw exactly 0 and exactly 1.
    Random random;
    random.SetState({0, 1, 2, 0});
    EXPECT_EQ(random.Range(-2.0f, 3.0f), -2.0f);
    random.SetState({0, 1, 2, 0x7ffff0u});
    EXPECT_EQ(random.Range(-2.0f, 3.0f), 3.0f);
    random.SetState({0, 1, 2, 0x7ffff0u});
    EXPECT_EQ(random.Value(), 1.0f);
}

} // namespace
