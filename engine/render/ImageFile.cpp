/*
 * Saves and loads RGBA8 images through the stb libraries, logging each failure and reporting it in
 * the return value.
 */
#include "engine/render/ImageFile.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <string>

#include "engine/render/RenderLog.h"

namespace engine {

bool SavePng(const std::filesystem::path& path, std::span<const uint8_t> rgba, int width, int height) {
    // Widening before the multiplication avoids int overflow on large images. A longer buffer
    // passes, and its tail is ignored.
    if (width <= 0 || height <= 0 || rgba.size() < static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
        RenderLogError("SavePng: pixel buffer does not match " + std::to_string(width) + "x" + std::to_string(height));
        return false;
    }
    if (stbi_write_png(path.string().c_str(), width, height, 4, rgba.data(), width * 4) == 0) {
        RenderLogError("SavePng: cannot write " + path.string());
        return false;
    }
    return true;
}

std::optional<Image> LoadImageRgba(const std::filesystem::path& path) {
    int width = 0, height = 0, channels = 0;
    // The last argument forces four channels; channels receives the file's own count.
    stbi_uc* data = stbi_load(path.string().c_str(), &width, &height, &channels, 4);
    if (data == nullptr) {
        RenderLogError("LoadImageRgba: cannot read " + path.string());
        return std::nullopt;
    }
    Image image;
    image.Width = width;
    image.Height = height;
    // The pixels must be copied before stb's buffer is freed below.
    image.Pixels.assign(data, data + static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    stbi_image_free(data);
    return image;
}

} // namespace engine
