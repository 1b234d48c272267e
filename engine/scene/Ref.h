#pragma once

#include "engine/scene/Object.h"

#include <type_traits>

namespace engine {

Object* ResolveObject(World* world, ObjectId id);

// A weak reference to a world object. It never owns; once the object is freed (at the end of the
// frame in which it was destroyed) Get() returns nullptr, even if the slot was reused.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) { Reset(object); }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : mWorld(other.RawWorld()), mId(other.RawId()) {}

    void Reset(T* object = nullptr) {
        if (object == nullptr) {
            mWorld = nullptr;
            mId = {};
            return;
        }
        const Object* base = object;
        mWorld = &base->GetWorld();
        mId = base->Id();
    }

    T* Get() const {
        if (mWorld == nullptr) return nullptr;
        Object* object = ResolveObject(mWorld, mId);
        return object ? static_cast<T*>(object) : nullptr;
    }
    // Live and not marked for destruction this frame.
    bool Exists() const {
        T* object = Get();
        return object != nullptr && !static_cast<const Object*>(object)->IsDestroying();
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& other) const { return mWorld == other.mWorld && mId == other.mId; }
    bool operator==(const T* other) const { return Get() == other; }

    World* RawWorld() const { return mWorld; }
    ObjectId RawId() const { return mId; }

private:
    World* mWorld = nullptr;
    ObjectId mId;
};

} // namespace engine
