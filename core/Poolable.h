#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

#include <functional>
#include <memory>

namespace engine {
class GameObject;
class Transform;
}

// Base of every pooled object (rooms, rivals, puddles, street monsters, effects). The pool that hands
// the object out sets its release callback and remembers the container it came from; releasing it
// (DoDestroy) gives it back to that pool, which either keeps it for reuse or destroys it.
class Poolable : public engine::Component {
public:
    using ObjectReleased = std::function<void(Poolable&)>;

    // The parent the object had when its pool last handed it out; it goes back there on release.
    engine::Ref<engine::GameObject> poolParent;
    ObjectReleased OnReleased;

    // Called when the pool hands this object out again (not for a fresh copy); it is still inactive.
    virtual void Reset() = 0;
    // Deactivates the object, then tells its pool (if any).
    virtual void DoDestroy();

    // The transform of poolParent; nullptr for the scene root or a parent that no longer exists.
    [[nodiscard]] engine::Transform* PoolParentTransform() const;

private:
    friend class ObjectPool;
    // Which pool last set OnReleased, so handing the object out again need not rebuild the callback.
    std::weak_ptr<const void> mReleaseOwner;
};
