/*
 * Saves RGBA pixels as PNG, loads them back and checks that wrong buffer sizes and unusable paths
 * are reported as failure.
 */
#include "engine/render/ImageFile.h"

#include <filesystem>
#include <vector>

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(ImageFileTests, PngRoundTripKeepsTheTopRowFirst) {
    const std::filesystem::path path = std::filesystem::path(SPLOTCHLY_BINARY_DIR) / "image-file-test.png";
    // 2x2: red, green on top; blue, half-transparent white below.
    const std::vector<uint8_t> pixels = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 128};
    ASSERT_TRUE(SavePng(path, pixels, 2, 2));
    const auto image = LoadImageRgba(path);
    ASSERT_TRUE(image.has_value());
    EXPECT_EQ(image->Width, 2);
    EXPECT_EQ(image->Height, 2);
    // PNG is lossless, so the bytes must match exactly; premultiplying by alpha would turn the
    // last pixel's 255s into 128.
    EXPECT_EQ(image->Pixels, pixels);
    std::filesystem::remove(path);
}

TEST(ImageFileTests, BadSizesAndPathsFailWithoutCrashing) {
    // Twelve bytes would fill 2x2 at three channels; four channels need 16.
    const std::vector<uint8_t> pixels(12, 0);
    EXPECT_FALSE(SavePng(std::filesystem::path(SPLOTCHLY_BINARY_DIR) / "never.png", pixels, 2, 2));
    EXPECT_FALSE(SavePng("/nonexistent-dir/shot.png", std::vector<uint8_t>(16, 0), 2, 2));
    EXPECT_FALSE(LoadImageRgba("/nonexistent-dir/shot.png").has_value());
}

} // namespace
} // namespace engine
