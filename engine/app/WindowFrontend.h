#pragma once

#include "engine/app/Frontend.h"

#include <memory>

namespace engine {

class RenderDevice;
class Window;

// The desktop front end: an SDL window with an OpenGL context. It pumps the window's events into the
// engine (close, minimise and focus as pause and focus, fingers and keys to Input) and swaps the
// frame the render system drew.
class WindowFrontend final : public Frontend {
public:
    // nullptr (logged) when no window or GL 3.3 context can be had; device receives the GL device.
    static std::unique_ptr<WindowFrontend> Create(int width, int height, std::unique_ptr<RenderDevice>& device);
    ~WindowFrontend() override;

    bool PumpEvents(Engine& engine) override;
    void Present(Engine& engine) override;
    bool SaveScreenshot(const std::filesystem::path& file) override;
    bool IsHeadless() const override { return false; }
    // A message box over the window. SPLOTCHLY_MESSAGE_SECONDS (whole seconds) closes it by itself
    // for unattended runs; otherwise it waits for the player.
    void ShowFatalMessage(const std::string& text) override;

private:
    WindowFrontend() = default;

    std::unique_ptr<Window> mWindow;
    RenderDevice* mDevice = nullptr; // owned by the render system, which the engine destroys first
    bool mPaused = false;
};

} // namespace engine
