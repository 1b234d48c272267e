#pragma once

#include "engine/tween/Ease.h"
#include "engine/tween/LoopType.h"
#include "engine/tween/SmallFunction.h"
#include "engine/tween/TweenHandle.h"
#include "engine/tween/UpdateTime.h"

namespace engine {

class AnimationCurve;
class TweenManager;

// A tween callback. Small lambdas (up to 48 bytes of capture) are stored without allocating.
using TweenCallback = SmallFunction<void()>;
// Tells whether what a tween animates still exists.
using TweenLink = SmallFunction<bool()>;

// Configures a tween just started by TweenManager, in a chain:
//   TweenHandle h = tweens.To(get, set, 1.0f, 0.3f).SetEase(Ease::OutCubic).SetDelay(0.2f);
// The tween reads its start value at its first update after the delay, so everything set in the
// chain applies. Later calls still work while the tween lives, except SetDelay and SetRelative,
// which are ignored once the start value has been read. On an invalid or finished handle every call
// does nothing. A callback must not replace itself (OnUpdate from inside that OnUpdate): the callable
// it replaces is the one running.
class TweenBuilder {
public:
    TweenBuilder(TweenManager& manager, TweenHandle handle) : mManager(&manager), mHandle(handle) {}

    TweenBuilder& SetEase(Ease ease);
    // Uses the curve over 0..1 as the easing. The keys are copied into the tween's slot, which has
    // room for 8 keys without allocating.
    TweenBuilder& SetEase(const AnimationCurve& curve);
    // Seconds, on the tween's own clock, before it reads its start value and begins to move.
    TweenBuilder& SetDelay(float seconds);
    // loops: how many times to play (1 = once); a negative count loops until killed. With Yoyo a
    // loop is the round trip, so SetLoops(2, LoopType::Yoyo) goes there and back twice.
    TweenBuilder& SetLoops(int loops, LoopType type = LoopType::Restart);
    // The end value is read as an offset from the start value.
    TweenBuilder& SetRelative(bool isRelative = true);
    // Key for KillTarget; usually the object whose value is animated.
    TweenBuilder& SetTarget(const void* target);
    // Ties the tween to an object's life: once alive() answers false (the object was destroyed) the
    // tween ends at its next update without calling its setter or any callback, and its slot is
    // freed. Endless tweens on pooled or released objects use it so they cannot leak slots.
    TweenBuilder& SetLink(TweenLink alive);
    // Key for KillId.
    TweenBuilder& SetId(int id);
    TweenBuilder& SetUpdate(UpdateTime time);
    // Called after each set of the value, including the last one.
    TweenBuilder& OnUpdate(TweenCallback callback);
    // Called at the end of each loop but the last (once per update even if several loops passed).
    TweenBuilder& OnLoop(TweenCallback callback);
    // Called once after the last set of the value; not when killed, unless killed with complete.
    TweenBuilder& OnComplete(TweenCallback callback);

    TweenHandle Handle() const { return mHandle; }
    operator TweenHandle() const { return mHandle; }
    // False when the manager was full and refused the tween.
    bool IsValid() const { return mHandle.IsValid(); }

private:
    TweenManager* mManager;
    TweenHandle mHandle;
};

} // namespace engine
