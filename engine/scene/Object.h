#pragma once

#include <cstdint>

namespace engine {

class World;

// Identity shared by game objects and components: a slot in the world's object table plus the
// generation the slot had when this object took it, so weak references can tell a reused slot.
struct ObjectId {
    uint32_t Slot = 0;
    uint32_t Generation = 0;
    bool operator==(const ObjectId&) const = default;
};

// Base of everything the world owns and hands out weak references to.
class Object {
public:
    Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() = default;

    ObjectId Id() const { return mId; }
    World& GetWorld() const { return *mWorld; }
    // True from Destroy() until the end of the frame, when the object is freed.
    bool IsDestroying() const { return mDestroying; }

private:
    friend class World;
    World* mWorld = nullptr;
    ObjectId mId;
    bool mDestroying = false;
};

} // namespace engine
