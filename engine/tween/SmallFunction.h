#pragma once

#include <cstddef>
#include <functional>
#include <new>
#include <type_traits>
#include <utility>

namespace engine {

template <class F>
struct IsStdFunction : std::false_type {};
template <class Signature>
struct IsStdFunction<std::function<Signature>> : std::true_type {};

// True for a null function pointer or an empty std::function: callables that would fail when called.
template <class F>
bool IsEmptyCallable(const F& callable) {
    if constexpr (std::is_pointer_v<F> || std::is_member_pointer_v<F> || IsStdFunction<F>::value) {
        return !callable;
    } else {
        return false;
    }
}

template <class Signature, std::size_t Capacity = 48>
class SmallFunction;

// A move-only callable that keeps a callable of up to Capacity bytes inside itself, so storing a
// small lambda (a few pointers or numbers) never allocates; this is what lets tweens start without
// touching the heap. A larger callable still works but is moved to the heap: check FitsInline<F>
// where that matters. A std::function fits (it is 32 bytes); whatever it holds is its own business.
template <class R, class... Args, std::size_t Capacity>
class SmallFunction<R(Args...), Capacity> {
public:
    template <class F>
    static constexpr bool FitsInline = sizeof(F) <= Capacity && alignof(F) <= alignof(std::max_align_t) &&
                                       std::is_nothrow_move_constructible_v<F>;

    SmallFunction() = default;
    SmallFunction(std::nullptr_t) {}

    template <class F, class D = std::decay_t<F>>
        requires(!std::is_same_v<D, SmallFunction> && std::is_invocable_r_v<R, D&, Args...>)
    SmallFunction(F&& callable) {
        if (IsEmptyCallable(callable)) {
            return;
        }
        if constexpr (FitsInline<D>) {
            ::new (static_cast<void*>(mStorage)) D(std::forward<F>(callable));
            mOps = &kInlineOps<D>;
        } else {
            ::new (static_cast<void*>(mStorage)) D*(new D(std::forward<F>(callable)));
            mOps = &kHeapOps<D>;
        }
    }

    SmallFunction(SmallFunction&& other) noexcept { MoveFrom(other); }
    SmallFunction& operator=(SmallFunction&& other) noexcept {
        if (this != &other) {
            Reset();
            MoveFrom(other);
        }
        return *this;
    }
    SmallFunction(const SmallFunction&) = delete;
    SmallFunction& operator=(const SmallFunction&) = delete;
    ~SmallFunction() { Reset(); }

    void Reset() noexcept {
        if (mOps != nullptr) {
            mOps->Destroy(mStorage);
            mOps = nullptr;
        }
    }

    explicit operator bool() const { return mOps != nullptr; }

    // Precondition: not empty.
    R operator()(Args... args) const { return mOps->Invoke(mStorage, std::forward<Args>(args)...); }

private:
    struct Ops {
        R (*Invoke)(void* storage, Args&&... args);
        void (*Move)(void* destination, void* source) noexcept;
        void (*Destroy)(void* storage) noexcept;
    };

    template <class D>
    static R Call(D& callable, Args&&... args) {
        if constexpr (std::is_void_v<R>) {
            std::invoke(callable, std::forward<Args>(args)...);
        } else {
            return std::invoke(callable, std::forward<Args>(args)...);
        }
    }

    template <class D>
    static constexpr Ops kInlineOps{
        [](void* storage, Args&&... args) -> R {
            return Call(*std::launder(static_cast<D*>(storage)), std::forward<Args>(args)...);
        },
        [](void* destination, void* source) noexcept {
            D* from = std::launder(static_cast<D*>(source));
            ::new (destination) D(std::move(*from));
            from->~D();
        },
        [](void* storage) noexcept { std::launder(static_cast<D*>(storage))->~D(); },
    };

    template <class D>
    static constexpr Ops kHeapOps{
        [](void* storage, Args&&... args) -> R {
            return Call(**std::launder(static_cast<D**>(storage)), std::forward<Args>(args)...);
        },
        [](void* destination, void* source) noexcept {
            ::new (destination) D*(*std::launder(static_cast<D**>(source)));
        },
        [](void* storage) noexcept { delete *std::launder(static_cast<D**>(storage)); },
    };

    void MoveFrom(SmallFunction& other) noexcept {
        if (other.mOps != nullptr) {
            other.mOps->Move(mStorage, other.mStorage);
            mOps = other.mOps;
            other.mOps = nullptr;
        }
    }

    // Mutable because calling the stored callable may change its state, as with std::function.
    alignas(std::max_align_t) mutable unsigned char mStorage[Capacity];
    const Ops* mOps = nullptr;
};

} // namespace engine
