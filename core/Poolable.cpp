#include "core/Poolable.h"

#include "engine/scene/GameObject.h"

void Poolable::DoDestroy() {
    GetGameObject().SetActive(false);
    if (OnReleased) {
        // Taken out while it runs, so a handler that re-registers the object cannot pull the callable
        // from under us; put back unless it did. Swapping moves the callable without copying it.
        ObjectReleased handler;
        handler.swap(OnReleased);
        handler(*this);
        if (!OnReleased) OnReleased.swap(handler);
    }
}

engine::Transform* Poolable::PoolParentTransform() const {
    engine::GameObject* parent = poolParent.Get();
    return parent != nullptr ? &parent->GetTransform() : nullptr;
}
