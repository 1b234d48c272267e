#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <vector>

namespace engine {

// An RGBA8 image, rows from the top.
struct Image {
    int Width = 0;
    int Height = 0;
    std::vector<uint8_t> Pixels;
};

// Writes RGBA8 pixels (rows from the top) as PNG. False, with a log line, when the size does not
// match or the file cannot be written.
[[nodiscard]] bool SavePng(const std::filesystem::path& path, std::span<const uint8_t> rgba, int width, int height);
// Any format stb_image reads, converted to RGBA8. nullopt, with a log line, on failure.
[[nodiscard]] std::optional<Image> LoadImageRgba(const std::filesystem::path& path);

} // namespace engine
