#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

#include "engine/scene/RoutineFrameAllocator.h"

namespace engine {

class Scheduler;
class AsyncOperation;

enum class WaitKind : uint8_t { None, NextFrame, GameSeconds, RealSeconds, FixedStep, Condition, Routine };

// What a suspended routine waits for. Seconds are armed by the scheduler when the routine suspends.
struct RoutineWait {
    WaitKind Kind = WaitKind::None;
    bool Armed = false;
    double Seconds = 0.0;
    double Until = 0.0;
    uint64_t Frame = 0;
    uint64_t RoutineId = 0;
    bool ResumeWhen = true; // a condition wait resumes when Condition() == ResumeWhen
    std::function<bool()> Condition;
};

// A resumable routine: any function returning Routine that uses co_await on the waits below.
// Start it through Component::StartRoutine; it then belongs to that component.
class Routine {
public:
    struct promise_type {
        RoutineWait Wait;
        Scheduler* Owner = nullptr;
        uint64_t Id = 0;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        // Kept suspended at the end so the scheduler sees it is done and frees it.
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();

        // Frames come from the routine frame pool, so a routine started while the game runs
        // allocates nothing once a frame of its size has been used before.
        static void* operator new(std::size_t bytes) { return RoutineFrameAllocator::Allocate(bytes); }
        static void operator delete(void* frame, std::size_t bytes) noexcept { RoutineFrameAllocator::Free(frame, bytes); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle handle) : mHandle(handle) {}
    Routine(Routine&& other) noexcept : mHandle(std::exchange(other.mHandle, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            if (mHandle) mHandle.destroy();
            mHandle = std::exchange(other.mHandle, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (mHandle) mHandle.destroy();
    }

    Handle Release() { return std::exchange(mHandle, {}); }
    bool Valid() const { return static_cast<bool>(mHandle); }

private:
    Handle mHandle;
};

// Identifies a started routine; harmless once the routine has ended.
struct RoutineHandle {
    uint64_t Id = 0;
    bool Valid() const { return Id != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

namespace detail {
struct WaitAwaiter {
    RoutineWait Wait;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle handle) {
        handle.promise().Wait = std::move(Wait);
        handle.promise().Wait.Armed = false;
    }
    void await_resume() const noexcept {}
};
} // namespace detail

// co_await WaitForSeconds(1.0f): game (scaled) seconds.
inline detail::WaitAwaiter WaitForSeconds(double seconds) {
    detail::WaitAwaiter a;
    a.Wait.Kind = WaitKind::GameSeconds;
    a.Wait.Seconds = seconds;
    return a;
}
// Real seconds: keeps counting while the time scale is 0.
inline detail::WaitAwaiter WaitForSecondsRealtime(double seconds) {
    detail::WaitAwaiter a;
    a.Wait.Kind = WaitKind::RealSeconds;
    a.Wait.Seconds = seconds;
    return a;
}
// Resumes in the next frame's routine phase.
inline detail::WaitAwaiter NextFrame() {
    detail::WaitAwaiter a;
    a.Wait.Kind = WaitKind::NextFrame;
    return a;
}
// Resumes after the next fixed step (after its physics step).
inline detail::WaitAwaiter WaitForFixedUpdate() {
    detail::WaitAwaiter a;
    a.Wait.Kind = WaitKind::FixedStep;
    return a;
}
// Checked once per frame in the routine phase, first in the frame after the wait began.
inline detail::WaitAwaiter WaitUntil(std::function<bool()> condition) {
    detail::WaitAwaiter a;
    a.Wait.Kind = WaitKind::Condition;
    a.Wait.Condition = std::move(condition);
    a.Wait.ResumeWhen = true;
    return a;
}
inline detail::WaitAwaiter WaitWhile(std::function<bool()> condition) {
    detail::WaitAwaiter a;
    a.Wait.Kind = WaitKind::Condition;
    a.Wait.Condition = std::move(condition);
    a.Wait.ResumeWhen = false;
    return a;
}

// co_await handle: waits until a routine started earlier has ended (at once if it already has).
struct RoutineHandleAwaiter {
    RoutineHandle Target;
    bool await_ready() const noexcept { return !Target.Valid(); }
    bool await_suspend(Routine::Handle handle);
    void await_resume() const noexcept {}
};
inline RoutineHandleAwaiter operator co_await(RoutineHandle handle) { return {handle}; }

// co_await SomeRoutine(): starts it as a routine of the same component and waits for its end.
struct NestedRoutineAwaiter {
    Routine Child;
    bool await_ready() const noexcept { return !Child.Valid(); }
    bool await_suspend(Routine::Handle handle);
    void await_resume() const noexcept {}
};
inline NestedRoutineAwaiter operator co_await(Routine&& routine) { return {std::move(routine)}; }

} // namespace engine
