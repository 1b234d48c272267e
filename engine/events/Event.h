#pragma once

#include "engine/events/EventToken.h"

#include <cstddef>
#include <cstring>
#include <functional>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

// A multicast event: a member of the object that raises it (per instance) or a static member of its
// class (class-wide). Subscribers add themselves when enabled or started and remove themselves when
// disabled or destroyed, so a subscription is removed by identity (owner + method, or a token).
//
// Raise calls the handlers synchronously, in subscription order, without allocating. The handler
// list may change while it is being raised:
// - a handler removed during a raise is not called later in that raise;
// - a handler added during a raise is not called in that raise (nor in a nested raise inside it);
// - a handler may raise the same event again (nested raise);
// - a handler may destroy the object that owns the event. Then the raise stops at once and touches
//   nothing more; the handler itself must not use its own captures after destroying their owner.
// This works with a raise-depth counter: while it is above zero, removal only marks a subscription
// dead and additions wait in a side list; both are settled when the outermost raise returns. The
// destructor tells a running raise through a flag that lives on that raise's stack frame.
//
// The same owner + method added twice is called twice; Remove takes away one of them (the latest).
// Arguments are passed on to each handler as they are typed: use `const T&` for heavy types, since
// a by-value argument is copied for every handler. Not thread-safe: events belong to the main thread.
template <typename... Args>
class Event {
    static_assert((!std::is_rvalue_reference_v<Args> && ...),
                  "an event argument is passed to many handlers, so it cannot be an rvalue reference");

public:
    using Function = std::function<void(Args...)>;

    Event() = default;
    // Copying or moving would duplicate or strand subscriptions whose owners expect one event.
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;
    ~Event() {
        if (mDestroyedFlag != nullptr) {
            *mDestroyedFlag = true;
        }
    }

    // The owner may be of a class derived from the method's class; the owner pointer as given is
    // the key for Remove and RemoveAll.
    template <class T, class C>
        requires std::is_base_of_v<C, T>
    void Add(T* owner, void (C::*method)(Args...)) {
        AddMethod<T>(owner, method);
    }
    template <class T, class C>
        requires std::is_base_of_v<C, T>
    void Add(const T* owner, void (C::*method)(Args...) const) {
        AddMethod<const T>(owner, method);
    }

    // Room for count subscriptions made outside a raise, so adding them later takes no block.
    void Reserve(std::size_t count) { mSlots.reserve(count); }

    // Removes the latest subscription of exactly this owner and method. False if there was none.
    template <class T, class C>
        requires std::is_base_of_v<C, T>
    bool Remove(T* owner, void (C::*method)(Args...)) {
        return RemoveMethod<T>(owner, method);
    }
    template <class T, class C>
        requires std::is_base_of_v<C, T>
    bool Remove(const T* owner, void (C::*method)(Args...) const) {
        return RemoveMethod<const T>(owner, method);
    }

    // A callable subscription, removed by its token. An empty function is not added (invalid token).
    [[nodiscard]] EventToken Add(Function function) { return Add(nullptr, std::move(function)); }
    // The same, also removed by RemoveAll(owner).
    [[nodiscard]] EventToken Add(const void* owner, Function function) {
        if (!function) {
            return {};
        }
        Slot slot;
        slot.Owner = owner;
        slot.Invoke = &InvokeFunction;
        slot.Token = EventToken::Next().Id;
        slot.Callback = std::move(function);
        const EventToken token{slot.Token};
        Insert(std::move(slot));
        return token;
    }

    bool Remove(EventToken token) {
        if (!token.IsValid()) {
            return false;
        }
        return RemoveLatest([&](const Slot& slot) { return slot.Token == token.Id; });
    }

    // Removes every subscription made with this owner pointer (methods and owned callables). Pass the
    // same pointer that was given to Add: with multiple inheritance a base pointer is another key.
    int RemoveAll(const void* owner) {
        if (owner == nullptr) {
            return 0;
        }
        int removed = 0;
        for (Slot& slot : mSlots) {
            if (slot.IsAlive && slot.Owner == owner) {
                Kill(slot);
                ++removed;
            }
        }
        removed += static_cast<int>(std::erase_if(mPending, [&](const Slot& slot) { return slot.Owner == owner; }));
        mLiveCount -= removed;
        Compact();
        return removed;
    }

    void Clear() {
        for (Slot& slot : mSlots) {
            if (slot.IsAlive) {
                Kill(slot);
            }
        }
        mPending.clear();
        mLiveCount = 0;
        Compact();
    }

    bool HasSubscribers() const { return mLiveCount > 0; }
    int Count() const { return mLiveCount; }

    void Raise(Args... args) {
        if (mSlots.empty()) {
            return;
        }
        RaiseScope scope(*this);
        // Additions during the raise go to mPending, so mSlots neither grows nor moves until the
        // outermost raise has returned; a slot stays valid while its handler runs.
        const std::size_t count = mSlots.size();
        for (std::size_t i = 0; i < count; ++i) {
            const Slot& slot = mSlots[i];
            if (!slot.IsAlive) {
                continue;
            }
            slot.Invoke(slot, args...);
            if (scope.mIsDestroyed) {
                return;
            }
        }
    }
    void operator()(Args... args) { Raise(args...); }

private:
    // Large enough for any member-function pointer of the compilers we build with (two words).
    static constexpr std::size_t kMethodBytes = 2 * sizeof(void*) + sizeof(std::ptrdiff_t);

    struct Slot {
        const void* Owner = nullptr;
        void (*Invoke)(const Slot&, Args...) = nullptr;
        alignas(std::max_align_t) unsigned char Method[kMethodBytes] = {};
        uint64_t Token = 0;
        Function Callback;
        bool IsAlive = true;
    };

    // Keeps the raise depth and, through the destroyed flag, learns whether a handler destroyed the
    // event; if so it leaves the event alone and passes the news on to the enclosing raise.
    struct RaiseScope {
        explicit RaiseScope(Event& event) : mEvent(event), mOuterFlag(event.mDestroyedFlag) {
            mEvent.mDestroyedFlag = &mIsDestroyed;
            ++mEvent.mRaiseDepth;
        }
        RaiseScope(const RaiseScope&) = delete;
        RaiseScope& operator=(const RaiseScope&) = delete;
        ~RaiseScope() {
            if (mIsDestroyed) {
                if (mOuterFlag != nullptr) {
                    *mOuterFlag = true;
                }
                return;
            }
            mEvent.mDestroyedFlag = mOuterFlag;
            if (--mEvent.mRaiseDepth == 0) {
                mEvent.Settle();
            }
        }

        Event& mEvent;
        bool* mOuterFlag;
        bool mIsDestroyed = false;
    };

    template <class T, class M>
    static void InvokeMethod(const Slot& slot, Args... args) {
        M method;
        std::memcpy(&method, slot.Method, sizeof(M));
        // The owner was a T* when it was added; it is kept as const void* only to serve as a key.
        T* owner = static_cast<T*>(const_cast<void*>(slot.Owner));
        (owner->*method)(args...);
    }

    static void InvokeFunction(const Slot& slot, Args... args) { slot.Callback(args...); }

    template <class T, class M>
    void AddMethod(T* owner, M method) {
        static_assert(sizeof(M) <= kMethodBytes && std::is_trivially_copyable_v<M>);
        if (owner == nullptr || method == nullptr) {
            return;
        }
        Slot slot;
        slot.Owner = owner;
        slot.Invoke = &InvokeMethod<T, M>;
        std::memcpy(slot.Method, &method, sizeof(M));
        Insert(std::move(slot));
    }

    template <class T, class M>
    bool RemoveMethod(T* owner, M method) {
        const void* key = owner;
        return RemoveLatest([&](const Slot& slot) {
            if (slot.Owner != key || slot.Invoke != &InvokeMethod<T, M>) {
                return false;
            }
            M stored;
            std::memcpy(&stored, slot.Method, sizeof(M));
            return stored == method;
        });
    }

    void Insert(Slot&& slot) {
        ++mLiveCount;
        if (mRaiseDepth > 0) {
            mPending.push_back(std::move(slot));
        } else {
            mSlots.push_back(std::move(slot));
        }
    }

    // The latest matching subscription: the side list holds the newest ones.
    template <class Match>
    bool RemoveLatest(Match&& match) {
        for (std::size_t i = mPending.size(); i-- > 0;) {
            if (match(mPending[i])) {
                // Pending handlers never run before they are settled, so erasing one is safe.
                mPending.erase(mPending.begin() + static_cast<std::ptrdiff_t>(i));
                --mLiveCount;
                return true;
            }
        }
        for (std::size_t i = mSlots.size(); i-- > 0;) {
            if (mSlots[i].IsAlive && match(mSlots[i])) {
                Kill(mSlots[i]);
                --mLiveCount;
                Compact();
                return true;
            }
        }
        return false;
    }

    void Kill(Slot& slot) {
        slot.IsAlive = false;
        mHasDead = true;
    }

    // Erases dead slots unless a raise is running (it may be inside one of their handlers).
    void Compact() {
        if (mRaiseDepth > 0 || !mHasDead) {
            return;
        }
        std::erase_if(mSlots, [](const Slot& slot) { return !slot.IsAlive; });
        mHasDead = false;
    }

    void Settle() {
        Compact();
        for (Slot& slot : mPending) {
            mSlots.push_back(std::move(slot));
        }
        mPending.clear();
    }

    std::vector<Slot> mSlots;
    std::vector<Slot> mPending;
    int mLiveCount = 0;
    int mRaiseDepth = 0;
    bool mHasDead = false;
    bool* mDestroyedFlag = nullptr;
};

} // namespace engine
