/*
 * Loads interface pictures by path, keeps them, and turns them into device textures. Get calls
 * Load once per path: a bitmap is decoded and uploaded there, while an SVG is only measured. Get
 * then calls Rasterise whenever an SVG needs a finer texture than it has. Without a device, or
 * with a headless one, sprites still carry their sizes and borders but no texture.
 */
#include "engine/ui/SpriteLibrary.h"

#include "engine/assets/Resources.h"
#include "engine/log/Log.h"
#include "engine/render/ImageFile.h"
#include "engine/render/RenderDevice.h"

#include <nlohmann/json.hpp>

#include <librsvg/rsvg.h>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// librsvg's cairo surface is premultiplied BGRA in native words; the device wants straight RGBA.
void Unpremultiply(const unsigned char* data, int stride, int width, int height, std::vector<std::uint8_t>& out) {
    out.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    for (int y = 0; y < height; ++y) {
        // The stride is in bytes and may include padding, so each row starts from it; the output
        // is packed tightly.
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + static_cast<ptrdiff_t>(y) * stride);
        for (int x = 0; x < width; ++x) {
            const std::uint32_t p = row[x];
            const std::uint32_t a = p >> 24;
            std::uint8_t* o = &out[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4];
            if (a == 0) {
                o[0] = o[1] = o[2] = o[3] = 0;
                continue;
            }
            // Dividing by alpha restores the straight colour: 64 at alpha 128 becomes 64 * 255 /
            // 128 = 127. The cap stops a channel larger than its alpha from wrapping in the byte.
            o[0] = static_cast<std::uint8_t>(std::min<std::uint32_t>(255, ((p >> 16) & 0xFF) * 255 / a));
            o[1] = static_cast<std::uint8_t>(std::min<std::uint32_t>(255, ((p >> 8) & 0xFF) * 255 / a));
            o[2] = static_cast<std::uint8_t>(std::min<std::uint32_t>(255, (p & 0xFF) * 255 / a));
            o[3] = static_cast<std::uint8_t>(a);
        }
    }
}

std::string FileName(std::string_view path) {
    const size_t slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

} // namespace

SpriteLibrary::SpriteLibrary(Resources& resources, RenderDevice* device) : mResources(resources), mDevice(device) {}

SpriteLibrary::~SpriteLibrary() { Clear(); }

// Entries stay in the map, so Sprite pointers already handed out remain valid. A raster scale of
// zero makes the next Get draw an SVG again if there is a device to draw on.
void SpriteLibrary::Clear() {
    for (auto& [path, entry] : mEntries) {
        if (mDevice != nullptr && entry->Value.Texture.IsValid()) (void)mDevice->DestroyTexture(entry->Value.Texture);
        entry->Value.Texture = {};
        entry->Value.RasterScale = 0.0f;
    }
}

const Sprite* SpriteLibrary::Get(std::string_view path, float rasterScale) {
    if (path.empty()) return nullptr;
    auto it = mEntries.find(path);
    if (it == mEntries.end()) {
        auto entry = std::make_unique<Entry>();
        // A failure is stored too, so a bad path is not searched for, or logged, on each later
        // call.
        entry->Missing = !Load(*entry, path);
        it = mEntries.emplace(std::string(path), std::move(entry)).first;
    }
    Entry& entry = *it->second;
    if (entry.Missing) return nullptr;
    if (entry.Value.IsVector && rasterScale > 0.0f && mDevice != nullptr && !mDevice->IsHeadless()) {
        const float largest = std::max(entry.Value.Size.x, entry.Value.Size.y);
        // The cap is the scale at which the longer side reaches kMaxRasterSide: a 512 by 256
        // picture stops at 2048 / 512 = 4 pixels per unit.
        const float cap = largest > 0.0f ? kMaxRasterSide / largest : 1.0f;
        const float wanted = std::min(std::max(rasterScale, 0.05f), cap);
        // A little slack, so a pulsing or tweened size does not re-rasterise every frame.
        if (wanted > entry.Value.RasterScale * 1.02f) Rasterise(entry, std::min(wanted * 1.25f, cap));
    }
    return &entry.Value;
}

bool SpriteLibrary::Load(Entry& entry, std::string_view path) {
    Sprite& sprite = entry.Value;
    sprite.Path = std::string(path);
    sprite.Name = FileName(path);
    const auto file = mResources.Find(path, ResourceKind::Sprite);
    if (!file) {
        LogError("Interface: no sprite \"" + std::string(path) + "\"");
        return false;
    }
    // The record is optional; without a valid four-element border array the border stays zero, and
    // an element that is not a number leaves just its own side at zero.
    const nlohmann::json* record = mResources.Exists(path, ResourceKind::Record) ? mResources.LoadJson(path) : nullptr;
    if (record != nullptr && record->is_object()) {
        const auto border = record->find("border");
        if (border != record->end() && border->is_array() && border->size() == 4) {
            for (int i = 0; i < 4; ++i) {
                if ((*border)[static_cast<size_t>(i)].is_number()) sprite.Border[i] = (*border)[static_cast<size_t>(i)].get<float>();
            }
        }
    }
    if (file->extension() == ".svg") {
        GError* error = nullptr;
        RsvgHandle* handle = rsvg_handle_new_from_file(file->c_str(), &error);
        if (handle == nullptr) {
            LogError("Interface: sprite \"" + std::string(path) + "\" is not a readable SVG: " +
                     (error != nullptr ? error->message : "unknown error"));
            if (error != nullptr) g_error_free(error);
            return false;
        }
        gdouble width = 0.0;
        gdouble height = 0.0;
        // This fails when the size cannot be turned into pixels, as with percentage widths. The
        // viewBox then gives the size, and a document without one is rejected by the check below.
        if (!rsvg_handle_get_intrinsic_size_in_pixels(handle, &width, &height)) {
            RsvgRectangle viewBox{};
            gboolean hasWidth = FALSE, hasHeight = FALSE, hasViewBox = FALSE;
            RsvgLength w{}, h{};
            rsvg_handle_get_intrinsic_dimensions(handle, &hasWidth, &w, &hasHeight, &h, &hasViewBox, &viewBox);
            width = viewBox.width;
            height = viewBox.height;
        }
        g_object_unref(handle);
        if (width <= 0.0 || height <= 0.0) {
            LogError("Interface: sprite \"" + std::string(path) + "\" has no size");
            return false;
        }
        sprite.Size = {static_cast<float>(width), static_cast<float>(height)};
        sprite.IsVector = true;
        // Only the path is kept, so Rasterise reads the file again each time. RasterScale is still
        // zero here, which makes Get draw the first texture.
        entry.SvgFile = file->string();
        return true;
    }
    auto image = LoadImageRgba(*file);
    if (!image) return false;
    sprite.Size = {static_cast<float>(image->Width), static_cast<float>(image->Height)};
    // A bitmap has one pixel per canvas unit, and Get does not rescale it.
    sprite.RasterScale = 1.0f;
    if (mDevice != nullptr && !mDevice->IsHeadless()) sprite.Texture = mDevice->CreateTexture(image->Width, image->Height, image->Pixels);
    return true;
}

void SpriteLibrary::Rasterise(Entry& entry, float scale) {
    Sprite& sprite = entry.Value;
    // Rounding up keeps a fractional edge inside the surface: 33.5 units at scale 1.25 is 41.875,
    // so 42 pixels. The minimum of 1 avoids an empty surface.
    const int width = std::max(1, static_cast<int>(std::ceil(sprite.Size.x * scale)));
    const int height = std::max(1, static_cast<int>(std::ceil(sprite.Size.y * scale)));
    GError* error = nullptr;
    RsvgHandle* handle = rsvg_handle_new_from_file(entry.SvgFile.c_str(), &error);
    if (handle == nullptr) {
        if (error != nullptr) g_error_free(error);
        return;
    }
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(surface);
    const RsvgRectangle viewport{0.0, 0.0, static_cast<double>(width), static_cast<double>(height)};
    const bool ok = rsvg_handle_render_document(handle, cr, &viewport, &error) != FALSE;
    // Cairo requires a flush before its pixels are read directly.
    cairo_surface_flush(surface);
    if (ok) {
        Unpremultiply(cairo_image_surface_get_data(surface), cairo_image_surface_get_stride(surface), width, height, mScratch);
        // The old texture dies here, so callers should take the id from the sprite again after
        // each Get instead of keeping it.
        if (sprite.Texture.IsValid()) (void)mDevice->DestroyTexture(sprite.Texture);
        sprite.Texture = mDevice->CreateTexture(width, height, mScratch);
        sprite.RasterScale = scale;
    } else {
        LogError("Interface: sprite \"" + sprite.Path + "\" could not be drawn");
        // This exceeds any ordinary scale Get asks for, so its test fails until Clear resets it; a
        // texture from an earlier success stays in use.
        sprite.RasterScale = 1e9f; // do not try again every frame
    }
    if (error != nullptr) g_error_free(error);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    g_object_unref(handle);
}

} // namespace engine
