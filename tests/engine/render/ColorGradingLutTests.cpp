/*
 * Builds colour lookup tables from an identity, a function or a strip image and reads them back
 * through Entry, Sample and Apply. Comparisons allow a tolerance, because interpolation and 8-bit
 * storage leave small errors. StripOf encodes a function as image bytes that FromStrip has to
 * decode, so both must agree on slice order and row direction.
 */
#include "engine/render/ColorGradingLut.h"

#include <vector>

#include <gtest/gtest.h>

namespace engine {
namespace {

void ExpectColorNear(const glm::vec3& actual, const glm::vec3& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.r, expected.r, tolerance);
    EXPECT_NEAR(actual.g, expected.g, tolerance);
    EXPECT_NEAR(actual.b, expected.b, tolerance);
}

const glm::vec3 kProbes[] = {{0, 0, 0}, {1, 1, 1}, {0.2f, 0.5f, 0.9f}, {0.73f, 0.01f, 0.44f}, {0.5f, 0.5f, 0.5f}};

TEST(ColorGradingLutTests, IdentityTableGivesBackItsInput) {
    for (int size : {2, 16, 32}) {
        const ColorGradingLut lut = ColorGradingLut::Identity(size);
        for (const glm::vec3& c : kProbes) {
            ExpectColorNear(lut.Sample(c), c);
        }
    }
    // Out-of-range input is clamped, never read past the table.
    ExpectColorNear(ColorGradingLut::Identity(16).Sample({-1, 2, 0.5f}), {0, 1, 0.5f});
}

TEST(ColorGradingLutTests, KnownTableGivesKnownColoursAndContributionBlends) {
    // An inverting table is linear, so trilinear lookup is exact everywhere.
    const ColorGradingLut invert = ColorGradingLut::FromFunction(16, [](const glm::vec3& c) { return 1.0f - c; });
    const glm::vec3 input{0.2f, 0.5f, 0.9f};
    ExpectColorNear(invert.Sample(input), {0.8f, 0.5f, 0.1f});
    ExpectColorNear(invert.Apply(input, 0.0f), input);
    ExpectColorNear(invert.Apply(input, 1.0f), {0.8f, 0.5f, 0.1f});
    ExpectColorNear(invert.Apply(input, 0.5f), {0.5f, 0.5f, 0.5f});
    // A contribution above 1 counts as 1; unclamped, red would reach 0.2 + 7 * 0.6 = 4.4.
    ExpectColorNear(invert.Apply(input, 7.0f), {0.8f, 0.5f, 0.1f});

    // A non-linear table hits its entries exactly at the grid points.
    const ColorGradingLut square = ColorGradingLut::FromFunction(5, [](const glm::vec3& c) { return c * c; });
    // Five entries per axis sit 0.25 apart, so this input lands on indices 2, 1 and 4. Between
    // entries the result is a blend: 0.125 would give 0.03125, not 0.015625.
    ExpectColorNear(square.Sample({0.5f, 0.25f, 1.0f}), {0.25f, 0.0625f, 1.0f});
}

// Writes a strip image for a table: size slices side by side, green growing from the bottom row.
std::vector<uint8_t> StripOf(int size, const std::function<glm::vec3(glm::vec3)>& f) {
    std::vector<uint8_t> rgba(static_cast<size_t>(size * size * size * 4));
    for (int b = 0; b < size; ++b) {
        for (int g = 0; g < size; ++g) {
            for (int r = 0; r < size; ++r) {
                const glm::vec3 out =
                    f(glm::vec3(r, g, b) / static_cast<float>(size - 1));
                // Blue picks the slice and red the column inside it. At size 4, r = 3, g = 0, b =
                // 0 is row 3, column 3, so byte (3 * 16 + 3) * 4 = 204.
                const size_t o = (static_cast<size_t>(size - 1 - g) * static_cast<size_t>(size * size) +
                                  static_cast<size_t>(b * size + r)) * 4;
                // The cast truncates, so adding 0.5 rounds to nearest; f has to stay within 0..1
                // to fit a byte.
                rgba[o] = static_cast<uint8_t>(out.r * 255.0f + 0.5f);
                rgba[o + 1] = static_cast<uint8_t>(out.g * 255.0f + 0.5f);
                rgba[o + 2] = static_cast<uint8_t>(out.b * 255.0f + 0.5f);
                rgba[o + 3] = 255;
            }
        }
    }
    return rgba;
}

TEST(ColorGradingLutTests, StripImagesLoadInTheirLayoutAndBadSizesAreRefused) {
    const auto swapRedBlue = [](glm::vec3 c) { return glm::vec3(c.b, c.g, c.r); };
    const std::vector<uint8_t> strip = StripOf(4, swapRedBlue);
    const auto lut = ColorGradingLut::FromStrip(strip, 16, 4);
    ASSERT_TRUE(lut.has_value());
    EXPECT_EQ(lut->Size(), 4);
    ExpectColorNear(lut->Entry(3, 0, 0), {0, 0, 1}, 1.0f / 255.0f);
    // Grid point (0, 3, 1) is the colour (0, 1, 1/3); swapping red and blue gives (1/3, 1, 0).
    ExpectColorNear(lut->Entry(0, 3, 1), {1.0f / 3.0f, 1, 0}, 1.0f / 255.0f);
    ExpectColorNear(lut->Sample({1, 0, 0}), {0, 0, 1}, 1.0f / 255.0f);

    EXPECT_FALSE(ColorGradingLut::FromStrip(strip, 15, 4).has_value());
    EXPECT_FALSE(ColorGradingLut::FromStrip(std::span<const uint8_t>(strip).first(10), 16, 4).has_value());
    EXPECT_FALSE(ColorGradingLut::FromStrip({}, 1, 1).has_value());
    EXPECT_FALSE(ColorGradingLut::LoadStripPng("/nonexistent/lut.png").has_value());
}

} // namespace
} // namespace engine
