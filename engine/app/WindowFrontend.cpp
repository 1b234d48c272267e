/*
 * Connects an SDL window and its OpenGL device to the engine's main loop. Create makes the window,
 * then the device on it, and hands the device to the caller while keeping a plain pointer for
 * screenshots. PumpEvents turns window changes into pause, focus and screen size calls and passes
 * each event on to Input; Present then shows the drawn frame.
 */
#include "engine/app/WindowFrontend.h"

#include "engine/app/Engine.h"
#include "engine/log/Log.h"
#include "engine/render/GlRenderDevice.h"
#include "engine/render/ImageFile.h"
#include "engine/render/Window.h"

#include <SDL.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <thread>
#include <vector>

namespace engine {

// On failure the result is null and device is left untouched. On success the caller owns the
// device and must keep it alive for as long as SaveScreenshot may be called.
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
        // A quit request does not stop the loop: the rest of the queue is still handled before
        // false is returned.
        if (event.type == SDL_QUIT) open = false;
        switch (mWindow->HandleEvent(event)) {
        case WindowChange::CloseRequested: open = false; break;
        case WindowChange::Minimized:
            // mPaused lets only real changes through, so a repeated Minimized, or a Restored with
            // no minimize before it, raises nothing.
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
            // The size is set before the density, because WindowDpi is given the width read back
            // from Input.
            engine.GetInput().SetScreenSize(size.x, size.y);
            engine.GetInput().SetDpi(Engine::WindowDpi(engine.Options().Dpi, engine.GetInput().ScreenWidth()));
            break;
        }
        default: break;
        }
        // Asked for after HandleEvent and anew for each event, so a resize earlier in the queue
        // already counts for the events behind it.
        const glm::ivec2 size = mWindow->Size();
        engine.GetInput().HandleSdlEvent(event, size.x, size.y);
    }
    return open;
}

void WindowFrontend::Present(Engine&) { mWindow->Swap(); }

void WindowFrontend::ShowFatalMessage(const std::string& text) {
    const std::string message = "Splotchly! cannot start because some of its files are missing or damaged.\n\n" +
                                text + "\n\nReinstalling the game should mend this.";
    int timeoutSeconds = 0;
    // Unset, zero, negative or non-numeric values end in the blocking box, as atoi gives 0 for
    // text that is no number; "5" waits five seconds at most.
    if (const char* env = std::getenv("SPLOTCHLY_MESSAGE_SECONDS"); env != nullptr) timeoutSeconds = std::atoi(env);
    LogInfo("Showing the message: " + text);
    if (timeoutSeconds <= 0) {
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Splotchly!", message.c_str(), mWindow->NativeHandle());
        return;
    }
    // The box blocks until dismissed, so it runs beside this thread, which stops waiting after the
    // timeout; the process then exits and takes the box with it.
    auto done = std::make_shared<std::atomic<bool>>(false);
    // The detached thread may outlast this call, so it holds its own copies of message and done
    // instead of references to locals.
    std::thread([message, done] {
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Splotchly!", message.c_str(), nullptr);
        done->store(true);
    }).detach();
    // steady_clock keeps the wait unaffected by changes of the system time; a dismissal is noticed
    // at the next 20 ms poll.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
    while (!done->load() && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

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
