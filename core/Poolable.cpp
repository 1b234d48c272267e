#include "core/Poolable.h"

#include "engine/scene/GameObject.h"

void Poolable::DoDestroy() {
    GetGameObject().SetActive(false);
    if (OnReleased) {
        // A copy, so a handler that re-registers the object cannot pull the callable from under us.
        const ObjectReleased handler = OnReleased;
        handler(*this);
    }
}

engine::Transform* Poolable::PoolParentTransform() const {
    engine::GameObject* parent = poolParent.Get();
    return parent != nullptr ? &parent->GetTransform() : nullptr;
}
