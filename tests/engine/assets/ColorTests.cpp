/*
 * Exercises conversion between hex text and colours in both directions, including malformed text
 * that must yield no colour.
 */
#include "engine/assets/Color.h"

#include <gtest/gtest.h>

namespace {

TEST(ColorTests, HexTextParsesBothLengthsAndRejectsTheRest) {
    EXPECT_EQ(engine::Color::FromHex("#ff8000"), engine::Color::FromBytes(255, 128, 0));
    EXPECT_EQ(engine::Color::FromHex("#FF800040"), engine::Color::FromBytes(255, 128, 0, 64));
    for (const char* bad : {"", "#", "ff8000", "#ff800", "#ff80000", "#ff8000400", "#gg8000", " #ff8000", "#ff 000"}) {
        EXPECT_FALSE(engine::Color::FromHex(bad).has_value()) << bad;
    }
    EXPECT_EQ(engine::Color::FromBytes(255, 128, 0, 64).ToHex(), "#ff800040");
    // Channels clamp before conversion: 2.0 becomes ff, -1.0 becomes 00, and 0.5 becomes 80
    // because 127.5 rounds up to 128.
    EXPECT_EQ(engine::Color(2.0f, -1.0f, 0.5f).ToHex(), "#ff0080ff");
}

}  // namespace
