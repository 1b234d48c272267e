/*
 * Checks that ColorLightness multiplies the colour channels by a factor and returns an opaque
 * colour whatever alpha came in.
 */
#include "core/ColorExtensions.h"

#include <gtest/gtest.h>

TEST(ColorExtensions, ScalesTheValueKeepingHueAndSaturation) {
    struct Case {
        engine::Color in;
        float factor;
        engine::Color out;
    };
    // Half of (1, 0.5, 0) is (0.5, 0.25, 0), and its alpha of 0.3 becomes 1. The grey row has no
    // saturation, and factor 0 gives black.
    const Case cases[] = {
        {{1.0f, 0.5f, 0.0f, 0.3f}, 0.5f, {0.5f, 0.25f, 0.0f, 1.0f}},
        {{0.2f, 0.4f, 0.8f, 1.0f}, 1.0f, {0.2f, 0.4f, 0.8f, 1.0f}},
        // No clamping: a factor above 1 may push channels above 1.
        {{0.5f, 0.5f, 1.0f, 1.0f}, 1.5f, {0.75f, 0.75f, 1.5f, 1.0f}},
        {{0.6f, 0.6f, 0.6f, 0.0f}, 0.5f, {0.3f, 0.3f, 0.3f, 1.0f}},
        {{0.3f, 0.9f, 0.6f, 1.0f}, 0.0f, {0.0f, 0.0f, 0.0f, 1.0f}},
        {{0.9f, 0.1f, 0.5f, 1.0f}, 1.0f, {0.9f, 0.1f, 0.5f, 1.0f}},
    };
    for (const Case& c : cases) {
        const engine::Color out = ColorExtensions::ColorLightness(c.in, c.factor);
        EXPECT_NEAR(out.r, c.out.r, 1e-5f);
        EXPECT_NEAR(out.g, c.out.g, 1e-5f);
        EXPECT_NEAR(out.b, c.out.b, 1e-5f);
        EXPECT_EQ(out.a, 1.0f);
    }
}
