/*
 * Builds colour tables from a function or an image strip and evaluates them on the CPU. Both
 * builders append entries with red fastest, then green, then blue, and Entry's index formula and
 * ToRgb8 depend on that order. Sample blends eight neighbouring entries, and Apply mixes that
 * result with the original colour.
 */
#include "engine/render/ColorGradingLut.h"

#include <algorithm>
#include <cmath>

#include <glm/common.hpp>

#include "engine/render/ImageFile.h"

namespace engine {

ColorGradingLut::ColorGradingLut(int size, std::vector<glm::vec3> entries)
    : mSize(size), mEntries(std::move(entries)) {}

ColorGradingLut ColorGradingLut::Identity(int size) {
    return FromFunction(size, [](const glm::vec3& c) { return c; });
}

ColorGradingLut ColorGradingLut::FromFunction(int size,
                                              const std::function<glm::vec3(const glm::vec3&)>& transform) {
    // The lower limit of 2 also keeps size - 1 above zero for the division below.
    size = std::clamp(size, kMinSize, kMaxSize);
    std::vector<glm::vec3> entries;
    entries.reserve(static_cast<size_t>(size * size * size));
    const float scale = 1.0f / static_cast<float>(size - 1);
    for (int b = 0; b < size; ++b) {
        for (int g = 0; g < size; ++g) {
            for (int r = 0; r < size; ++r) {
                const glm::vec3 input(static_cast<float>(r) * scale, static_cast<float>(g) * scale,
                                      static_cast<float>(b) * scale);
                // An empty function leaves the input as it is, which gives the identity table.
                entries.push_back(glm::clamp(transform ? transform(input) : input, 0.0f, 1.0f));
            }
        }
    }
    return ColorGradingLut(size, std::move(entries));
}

std::optional<ColorGradingLut> ColorGradingLut::FromStrip(std::span<const uint8_t> rgba, int width, int height) {
    const int size = height;
    // The size range is checked before size * size, so the product cannot overflow. A buffer
    // longer than the strip is accepted and its tail ignored.
    if (size < kMinSize || size > kMaxSize || width != size * size ||
        rgba.size() < static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
        return std::nullopt;
    }
    std::vector<glm::vec3> entries;
    entries.reserve(static_cast<size_t>(size * size * size));
    for (int b = 0; b < size; ++b) {
        for (int g = 0; g < size; ++g) {
            // Rows come from the top but green grows from the bottom, so green 0 reads the last
            // row. With size 16, entry r 1, g 2, b 3 is row 13, column 49, byte offset (13 * 256 +
            // 49) * 4 = 13508.
            const int row = size - 1 - g;
            for (int r = 0; r < size; ++r) {
                const size_t offset = (static_cast<size_t>(row) * static_cast<size_t>(width) +
                                       static_cast<size_t>(b * size + r)) * 4;
                entries.emplace_back(rgba[offset] / 255.0f, rgba[offset + 1] / 255.0f, rgba[offset + 2] / 255.0f);
            }
        }
    }
    return ColorGradingLut(size, std::move(entries));
}

std::optional<ColorGradingLut> ColorGradingLut::LoadStripPng(const std::filesystem::path& path) {
    const std::optional<Image> image = LoadImageRgba(path);
    if (!image) {
        return std::nullopt;
    }
    return FromStrip(image->Pixels, image->Width, image->Height);
}

glm::vec3 ColorGradingLut::Entry(int r, int g, int b) const {
    r = std::clamp(r, 0, mSize - 1);
    g = std::clamp(g, 0, mSize - 1);
    b = std::clamp(b, 0, mSize - 1);
    return mEntries[static_cast<size_t>((b * mSize + g) * mSize + r)];
}

glm::vec3 ColorGradingLut::Sample(const glm::vec3& color) const {
    const glm::vec3 p = glm::clamp(color, 0.0f, 1.0f) * static_cast<float>(mSize - 1);
    // The lower corner stops at mSize - 2 so that its upper neighbour exists. With size 16, an
    // input of 1.0 gives p = 15, cell 14 and fraction 1, which puts the full weight on entry 15.
    const glm::ivec3 i0 = glm::min(glm::ivec3(glm::floor(p)), glm::ivec3(mSize - 2));
    const glm::vec3 f = p - glm::vec3(i0);
    glm::vec3 result(0.0f);
    // Bits 0, 1 and 2 of corner pick the upper neighbour in red, green and blue. The eight weights
    // sum to 1.
    for (int corner = 0; corner < 8; ++corner) {
        const int dr = corner & 1, dg = (corner >> 1) & 1, db = (corner >> 2) & 1;
        const float weight = (dr ? f.x : 1.0f - f.x) * (dg ? f.y : 1.0f - f.y) * (db ? f.z : 1.0f - f.z);
        result += weight * Entry(i0.x + dr, i0.y + dg, i0.z + db);
    }
    return result;
}

glm::vec3 ColorGradingLut::Apply(const glm::vec3& color, float contribution) const {
    return glm::mix(color, Sample(color), std::clamp(contribution, 0.0f, 1.0f));
}

std::vector<uint8_t> ColorGradingLut::ToRgb8() const {
    std::vector<uint8_t> texels;
    texels.reserve(mEntries.size() * 3);
    for (const glm::vec3& entry : mEntries) {
        for (int c = 0; c < 3; ++c) {
            // Rounds to nearest instead of truncating: 0.5 becomes 127.5 and then 128.
            texels.push_back(static_cast<uint8_t>(std::lround(std::clamp(entry[c], 0.0f, 1.0f) * 255.0f)));
        }
    }
    return texels;
}

} // namespace engine
