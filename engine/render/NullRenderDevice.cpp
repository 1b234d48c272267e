/*
 * Stands in for drawing by remembering the last colour or sky clear of each target and painting it
 * on readback. DrawCamera records the clear, ReadTargetPixels turns it into pixels, and destroying
 * a target forgets it.
 */
#include "engine/render/NullRenderDevice.h"

#include <algorithm>
#include <cmath>

#include <glm/common.hpp>

#include "engine/render/RenderCamera.h"

namespace engine {

NullRenderDevice::NullRenderDevice(glm::ivec2 screenSize) : mScreenSize(screenSize) {
    mClears.reserve(8);
}

void NullRenderDevice::DrawCamera(const RenderCamera& camera, const CameraDrawData&) {
    // Other clear modes keep the target's earlier state.
    if (camera.Clear != CameraClear::Color && camera.Clear != CameraClear::Sky) {
        return;
    }
    ClearState& state = mClears[camera.Target.Value];
    state.Clear = camera.Clear;
    // A plain colour fills both ends, so readback can treat it as a gradient too.
    state.Top = camera.Clear == CameraClear::Sky ? camera.SkyTopColor : camera.BackgroundColor;
    state.Bottom = camera.Clear == CameraClear::Sky ? camera.SkyBottomColor : camera.BackgroundColor;
}

void NullRenderDevice::OnRenderTargetDestroyed(RenderTargetId id) {
    mClears.erase(id.Value);
}

bool NullRenderDevice::ReadTargetPixels(RenderTargetId target, std::vector<uint8_t>& rgba, int width, int height) {
    const auto found = mClears.find(target.Value);
    // A target with no recorded clear reads as a default ClearState.
    const ClearState state = found != mClears.end() ? found->second : ClearState{};
    for (int y = 0; y < height; ++y) {
        // Row 0 is the top; the gradient runs bottom to top like the sky shader.
        const float t = height > 1 ? 1.0f - static_cast<float>(y) / static_cast<float>(height - 1) : 1.0f;
        // Clamping keeps the rounded values within a byte. With three rows, t is 1, 0.5 and 0.
        const glm::vec4 color = glm::clamp(glm::mix(state.Bottom, state.Top, t), 0.0f, 1.0f);
        uint8_t texel[4];
        for (int c = 0; c < 4; ++c) {
            texel[c] = static_cast<uint8_t>(std::lround(color[c] * 255.0f));
        }
        for (int x = 0; x < width; ++x) {
            // The caller must already have sized rgba to width * height * 4 bytes; it is not
            // resized here.
            std::copy(texel, texel + 4, rgba.begin() + (static_cast<size_t>(y) * static_cast<size_t>(width) + x) * 4);
        }
    }
    return true;
}

} // namespace engine
