/*
 * Checks substitution of {n} by the n-th argument, counted from zero, in any order and as often as
 * it appears. Braces that do not hold a plain, in-range number come through as written.
 */
#include "engine/text/PlaceholderFormat.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(PlaceholderFormatTests, FillsNumberedPlaceholdersAndKeepsTheRest) {
    struct FormatCase {
        const char* pattern;
        std::vector<std::string> arguments;
        const char* expected;
    };
    // Doubled braces yield single literal ones. The twenty-digit index lies beyond 64-bit range,
    // so reading it must not overflow into a valid index.
    const FormatCase cases[] = {
        {"{0}. {1}", {"3", "ROME"}, "3. ROME"},
        {"[{0}/{1}]", {"2", "12"}, "[2/12]"},
        {"{1} before {0}, {0} again", {"a", "b"}, "b before a, a again"},
        {"{0}{0}{0}", {"x"}, "xxx"},
        {"{{0}} is literal", {"x"}, "{0} is literal"},
        {"{2} has no argument", {"a"}, "{2} has no argument"},
        {"{99999999999999999999} is far out", {"a"}, "{99999999999999999999} is far out"},
        {"{name} and {0:N0} and {} and {", {"a"}, "{name} and {0:N0} and {} and {"},
        {"unbalanced } brace", {}, "unbalanced } brace"},
        {"no placeholders", {"unused"}, "no placeholders"},
        {"{0}", {"{1}"}, "{1}"},  // arguments are not formatted again
    };
    for (const FormatCase& c : cases) {
        EXPECT_EQ(engine::FormatPlaceholders(c.pattern, c.arguments), c.expected) << c.pattern;
    }
}

} // namespace
