/*
 * Opens an SDL window with a current OpenGL context and turns SDL events into window-level
 * changes. Create hands out an object only when both window and context exist, so the other
 * methods use the handle without checking it. The logical size, minimised flag and focus flag are
 * cached: HandleEvent updates all three and SetSize refreshes the size, while DrawableSize asks
 * SDL on each call.
 */
#include "engine/render/Window.h"

#include <charconv>
#include <cstdint>

#include <SDL.h>
#include <epoxy/gl.h>

#include "engine/render/RenderLog.h"

namespace engine {

std::unique_ptr<Window> Window::Create(const WindowSettings& settings) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        RenderLogError(std::string("Window: SDL video init failed: ") + SDL_GetError());
        return nullptr;
    }
    // SDL reads these attributes while creating the window and the context, so they have to be set
    // before either exists.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= settings.IsResizable ? SDL_WINDOW_RESIZABLE : 0;
    flags |= settings.IsHidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    // Each dimension falls back on its own: a width of 0 with a height of 800 opens 540x800.
    const int width = settings.Width > 0 ? settings.Width : 540;
    const int height = settings.Height > 0 ? settings.Height : 960;

    std::unique_ptr<Window> window(new Window());
    window->mWindow = SDL_CreateWindow(settings.Title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                       width, height, flags);
    if (window->mWindow == nullptr) {
        RenderLogError(std::string("Window: cannot create the window: ") + SDL_GetError());
        // The destructor shuts SDL video down only when mWindow is set, so this path has to
        // balance the init itself.
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    window->mContext = SDL_GL_CreateContext(window->mWindow);
    if (window->mContext == nullptr) {
        RenderLogError(std::string("Window: no OpenGL 3.3 core context: ") + SDL_GetError());
        return nullptr; // the destructor closes the window and SDL video
    }
    // The swap interval and epoxy's version query both act on the current context, so this comes
    // before them.
    SDL_GL_MakeCurrent(window->mWindow, window->mContext);
    SDL_GL_SetSwapInterval(0);
    // epoxy gives the version as major * 10 + minor, so 3.3 is 33.
    if (epoxy_gl_version() < 33) {
        RenderLogError("Window: OpenGL 3.3 is required");
        return nullptr;
    }
    window->mWindowId = SDL_GetWindowID(window->mWindow);
    // Read back rather than copied from the settings, since the window system may grant another
    // size.
    SDL_GetWindowSize(window->mWindow, &window->mSize.x, &window->mSize.y);
    return window;
}

std::optional<glm::ivec2> Window::ParseSize(std::string_view text) {
    const size_t x = text.find_first_of("xX");
    if (x == std::string_view::npos) {
        return std::nullopt;
    }
    glm::ivec2 size{0};
    const std::string_view w = text.substr(0, x), h = text.substr(x + 1);
    // from_chars stops at the first character it cannot use, so the end pointer must reach the end
    // of each half. "540x960x2" splits into "540" and "960x2"; the second parses 960 but stops at
    // the x and is rejected. An empty half or a number too big for int fails through ec.
    const auto rw = std::from_chars(w.data(), w.data() + w.size(), size.x);
    const auto rh = std::from_chars(h.data(), h.data() + h.size(), size.y);
    if (rw.ec != std::errc{} || rw.ptr != w.data() + w.size() || rh.ec != std::errc{} ||
        rh.ptr != h.data() + h.size() || size.x <= 0 || size.y <= 0 || size.x > 16384 || size.y > 16384) {
        return std::nullopt;
    }
    return size;
}

Window::~Window() {
    // The context goes before the window it was made for. Each is tested because Create can fail
    // with only the window made.
    if (mContext != nullptr) {
        SDL_GL_DeleteContext(static_cast<SDL_GLContext>(mContext));
    }
    if (mWindow != nullptr) {
        SDL_DestroyWindow(mWindow);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
}

void Window::Swap() {
    SDL_GL_SwapWindow(mWindow);
}

void Window::SetSize(glm::ivec2 size) {
    if (size.x <= 0 || size.y <= 0) {
        return;
    }
    SDL_SetWindowSize(mWindow, size.x, size.y);
    SDL_GetWindowSize(mWindow, &mSize.x, &mSize.y);
}

glm::ivec2 Window::DrawableSize() const {
    glm::ivec2 size{0};
    SDL_GL_GetDrawableSize(mWindow, &size.x, &size.y);
    return size;
}

WindowChange Window::HandleEvent(const SDL_Event& event) {
    if (event.type == SDL_QUIT) {
        return WindowChange::CloseRequested;
    }
    // Quit is handled above because it belongs to no window; from here on, events of other windows
    // are dropped by ID.
    if (event.type != SDL_WINDOWEVENT || event.window.windowID != mWindowId) {
        return WindowChange::None;
    }
    switch (event.window.event) {
    // SDL can send both events for one resize, so callers may get Resized twice with the same
    // size.
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_RESIZED:
        mSize = {event.window.data1, event.window.data2};
        return WindowChange::Resized;
    case SDL_WINDOWEVENT_MINIMIZED:
        mIsMinimized = true;
        return WindowChange::Minimized;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED:
        // Maximising a window that was not minimised is no restore; its new size arrives through
        // the size events.
        if (!mIsMinimized) {
            return WindowChange::None;
        }
        mIsMinimized = false;
        return WindowChange::Restored;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        mHasFocus = true;
        return WindowChange::FocusGained;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        mHasFocus = false;
        return WindowChange::FocusLost;
    case SDL_WINDOWEVENT_CLOSE:
        return WindowChange::CloseRequested;
    default:
        return WindowChange::None;
    }
}

} // namespace engine
