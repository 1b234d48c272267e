#include "engine/app/WindowFrontend.h"

#include "engine/app/Engine.h"
#include "engine/log/Log.h"
#include "engine/render/GlRenderDevice.h"
#include "engine/render/ImageFile.h"
#include "engine/render/Window.h"

#include <SDL.h>

#include <vector>

namespace engine {

std::unique_ptr<WindowFrontend> WindowFrontend::Create(int width, int height, std::unique_ptr<RenderDevice>& device) {
    WindowSettings settings;
    settings.Width = width;
    settings.Height = height;
    std::unique_ptr<Window> window = Window::Create(settings);
    if (!window) return nullptr;
    std::unique_ptr<GlRenderDevice> gl = GlRenderDevice::Create(*window);
    if (!gl) return nullptr;
    std::unique_ptr<WindowFrontend> frontend(new WindowFrontend());
    frontend->mDevice = gl.get();
    frontend->mWindow = std::move(window);
    device = std::move(gl);
    return frontend;
}

WindowFrontend::~WindowFrontend() = default;

bool WindowFrontend::PumpEvents(Engine& engine) {
    bool open = true;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (event.type == SDL_QUIT) open = false;
        switch (mWindow->HandleEvent(event)) {
        case WindowChange::CloseRequested: open = false; break;
        case WindowChange::Minimized:
            if (!mPaused) {
                mPaused = true;
                engine.RaisePause(true);
            }
            break;
        case WindowChange::Restored:
            if (mPaused) {
                mPaused = false;
                engine.RaisePause(false);
            }
            break;
        case WindowChange::FocusGained: engine.RaiseFocus(true); break;
        case WindowChange::FocusLost: engine.RaiseFocus(false); break;
        case WindowChange::Resized: {
            const glm::ivec2 size = mWindow->Size();
            engine.GetInput().SetScreenSize(size.x, size.y);
            engine.GetInput().SetDpi(Engine::WindowDpi(engine.Options().Dpi, engine.GetInput().ScreenWidth()));
            break;
        }
        default: break;
        }
        const glm::ivec2 size = mWindow->Size();
        engine.GetInput().HandleSdlEvent(event, size.x, size.y);
    }
    return open;
}

void WindowFrontend::Present(Engine&) { mWindow->Swap(); }

bool WindowFrontend::SaveScreenshot(const std::filesystem::path& file) {
    std::vector<uint8_t> pixels;
    int width = 0;
    int height = 0;
    if (!mDevice->ReadPixels({}, pixels, width, height)) return false;
    if (!SavePng(file, pixels, width, height)) {
        LogError("Screenshot could not be written: " + file.string());
        return false;
    }
    LogInfo("Screenshot written: " + file.string());
    return true;
}

} // namespace engine
