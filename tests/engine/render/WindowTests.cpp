/*
 * Checks that a size option is two positive numbers joined by x or X, and that anything else
 * yields no value.
 */
#include "engine/render/Window.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(WindowTests, ParsesTheWindowOptionAndRefusesJunk) {
    EXPECT_EQ(Window::ParseSize("540x960"), glm::ivec2(540, 960));
    EXPECT_EQ(Window::ParseSize("1080X1920"), glm::ivec2(1080, 1920));
    // The last entry is well formed but refused for its size.
    for (const char* bad : {"", "540", "x960", "540x", "0x960", "-540x960", "540x960x2", "abcxdef", "540 x 960",
                            "99999x100"}) {
        EXPECT_FALSE(Window::ParseSize(bad).has_value()) << bad;
    }
}

} // namespace
} // namespace engine
