#include "core/IntText.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

// Whole texts only: a sign, digits and white space around them; anything else, or a number beyond
// 32 bits, is nothing.
TEST(IntTextTryParse, ReadsWholeDecimalIntegersOnly) {
    struct Case {
        const char* text;
        std::optional<int> value;
    };
    const Case cases[] = {
        {"0", 0},          {"42", 42},          {"-7", -7},          {"+7", 7},
        {" 12\t", 12},     {"2147483647", 2147483647}, {"-2147483648", -2147483647 - 1},
        {"", std::nullopt}, {"  ", std::nullopt}, {"+", std::nullopt}, {"-", std::nullopt},
        {"+-5", std::nullopt}, {"++5", std::nullopt}, {"1 2", std::nullopt}, {"3x", std::nullopt},
        {"0x10", std::nullopt}, {"1.0", std::nullopt}, {"2147483648", std::nullopt}, {"\xef\xbc\x91", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IntText::TryParse(c.text), c.value) << '"' << c.text << '"';
    }
}

}  // namespace
