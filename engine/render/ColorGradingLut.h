#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include <glm/vec3.hpp>

namespace engine {

// A 3D colour look-up table (size^3 RGB entries) for the grading pass. The CPU evaluation here is
// the same trilinear lookup the GPU does, so looks can be unit-tested.
class ColorGradingLut {
public:
    static constexpr int kMinSize = 2;
    static constexpr int kMaxSize = 64;

    // Maps every colour to itself.
    static ColorGradingLut Identity(int size = 16);
    // Generated table: each entry is transform(entry's input colour), clamped to 0..1.
    static ColorGradingLut FromFunction(int size, const std::function<glm::vec3(const glm::vec3&)>& transform);
    // A horizontal strip of size slices, each size x size: width = size * size, height = size,
    // RGBA8 rows from the top. Slice index is blue, x inside a slice is red, and green grows from the
    // bottom row up (the usual strip layout). nullopt when the dimensions do not form a strip.
    static std::optional<ColorGradingLut> FromStrip(std::span<const uint8_t> rgba, int width, int height);
    static std::optional<ColorGradingLut> LoadStripPng(const std::filesystem::path& path);

    int Size() const { return mSize; }
    // Red fastest, then green, then blue.
    const std::vector<glm::vec3>& Entries() const { return mEntries; }
    glm::vec3 Entry(int r, int g, int b) const;

    // Trilinear lookup; the input is clamped to 0..1.
    glm::vec3 Sample(const glm::vec3& color) const;
    // mix(color, Sample(color), contribution), contribution clamped to 0..1.
    glm::vec3 Apply(const glm::vec3& color, float contribution) const;
    // RGB8 texels in Entries order, for a 3D texture upload.
    std::vector<uint8_t> ToRgb8() const;

private:
    ColorGradingLut(int size, std::vector<glm::vec3> entries);

    int mSize = 0;
    std::vector<glm::vec3> mEntries;
};

// Grading pass switches; the table itself goes to RenderDevice::SetColorGradingLut.
struct ColorGradingSettings {
    bool IsEnabled = false;
    float Contribution = 1.0f;
};

} // namespace engine
