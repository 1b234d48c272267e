#pragma once

#include <unordered_map>
#include <vector>

#include <glm/vec4.hpp>

#include "engine/render/RenderCamera.h"
#include "engine/render/RenderDevice.h"

namespace engine {

// The headless device: same tables, culling, batching, hooks and statistics as the GL device, but
// no drawing. ReadPixels answers with what the clears would have left (background colour or sky
// gradient), so code that photographs a target runs unchanged.
class NullRenderDevice final : public RenderDevice {
public:
    explicit NullRenderDevice(glm::ivec2 screenSize = {540, 960});

    void SetScreenSize(glm::ivec2 size) { mScreenSize = size; }
    glm::ivec2 ScreenSize() const override { return mScreenSize; }
    bool IsHeadless() const override { return true; }

private:
    struct ClearState {
        CameraClear Clear = CameraClear::Color;
        glm::vec4 Top{0.0f, 0.0f, 0.0f, 1.0f};
        glm::vec4 Bottom{0.0f, 0.0f, 0.0f, 1.0f};
    };

    void DrawCamera(const RenderCamera& camera, const CameraDrawData& data) override;
    void OnRenderTargetDestroyed(RenderTargetId id) override;
    bool ReadTargetPixels(RenderTargetId target, std::vector<uint8_t>& rgba, int width, int height) override;

    glm::ivec2 mScreenSize;
    // Last full clear per target (0 = screen).
    std::unordered_map<uint32_t, ClearState> mClears;
};

} // namespace engine
