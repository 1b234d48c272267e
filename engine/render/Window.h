#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <glm/vec2.hpp>

struct SDL_Window;
union SDL_Event;

namespace engine {

struct WindowSettings {
    int Width = 540;
    int Height = 960;
    std::string Title = "Splotchly!";
    bool IsResizable = true;
    // Hidden windows still have a working context: screenshot tools and tests.
    bool IsHidden = false;
};

// Window-level changes reported by Window::HandleEvent.
enum class WindowChange { None, Resized, Minimized, Restored, FocusGained, FocusLost, CloseRequested };

// The game's SDL window with its OpenGL 3.3 core context (functions through libepoxy). Vsync is
// off: the app paces frames. The app owns the event pump and forwards each event to HandleEvent.
class Window {
public:
    // nullptr, with a log line, when SDL video or the GL 3.3 core context is unavailable.
    static std::unique_ptr<Window> Create(const WindowSettings& settings = {});
    // "540x960" from --window; nullopt for anything else (zero, negative, junk).
    static std::optional<glm::ivec2> ParseSize(std::string_view text);

    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    void Swap();
    void SetSize(glm::ivec2 size);
    // Logical window size and the drawable size in pixels (they differ on high-DPI screens).
    glm::ivec2 Size() const { return mSize; }
    glm::ivec2 DrawableSize() const;
    bool IsMinimized() const { return mIsMinimized; }
    bool HasFocus() const { return mHasFocus; }
    // Updates size, minimised and focus state from an event of this window; other events: None.
    WindowChange HandleEvent(const SDL_Event& event);
    SDL_Window* NativeHandle() const { return mWindow; }

private:
    Window() = default;

    SDL_Window* mWindow = nullptr;
    void* mContext = nullptr;
    uint32_t mWindowId = 0;
    glm::ivec2 mSize{0};
    bool mIsMinimized = false;
    bool mHasFocus = true;
};

} // namespace engine
