/*
 * Checks how progress text of the form level-part is parsed and how two results are compared.
 */
#include "core/ObjectProgress.h"

#include <gtest/gtest.h>

namespace {

TEST(ObjectProgressParse, ReadsLevelDashPartAndFallsBackOnAnythingElse) {
    struct Case {
        const char* text;
        int level;
        int progress;
    };
    // A partly readable text keeps nothing: "3" and "3-two" give -1 for both fields, not level 3.
    const Case cases[] = {{"3-2", 3, 2}, {"1-1", 1, 1}, {"3", -1, -1}, {"", -1, -1}, {"3-two", -1, -1}, {"-2", -1, -1}};
    for (const Case& c : cases) {
        const ObjectProgress parsed = ObjectProgress::Parse(c.text);
        EXPECT_EQ(parsed.level, c.level) << '"' << c.text << '"';
        EXPECT_EQ(parsed.progress, c.progress) << '"' << c.text << '"';
    }
    EXPECT_TRUE(ObjectProgress::Parse("3-2").IsEqual(ObjectProgress{3, 2}));
    EXPECT_FALSE(ObjectProgress::Parse("3-2").IsEqual(ObjectProgress{2, 3}));
}

}  // namespace
