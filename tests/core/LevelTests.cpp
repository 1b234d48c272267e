/*
 * Checks Level::Parse against a table of texts, then feeds its results to IsEqual.
 */
#include "core/Level.h"

#include <gtest/gtest.h>

namespace {

// World before the first "-", level after it; anything else gives -1 and -1 and never throws.
TEST(LevelParse, ReadsWorldDashLevelAndFallsBackOnAnythingElse) {
    struct Case {
        const char* text;
        int world;
        int level;
    };
    // Only the first dash splits: "3--4" leaves "-4" as the level, while "1-2-3" leaves "2-3",
    // which is no integer, so both fields become -1.
    const Case cases[] = {
        {"1-2", 1, 2},     {"12-30", 12, 30}, {" 3 - 4 ", 3, 4}, {"+3-4", 3, 4},  {"3--4", 3, -4},
        {"", -1, -1},      {"3", -1, -1},     {"-", -1, -1},     {"3-", -1, -1},  {"-4", -1, -1},
        {"a-b", -1, -1},   {"3-x", -1, -1},   {"1-2-3", -1, -1}, {"3.5-1", -1, -1},
        {"99999999999-1", -1, -1}, {"1-2147483647", 1, 2147483647},
    };
    for (const Case& c : cases) {
        const Level level = Level::Parse(c.text);
        EXPECT_EQ(level.world, c.world) << '"' << c.text << '"';
        EXPECT_EQ(level.level, c.level) << '"' << c.text << '"';
    }
}

TEST(LevelParse, IsEqualComparesBothFields) {
    // Level{5, 2} lists the level before the world, so it matches "2-5".
    EXPECT_TRUE(Level::Parse("2-5").IsEqual(Level{5, 2}));
    EXPECT_FALSE(Level::Parse("2-5").IsEqual(Level{2, 5}));
    EXPECT_TRUE(Level::Parse("nonsense").IsEqual(Level{}));
}

}  // namespace
