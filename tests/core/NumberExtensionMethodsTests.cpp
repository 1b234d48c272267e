/*
 * Checks the integer rounding helpers against tables of inputs and results, including negatives,
 * exact halves, a step of zero and the ends of the int range.
 */
#include "core/NumberExtensionMethods.h"

#include <gtest/gtest.h>

#include <limits>

// Rounds towards positive infinity: -15 gives -10, and exact multiples stay put.
TEST(NumberExtensionMethods, RoundToNextTen) {
    const std::pair<int, int> cases[] = {{20, 20}, {21, 30}, {0, 0}, {1, 10}, {29, 30}, {-5, 0}, {-15, -10}};
    for (auto [in, out] : cases) EXPECT_EQ(NumberExtensionMethods::RoundToNextTen(in), out) << in;
}

TEST(NumberExtensionMethods, RoundDigitsGoesToTheEvenMultipleOnExactHalves) {
    struct Case {
        int i, digits, expected;
    };
    // 2500 / 1000 is 2.5 and goes to the even 2, while 3.5 goes to 4. A step of 0 returns the
    // value unchanged.
    const Case cases[] = {
        {2500, 1000, 2000}, {3500, 1000, 4000}, {2501, 1000, 3000}, {2499, 1000, 2000}, {150, 100, 200},
        {250, 100, 200},    {-2500, 1000, -2000}, {7, 5, 5},        {123, 0, 123},
    };
    for (const Case& c : cases) EXPECT_EQ(NumberExtensionMethods::RoundDigits(c.i, c.digits), c.expected) << c.i << "/" << c.digits;
}

// Rounds towards negative infinity, so -1 with a step of 1000 gives -1000, not 0.
TEST(NumberExtensionMethods, FloorDigits) {
    struct Case {
        int i, digits, expected;
    };
    const Case cases[] = {{1999, 1000, 1000}, {2000, 1000, 2000}, {999, 1000, 0}, {-1, 1000, -1000}, {55, 0, 55}};
    for (const Case& c : cases) EXPECT_EQ(NumberExtensionMethods::FloorDigits(c.i, c.digits), c.expected) << c.i << "/" << c.digits;
}

TEST(NumberExtensionMethods, SinglePrecisionRoundingAndExtremesDoNotOverflow) {
    // 16777217 is not a float: it reads as 16777216, which is already a multiple of 8.
    EXPECT_EQ(NumberExtensionMethods::FloorDigits(16777217, 8), 16777216);
    // As a float, max becomes 2147483648, which no int can hold, yet the result must still be max.
    const int max = std::numeric_limits<int>::max();
    const int min = std::numeric_limits<int>::min();
    EXPECT_EQ(NumberExtensionMethods::RoundToNextTen(max), max);
    EXPECT_EQ(NumberExtensionMethods::RoundDigits(min, -1), min);
    EXPECT_EQ(NumberExtensionMethods::RoundDigits(max, 1), max);
    EXPECT_EQ(NumberExtensionMethods::FloorDigits(min, 1), min);
}
