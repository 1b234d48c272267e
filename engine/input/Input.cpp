/*
 * Turns SDL events and injected finger and key events into state that holds still for a whole
 * frame. The handlers only queue; BeginFrame applies the queues, so finger, pointer and key
 * queries change there and nowhere else. A finger event that would hide an earlier phase of the
 * same finger waits in a deferred list and is tried first in the next frame. The mouse goes
 * through the same finger path under an id of its own, while SDL's finger ids are mapped to small
 * ones.
 */
#include "engine/input/Input.h"

#include "engine/log/Log.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr size_t kMaxKeysPerFrame = 32;

// Only A to Z change, whatever the locale; the bytes of multi-byte characters pass through
// untouched.
char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameKey(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
    }
    return true;
}

bool IsOver(TouchPhase phase) { return phase == TouchPhase::Ended || phase == TouchPhase::Canceled; }

std::string KeyName(SDL_Keycode key) {
    // The phone's back button and the keyboard's Escape are the same key to the game.
    if (key == SDLK_AC_BACK) return std::string(Input::kBackKey);
    // Copied at once, because SDL may reuse its name buffer on the next call.
    std::string name = SDL_GetKeyName(key);
    for (char& c : name) c = LowerAscii(c);
    return name;
}

// GetTouch returns a reference, so the answer for a bad index has to outlive the call.
const Touch kNoTouch{-1, TouchPhase::Canceled, {0.0f, 0.0f}, {0.0f, 0.0f}, 0.0f};

} // namespace

// Everything is reserved up front so that the event lists need not grow during play. The capacity
// of mDeferred is also the limit that Defer enforces.
Input::Input() {
    mQueued.reserve(kMaxQueuedEvents);
    // Deferred events come from the queue, plus at most one cancel per finger from CancelAllTouches.
    mDeferred.reserve(kMaxQueuedEvents + 2 * kMaxTouches);
    // Holds one frame's deferred and queued events together.
    mApplying.reserve(mDeferred.capacity() + kMaxQueuedEvents);
    mQueuedKeys.reserve(kMaxQueuedEvents);
    mApplyingKeys.reserve(kMaxQueuedEvents);
    mKeysDown.reserve(kMaxKeysPerFrame);
    mKeysHeld.reserve(kMaxKeysPerFrame);
}

// Call once per frame, before reading any input. Old touches are aged and finished ones removed
// first, because the new events are judged against the phases this leaves behind.
void Input::BeginFrame(double realSeconds) {
    // A negative, infinite or NaN time counts as no time, so it cannot spoil the accumulated touch
    // times.
    const double seconds = std::isfinite(realSeconds) && realSeconds > 0.0 ? realSeconds : 0.0;

    // Survivors are packed towards the front in their old order, so slot 0 stays the finger that
    // has been down longest. An ended or cancelled touch is dropped here, after being visible for
    // one frame.
    int kept = 0;
    for (int i = 0; i < mTouchCount; ++i) {
        Slot& slot = mSlots[i];
        if (IsOver(slot.State.Phase)) continue;
        slot.State.Phase = TouchPhase::Stationary;
        slot.State.DeltaPosition = {0.0f, 0.0f};
        slot.SinceChange += seconds;
        slot.State.DeltaTime = static_cast<float>(slot.SinceChange);
        if (kept != i) mSlots[kept] = slot;
        ++kept;
    }
    mTouchCount = kept;

    if (mHoverQueued) {
        mLastPointer = mQueuedHover;
        mHoverQueued = false;
    }
    ApplyFingerEvents();
    ApplyKeyEvents();
    // Stored while a finger exists, so the pointer stays where the last one lifted. A touch takes
    // precedence over the mouse position set above.
    if (mTouchCount > 0) mLastPointer = mSlots[0].State.Position;
    mOverflowLogged = false;
}

const Touch& Input::GetTouch(int index) const {
    if (index < 0 || index >= mTouchCount) return kNoTouch;
    return mSlots[index].State;
}

// The pointer refers to a slot that the next BeginFrame may refill with another finger, so it must
// not be kept across frames.
const Touch* Input::FindTouch(int fingerId) const {
    for (int i = 0; i < mTouchCount; ++i) {
        if (mSlots[i].State.FingerId == fingerId) return &mSlots[i].State;
    }
    return nullptr;
}

// A finger that lifted this frame is still listed but no longer counts as pressed.
bool Input::IsPointerPressed() const {
    for (int i = 0; i < mTouchCount; ++i) {
        if (!IsOver(mSlots[i].State.Phase)) return true;
    }
    return false;
}

glm::vec2 Input::PointerPosition() const { return mTouchCount > 0 ? mSlots[0].State.Position : mLastPointer; }

bool Input::GetKeyDown(std::string_view name) const {
    return std::any_of(mKeysDown.begin(), mKeysDown.end(), [&](const std::string& key) { return SameKey(key, name); });
}

bool Input::GetKey(std::string_view name) const {
    return std::any_of(mKeysHeld.begin(), mKeysHeld.end(), [&](const HeldKey& key) { return SameKey(key.Name, name); });
}

// An unusable value is stored as 0, meaning unknown, yet still counts as given, so ReadDisplayDpi
// will not replace it.
void Input::SetDpi(float dpi) {
    mDpi = std::isfinite(dpi) && dpi > 0.0f ? dpi : 0.0f;
    mDpiGiven = true;
}

bool Input::ReadDisplayDpi(int displayIndex) {
    if (!mDpiGiven) {
        float diagonal = 0.0f;
        const bool known = SDL_GetDisplayDPI(displayIndex, &diagonal, nullptr, nullptr) == 0 &&
                           std::isfinite(diagonal) && diagonal > 0.0f;
        mDpi = known ? diagonal : 0.0f;
    }
    return mDpi > 0.0f;
}

void Input::SetScreenSize(int width, int height) {
    if (width < 1 || height < 1) {
        LogWarning("Screen size " + std::to_string(width) + "x" + std::to_string(height) + " refused");
        return;
    }
    mScreenWidth = width;
    mScreenHeight = height;
}

// Positions are converted to pixels with y growing upwards from the bottom edge, while SDL's y
// grows downwards. Nothing here touches finger or key state directly; it goes through the queues.
void Input::HandleSdlEvent(const SDL_Event& event, int windowWidth, int windowHeight) {
    const float width = static_cast<float>(windowWidth);
    const float height = static_cast<float>(windowHeight);
    switch (event.type) {
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        const SDL_TouchFingerEvent& finger = event.tfinger;
        // SDL can make touch events out of the mouse; the mouse path below already has the mouse.
        if (finger.touchId == SDL_MOUSE_TOUCHID) return;
        // The first real touch retires the mouse finger, and one still held is cancelled so that
        // it does not stay down forever.
        if (!mTouchScreenSeen) {
            mTouchScreenSeen = true;
            if (mMouseFingerDown) InjectFingerCancel(kMouseFinger);
            mMouseFingerDown = false;
        }
        // Finger coordinates are fractions of the window: in 1080 by 1920, (0.25, 0.25) becomes
        // (270, 1440).
        const glm::vec2 position{finger.x * width, (1.0f - finger.y) * height};
        // Only a touch-down may claim an id. Motion or a lift from an unmapped finger, such as one
        // forgotten by CancelAllTouches, gets -1 and is ignored.
        const int id = MapSdlFinger(finger.touchId, finger.fingerId, event.type == SDL_FINGERDOWN);
        if (id < 0) return;
        if (event.type == SDL_FINGERDOWN) {
            InjectFingerDown(id, position.x, position.y);
        } else if (event.type == SDL_FINGERMOTION) {
            InjectFingerMove(id, position.x, position.y);
        } else {
            InjectFingerUp(id, position.x, position.y);
            // The id is free again at once. If a new finger takes it within the same frame,
            // ApplyFingerEvent holds that touch-down back until the lift has been shown.
            UnmapSdlFinger(id);
        }
        return;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        const SDL_MouseButtonEvent& button = event.button;
        // SDL also reports every touch as a mouse click; the touch itself has been handled above.
        if (button.which == SDL_TOUCH_MOUSEID || button.button != SDL_BUTTON_LEFT) return;
        const glm::vec2 position{static_cast<float>(button.x), height - static_cast<float>(button.y)};
        mHoverQueued = true;
        mQueuedHover = position;
        if (!UsesMouseAsFinger()) return;
        if (event.type == SDL_MOUSEBUTTONDOWN) {
            mMouseFingerDown = true;
            // The flag set above lets a release through only if its press was taken as a finger.
            InjectFingerDown(kMouseFinger, position.x, position.y);
        } else if (mMouseFingerDown) {
            mMouseFingerDown = false;
            InjectFingerUp(kMouseFinger, position.x, position.y);
        }
        return;
    }
    case SDL_MOUSEMOTION: {
        const SDL_MouseMotionEvent& motion = event.motion;
        if (motion.which == SDL_TOUCH_MOUSEID) return;
        const glm::vec2 position{static_cast<float>(motion.x), height - static_cast<float>(motion.y)};
        mHoverQueued = true;
        mQueuedHover = position;
        if (mMouseFingerDown && UsesMouseAsFinger()) InjectFingerMove(kMouseFinger, position.x, position.y);
        return;
    }
    case SDL_KEYDOWN:
        // Auto-repeat is ignored, so holding a key gives one key-down.
        if (event.key.repeat == 0) InjectKeyDown(KeyName(event.key.keysym.sym));
        return;
    case SDL_KEYUP:
        InjectKeyUp(KeyName(event.key.keysym.sym));
        return;
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
            // The lift of a finger or button may never reach an unfocused window.
            CancelAllTouches();
            mMouseFingerDown = false;
            // The releases are queued, so the list being walked does not change under the loop.
            for (const HeldKey& key : mKeysHeld) QueueKey(KeyAction::Up, key.Name);
        } else if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
            SetScreenSize(event.window.data1, event.window.data2);
        }
        return;
    case SDL_APP_WILLENTERBACKGROUND:
        CancelAllTouches();
        mMouseFingerDown = false;
        return;
    default: return;
    }
}

void Input::InjectFingerDown(int fingerId, float x, float y) { Queue({EventKind::Down, fingerId, {x, y}}); }

void Input::InjectFingerMove(int fingerId, float x, float y) { Queue({EventKind::Move, fingerId, {x, y}}); }

void Input::InjectFingerUp(int fingerId, float x, float y) { Queue({EventKind::Up, fingerId, {x, y}}); }

// The position is a filler: a cancelled finger stays where it was last seen.
void Input::InjectFingerCancel(int fingerId) { Queue({EventKind::Cancel, fingerId, {0.0f, 0.0f}}); }

// The cancel waits its turn in the queue, but the SDL id table is cleared immediately, so later
// motion from those fingers is ignored and a new touch starts again from the lowest id.
void Input::CancelAllTouches() {
    Queue({EventKind::CancelAll, 0, {0.0f, 0.0f}});
    for (SdlFinger& finger : mSdlFingers) finger = SdlFinger{};
}

void Input::InjectKeyDown(std::string_view name) { QueueKey(KeyAction::Down, name); }

void Input::InjectKeyUp(std::string_view name) { QueueKey(KeyAction::Up, name); }

// Needs no matching key-up: the key counts as held for one frame and is then released.
void Input::InjectKeyPress(std::string_view name) { QueueKey(KeyAction::Press, name); }

// Only the newest entry is merged, which keeps the order between fingers. Moves of fingers 1, 1,
// 2, 1 become three entries.
void Input::Queue(const FingerEvent& event) {
    // Many motion events of one finger arrive per frame; only where it ends up matters.
    if (event.Kind == EventKind::Move && !mQueued.empty() && mQueued.back().Kind == EventKind::Move &&
        mQueued.back().FingerId == event.FingerId) {
        mQueued.back().Position = event.Position;
        return;
    }
    // Deferred events count too, since both lists are applied together in the next frame.
    if (mQueued.size() + mDeferred.size() >= kMaxQueuedEvents) {
        if (!mOverflowLogged) LogWarning("Too many input events in one frame; the rest are dropped");
        mOverflowLogged = true;
        return;
    }
    mQueued.push_back(event);
}

void Input::QueueKey(KeyAction action, std::string_view name) {
    // Keys without a name in SDL arrive here as an empty string.
    if (name.empty()) return;
    if (mQueuedKeys.size() >= kMaxQueuedEvents) {
        if (!mOverflowLogged) LogWarning("Too many input events in one frame; the rest are dropped");
        mOverflowLogged = true;
        return;
    }
    mQueuedKeys.push_back({action, std::string(name)});
}

// Applies the events in order of arrival and rebuilds the deferred list from those that must wait.
// A CancelAll is expanded here into one cancel per finger, so it never enters that list itself.
void Input::ApplyFingerEvents() {
    // Events held back last frame happened before anything queued since.
    mApplying.clear();
    mApplying.insert(mApplying.end(), mDeferred.begin(), mDeferred.end());
    mApplying.insert(mApplying.end(), mQueued.begin(), mQueued.end());
    mDeferred.clear();
    mQueued.clear();
    for (const FingerEvent& event : mApplying) {
        if (event.Kind != EventKind::CancelAll) {
            if (!ApplyFingerEvent(event)) Defer(event);
            continue;
        }
        // Fingers whose events wait get their cancel after those events.
        const size_t waiting = mDeferred.size();
        // Only the entries present before this loop are walked, while Defer appends behind them.
        // The search in that tail gives a finger with several waiting events just one cancel.
        for (size_t i = 0; i < waiting; ++i) {
            const int id = mDeferred[i].FingerId;
            const bool queued = std::any_of(mDeferred.begin() + static_cast<std::ptrdiff_t>(waiting), mDeferred.end(),
                                            [id](const FingerEvent& e) { return e.FingerId == id; });
            if (!queued) Defer({EventKind::Cancel, id, {0.0f, 0.0f}});
        }
        // Fingers with nothing waiting are cancelled directly; one that began in this very frame
        // refuses and gets its cancel in the next.
        for (int i = 0; i < mTouchCount; ++i) {
            const Touch& touch = mSlots[i].State;
            if (IsOver(touch.Phase) || IsDeferred(touch.FingerId)) continue;
            const FingerEvent cancel{EventKind::Cancel, touch.FingerId, {0.0f, 0.0f}};
            if (!ApplyFingerEvent(cancel)) Defer(cancel);
        }
    }
    mApplying.clear();
}

// Returns false when the event must wait for the next frame, and true when it is finished with,
// even if it was ignored. For a tap that goes down and up within one frame, the first frame shows
// Began and defers the lift, the second shows Ended, and the third drops the touch.
bool Input::ApplyFingerEvent(const FingerEvent& event) {
    // Later events of a finger never overtake its earlier ones.
    if (IsDeferred(event.FingerId)) return false;
    Slot* slot = FindSlot(event.FingerId);
    if (event.Kind == EventKind::Down && slot == nullptr) {
        if (mTouchCount == kMaxTouches) {
            LogWarning("More than " + std::to_string(kMaxTouches) + " fingers; finger " +
                       std::to_string(event.FingerId) + " ignored");
            return true;
        }
        Slot& added = mSlots[mTouchCount++];
        added = Slot{};
        added.State.FingerId = event.FingerId;
        added.State.Phase = TouchPhase::Began;
        added.State.Position = event.Position;
        return true;
    }
    // Moves and lifts of a finger that is not down are consumed without effect.
    if (slot == nullptr) return true;
    Touch& touch = slot->State;
    if (IsOver(touch.Phase)) {
        // The same finger id back down in the frame it lifted: its lift is shown first.
        return event.Kind != EventKind::Down;
    }
    // A finger shows Began for one whole frame before anything else happens to it.
    if (touch.Phase == TouchPhase::Began) return false;

    // A touch-down for a finger that is already down is treated as a move to the new position.
    const bool moves = event.Kind != EventKind::Cancel && event.Position != touch.Position;
    const bool ends = event.Kind == EventKind::Up || event.Kind == EventKind::Cancel;
    // A finger that rests for two frames of 16 ms and moves in the third reports a DeltaTime of
    // 0.048, and counting restarts from zero. Further changes in the same frame leave that value
    // alone.
    if ((moves || ends) && touch.Phase == TouchPhase::Stationary) {
        // The first change in this frame closes the interval since the previous one.
        touch.DeltaTime = static_cast<float>(slot->SinceChange);
        slot->SinceChange = 0.0;
    }
    if (moves) {
        // Several moves in one frame add up: from x = 10 to 14 and then 20 gives 4 + 6 = 10.
        touch.DeltaPosition += event.Position - touch.Position;
        touch.Position = event.Position;
        touch.Phase = TouchPhase::Moved;
    }
    // Set after the move above, so a lift at a new place reports Ended together with its last
    // movement.
    if (event.Kind == EventKind::Up) touch.Phase = TouchPhase::Ended;
    if (event.Kind == EventKind::Cancel) touch.Phase = TouchPhase::Canceled;
    return true;
}

// Stays within the reserved capacity, so the list never reallocates.
void Input::Defer(const FingerEvent& event) {
    if (mDeferred.size() < mDeferred.capacity()) mDeferred.push_back(event);
}

bool Input::IsDeferred(int fingerId) const {
    return std::any_of(mDeferred.begin(), mDeferred.end(),
                       [fingerId](const FingerEvent& e) { return e.FingerId == fingerId; });
}

void Input::ApplyKeyEvents() {
    mKeysDown.clear();
    // Keys from InjectKeyPress have had their one frame by now, and are released before new events
    // are read.
    std::erase_if(mKeysHeld, [](const HeldKey& key) { return key.ReleaseAfterFrame; });
    mApplyingKeys.clear();
    // Swapping empties the queue while both buffers keep their memory.
    mApplyingKeys.swap(mQueuedKeys);
    for (KeyEvent& event : mApplyingKeys) {
        if (event.Action == KeyAction::Up) {
            // The name stays in mKeysDown, so a key pressed and released within one frame is still
            // seen by GetKeyDown, though GetKey is false.
            ReleaseKey(event.Name);
            continue;
        }
        // A second press of a held key is not a new key-down.
        if (GetKey(event.Name)) continue;
        if (mKeysHeld.size() >= kMaxKeysPerFrame) continue;
        for (char& c : event.Name) c = LowerAscii(c);
        mKeysHeld.push_back({event.Name, event.Action == KeyAction::Press});
        // A key that goes down, up and down again in one frame is listed once.
        if (!GetKeyDown(event.Name)) mKeysDown.push_back(event.Name);
    }
    mApplyingKeys.clear();
}

void Input::ReleaseKey(std::string_view name) {
    std::erase_if(mKeysHeld, [name](const HeldKey& key) { return SameKey(key.Name, name); });
}

Input::Slot* Input::FindSlot(int fingerId) {
    for (int i = 0; i < mTouchCount; ++i) {
        if (mSlots[i].State.FingerId == fingerId) return &mSlots[i];
    }
    return nullptr;
}

// Returns the small id of an SDL finger, or -1 when it is unknown and may not be added, or when no
// id is free.
int Input::MapSdlFinger(int64_t touchId, int64_t sdlFingerId, bool allocate) {
    for (const SdlFinger& finger : mSdlFingers) {
        if (finger.FingerId >= 0 && finger.TouchId == touchId && finger.SdlFingerId == sdlFingerId) {
            return finger.FingerId;
        }
    }
    if (!allocate) return -1;
    // The lowest id not held by another finger, as phones number their fingers.
    for (int id = 0; id < kMaxTouches; ++id) {
        const bool taken = std::any_of(mSdlFingers.begin(), mSdlFingers.end(),
                                       [id](const SdlFinger& finger) { return finger.FingerId == id; });
        // With fingers 0 and 1 down, lifting 0 lets the next finger become 0 again, while finger 1
        // keeps its id.
        if (taken) continue;
        for (SdlFinger& finger : mSdlFingers) {
            if (finger.FingerId < 0) {
                finger = {touchId, sdlFingerId, id};
                return id;
            }
        }
    }
    return -1;
}

void Input::UnmapSdlFinger(int fingerId) {
    for (SdlFinger& finger : mSdlFingers) {
        if (finger.FingerId == fingerId) finger = SdlFinger{};
    }
}

} // namespace engine
