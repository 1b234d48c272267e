#pragma once

#include "engine/input/Touch.h"

#include <glm/vec2.hpp>

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

union SDL_Event;

namespace engine {

// The player's fingers, keys and screen as the game reads them during one frame. The engine context
// owns one and calls BeginFrame once per frame, before the world's frame, so every reader of that
// frame (fixed steps included) sees the same state. Between two frames the sources queue their
// events: the window's SDL events through HandleSdlEvent, scripted runs and tests through the Inject
// calls. Positions are pixels with the origin at the bottom left of the screen, y up.
//
// A finger reports at most one of Began and Ended/Canceled per frame: events of a finger that went
// down in this frame wait for the next one, so a tap shorter than a frame still shows Began, then
// Ended. Moves within a frame add up into one Moved report.
class Input {
public:
    static constexpr int kMaxTouches = 10;
    // The left mouse button acts as this finger on a machine without a touch screen.
    static constexpr int kMouseFinger = 0;
    // Portrait phone screen, the same as the interface's reference resolution.
    static constexpr int kDefaultScreenWidth = 1080;
    static constexpr int kDefaultScreenHeight = 1920;
    // The back key's name: Escape on a keyboard, the back button on a phone.
    static constexpr std::string_view kBackKey = "escape";
    // Events queued between two frames; more are dropped with a warning (moves of one finger are
    // merged in the queue, so only a flood of presses gets here).
    static constexpr size_t kMaxQueuedEvents = 256;

    Input();

    // Retires last frame's reports (Began and Moved become Stationary, Ended and Canceled fingers
    // go) and applies the queued events. realSeconds: the real duration of the frame that starts.
    void BeginFrame(double realSeconds);

    // Fingers on the screen this frame, including those that ended in it.
    int TouchCount() const { return mTouchCount; }
    // index in [0, TouchCount()): fingers in the order they went down, so 0 is the oldest finger.
    // An index out of range gives an empty Canceled touch with finger id -1.
    const Touch& GetTouch(int index) const;
    // nullptr when that finger is not on the screen this frame.
    const Touch* FindTouch(int fingerId) const;

    // A finger (or the mouse acting as one) is held down this frame.
    bool IsPointerPressed() const;
    // The first finger's position while there is one, else where the pointer was last seen (the
    // mouse hovering, or where the last finger left).
    glm::vec2 PointerPosition() const;

    // Key names are lower case SDL key names ("escape", "space", "a", "return"); the test ignores case.
    // Down: pressed in this frame. Held: down this frame, whether pressed now or earlier.
    bool GetKeyDown(std::string_view name) const;
    bool GetKey(std::string_view name) const;
    bool IsBackKeyDown() const { return GetKeyDown(kBackKey); }

    // Dots per inch of the screen; 0 when unknown.
    float Dpi() const { return mDpi; }
    // A value given here (the --dpi option, tests) wins over ReadDisplayDpi. Negative or non-finite
    // values count as 0.
    void SetDpi(float dpi);
    // In a window: the display's diagonal dpi from SDL, or 0 when SDL cannot tell; does nothing once
    // SetDpi was called. Returns whether a known dpi is in use afterwards.
    bool ReadDisplayDpi(int displayIndex);
    int ScreenWidth() const { return mScreenWidth; }
    int ScreenHeight() const { return mScreenHeight; }
    // Sizes below 1 pixel are refused.
    void SetScreenSize(int width, int height);

    // The window frontend hands every polled event here; the window size is in the units of SDL's
    // mouse coordinates. Touch screen fingers get small ids (the lowest free one); the left mouse
    // button is finger kMouseFinger until a touch screen reports a finger, after which only the
    // touch screen counts. SDL's mouse events made from touches and touch events made from the
    // mouse are ignored, so nothing counts twice. Losing the focus cancels every finger.
    void HandleSdlEvent(const SDL_Event& event, int windowWidth, int windowHeight);
    // Turns the mouse-as-finger path off or on (on by default).
    void SetMouseAsFinger(bool enabled) { mMouseAsFinger = enabled; }

    // Scripted input, applied at the next BeginFrame in call order. A down for a finger already on
    // the screen is taken as a move; a move or up for a finger not on the screen is ignored.
    void InjectFingerDown(int fingerId, float x, float y);
    void InjectFingerMove(int fingerId, float x, float y);
    void InjectFingerUp(int fingerId, float x, float y);
    void InjectFingerCancel(int fingerId);
    // Every finger on the screen (or about to go down) is canceled.
    void CancelAllTouches();
    void InjectKeyDown(std::string_view name);
    void InjectKeyUp(std::string_view name);
    // Down in the next frame and released right after it, as a script's key press is.
    void InjectKeyPress(std::string_view name);

private:
    enum class EventKind : uint8_t { Down, Move, Up, Cancel, CancelAll };
    struct FingerEvent {
        EventKind Kind = EventKind::Move;
        int FingerId = 0;
        glm::vec2 Position{0.0f, 0.0f};
    };
    enum class KeyAction : uint8_t { Down, Up, Press };
    struct KeyEvent {
        KeyAction Action = KeyAction::Down;
        std::string Name;
    };
    struct HeldKey {
        std::string Name;
        bool ReleaseAfterFrame = false;
    };
    struct Slot {
        Touch State;
        // Real seconds since the finger went down or last moved.
        double SinceChange = 0.0;
    };
    struct SdlFinger {
        int64_t TouchId = 0;
        int64_t SdlFingerId = 0;
        int FingerId = -1;
    };

    void Queue(const FingerEvent& event);
    void QueueKey(KeyAction action, std::string_view name);
    void ApplyFingerEvents();
    // False when the event must wait for the next frame.
    bool ApplyFingerEvent(const FingerEvent& event);
    void Defer(const FingerEvent& event);
    bool IsDeferred(int fingerId) const;
    void ApplyKeyEvents();
    void ReleaseKey(std::string_view name);
    Slot* FindSlot(int fingerId);
    int MapSdlFinger(int64_t touchId, int64_t sdlFingerId, bool allocate);
    void UnmapSdlFinger(int fingerId);
    bool UsesMouseAsFinger() const { return mMouseAsFinger && !mTouchScreenSeen; }

    std::array<Slot, kMaxTouches> mSlots{};
    int mTouchCount = 0;
    std::vector<FingerEvent> mQueued;
    std::vector<FingerEvent> mApplying;
    std::vector<FingerEvent> mDeferred;
    std::vector<KeyEvent> mQueuedKeys;
    std::vector<KeyEvent> mApplyingKeys;
    std::vector<std::string> mKeysDown;
    std::vector<HeldKey> mKeysHeld;
    bool mOverflowLogged = false;

    glm::vec2 mLastPointer{0.0f, 0.0f};
    bool mHoverQueued = false;
    glm::vec2 mQueuedHover{0.0f, 0.0f};

    std::array<SdlFinger, kMaxTouches> mSdlFingers{};
    bool mMouseAsFinger = true;
    bool mTouchScreenSeen = false;
    bool mMouseFingerDown = false;

    float mDpi = 0.0f;
    bool mDpiGiven = false;
    int mScreenWidth = kDefaultScreenWidth;
    int mScreenHeight = kDefaultScreenHeight;
};

} // namespace engine
