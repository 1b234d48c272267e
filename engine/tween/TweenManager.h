#pragma once

#include "engine/tween/AnimationCurve.h"
#include "engine/tween/Ease.h"
#include "engine/tween/LoopType.h"
#include "engine/tween/SmallFunction.h"
#include "engine/tween/TweenBuilder.h"
#include "engine/tween/TweenHandle.h"
#include "engine/tween/UpdateTime.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <concepts>
#include <cstdint>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

// Runs every tween of the game (moves, scales, rotations, colours, plain values) from one pool
// whose size is fixed at construction. The app owns it and calls Update once per frame.
//
// A tween reads its start value through its getter when it begins (after its delay), then calls
// its setter on every update with the eased value, ending exactly on the end value. Starting and
// running tweens does not allocate once the manager is built, as long as each getter, setter and
// callback captures at most 48 bytes (a larger capture is moved to the heap).
//
// When the pool is full a new tween is refused: To returns an invalid handle, and the first refusal
// logs a warning. The pool never grows, so a leak of endless tweens shows up instead of hiding.
//
// Callbacks may start, kill or complete tweens, also from inside Update. A tween started during
// Update is first advanced by the next Update. A slot freed during Update (or during a Kill that
// runs callbacks) is only reused after it, because its callables may be running. The manager itself
// must outlive every call into it: a callback never destroys it.
class TweenManager {
public:
    using Getter = SmallFunction<glm::vec4()>;
    using Setter = SmallFunction<void(const glm::vec4&)>;

    explicit TweenManager(int capacity);
    ~TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    // Tweens from the getter's value to end over duration seconds (0 finishes at the next update).
    template <class G, class S>
        requires std::invocable<G&> && std::convertible_to<std::invoke_result_t<G&>, float> &&
                 std::invocable<S&, float>
    TweenBuilder To(G getter, S setter, float end, float duration) {
        return Start(ToVec4(end), duration, WrapGetter<float>(std::move(getter)), WrapSetter<float>(std::move(setter)));
    }
    template <class G, class S>
        requires std::invocable<G&> && std::convertible_to<std::invoke_result_t<G&>, glm::vec2> &&
                 std::invocable<S&, glm::vec2>
    TweenBuilder To(G getter, S setter, glm::vec2 end, float duration) {
        return Start(ToVec4(end), duration, WrapGetter<glm::vec2>(std::move(getter)),
                     WrapSetter<glm::vec2>(std::move(setter)));
    }
    template <class G, class S>
        requires std::invocable<G&> && std::convertible_to<std::invoke_result_t<G&>, glm::vec3> &&
                 std::invocable<S&, glm::vec3>
    TweenBuilder To(G getter, S setter, glm::vec3 end, float duration) {
        return Start(ToVec4(end), duration, WrapGetter<glm::vec3>(std::move(getter)),
                     WrapSetter<glm::vec3>(std::move(setter)));
    }
    // Colours (r, g, b, a) and any other four-component value.
    template <class G, class S>
        requires std::invocable<G&> && std::convertible_to<std::invoke_result_t<G&>, glm::vec4> &&
                 std::invocable<S&, glm::vec4>
    TweenBuilder To(G getter, S setter, glm::vec4 end, float duration) {
        return Start(end, duration, WrapGetter<glm::vec4>(std::move(getter)), WrapSetter<glm::vec4>(std::move(setter)));
    }
    // Euler angles in degrees, interpolated component by component and never wrapped, so a turn
    // can exceed 360 degrees: Rotate(get, set, {0, 1080, 0}, 1).SetRelative() spins three times.
    // An absolute target is reached the literal way (350 to 10 turns back by 340 degrees).
    template <class G, class S>
        requires std::invocable<G&> && std::convertible_to<std::invoke_result_t<G&>, glm::vec3> &&
                 std::invocable<S&, glm::vec3>
    TweenBuilder Rotate(G getter, S setter, glm::vec3 endEulerDegrees, float duration) {
        return To(std::move(getter), std::move(setter), endEulerDegrees, duration);
    }
    // A value tween from a fixed start instead of a getter.
    template <class S>
        requires std::invocable<S&, float>
    TweenBuilder Value(float from, float to, float duration, S setter) {
        return To([from] { return from; }, std::move(setter), to, duration);
    }

    // Stops the tween. With complete, it first jumps to its end (the end of the current loop for an
    // endless tween), sets that value and calls its completion callback. False if it was not active.
    bool Kill(TweenHandle handle, bool complete = false);
    // Kill(handle, true).
    bool Complete(TweenHandle handle);
    // Kills the tweens whose target is exactly this key (a child object is another key). Tweens
    // started by callbacks during the call are left alone. Returns how many were killed.
    int KillTarget(const void* target, bool complete = false);
    int KillId(int id, bool complete = false);
    int KillAll(bool complete = false);

    [[nodiscard]] bool IsActive(TweenHandle handle) const;
    // Tweens waiting for their delay or running.
    int ActiveCount() const { return mActiveCount; }
    int Capacity() const { return static_cast<int>(mTweens.size()); }
    // How many starts were refused because the pool was full.
    int RefusedCount() const { return mRefusedCount; }

    // Advances game-time tweens by gameDelta and real-time tweens by realDelta (seconds; negative
    // or NaN counts as 0).
    void Update(float gameDelta, float realDelta);

private:
    friend class TweenBuilder;

    // Starting and Finishing last while the getter, or the last set and the callbacks, run; they
    // stop a kill with complete from re-entering the same tween.
    enum class Phase : uint8_t { Free, Waiting, Starting, Running, Finishing, Dead };
    static bool IsLive(Phase phase) { return phase != Phase::Free && phase != Phase::Dead; }

    // Fields read every frame come first, so that an update touches few cache lines per tween.
    struct Tween {
        Phase State = Phase::Free;
        UpdateTime Time = UpdateTime::Game;
        LoopType Loop = LoopType::Restart;
        Ease Easing = Ease::Linear;
        bool UsesCurve = false;
        bool IsRelative = false;
        bool HasId = false;
        uint32_t Generation = 1;
        // Start order; Update and the Kill* loops skip tweens started after they began.
        uint64_t Serial = 0;
        float Duration = 0.0f;
        float Delay = 0.0f;
        float CycleTime = 0.0f;
        int Cycle = 0;
        int Loops = 1;
        glm::vec4 Start{0.0f};
        glm::vec4 Change{0.0f};
        Setter Set;
        TweenCallback OnUpdate;
        glm::vec4 End{0.0f};
        glm::vec4 EndOrOffset{0.0f};
        const void* Target = nullptr;
        int Id = 0;
        Getter Get;
        TweenCallback OnLoop;
        TweenCallback OnComplete;
        // While set, asked before every step: false ends the tween without a set or a callback.
        TweenLink Link;
        AnimationCurve Curve;
    };

    static glm::vec4 ToVec4(float v) { return {v, 0.0f, 0.0f, 0.0f}; }
    static glm::vec4 ToVec4(glm::vec2 v) { return {v, 0.0f, 0.0f}; }
    static glm::vec4 ToVec4(glm::vec3 v) { return {v, 0.0f}; }
    static glm::vec4 ToVec4(glm::vec4 v) { return v; }
    template <class V>
    static V FromVec4(const glm::vec4& v) {
        if constexpr (std::is_same_v<V, float>) {
            return v.x;
        } else {
            return V(v);
        }
    }

    template <class V, class G>
    static Getter WrapGetter(G getter) {
        if (IsEmptyCallable(getter)) {
            return {};
        }
        return Getter([g = std::move(getter)]() mutable { return ToVec4(static_cast<V>(g())); });
    }
    template <class V, class S>
    static Setter WrapSetter(S setter) {
        if (IsEmptyCallable(setter)) {
            return {};
        }
        return Setter([s = std::move(setter)](const glm::vec4& v) mutable { s(FromVec4<V>(v)); });
    }

    TweenBuilder Start(glm::vec4 endOrOffset, float duration, Getter getter, Setter setter);
    Tween* Find(TweenHandle handle);
    const Tween* Find(TweenHandle handle) const;
    TweenHandle HandleOf(const Tween& tween) const;
    bool IsAlive(const Tween& tween, uint32_t generation) const;

    void Advance(Tween& tween, float delta);
    // Reads the start value; false if the getter killed the tween.
    bool Begin(Tween& tween);
    void Finish(Tween& tween);
    void Release(Tween& tween);
    template <class Match>
    int KillMatching(Match match, bool complete);
    void KillOne(Tween& tween, bool complete);

    float EaseAt(const Tween& tween, float progress) const;
    glm::vec4 Sample(const Tween& tween) const;
    glm::vec4 FinalValue(const Tween& tween) const;

    // Callbacks may be running while above zero, so freed slots wait in mPendingFree.
    void EnterCallbacks() { ++mCallbackDepth; }
    void LeaveCallbacks();
    void FlushPendingFree();

    std::vector<Tween> mTweens;
    std::vector<uint32_t> mFree;
    std::vector<uint32_t> mPendingFree;
    uint32_t mHighWater = 0;
    uint64_t mNextSerial = 0;
    int mActiveCount = 0;
    int mCallbackDepth = 0;
    int mRefusedCount = 0;
};

} // namespace engine
