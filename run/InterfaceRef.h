#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

// A weak reference to the component that implements interface I (a later subsystem's class that
// the run objects know only by its interface). Like engine::Ref, it reads as empty once the
// component is gone.
template <class I>
class InterfaceRef {
public:
    InterfaceRef() = default;
    // The component must implement I; anything else leaves the reference empty.
    void Reset(I* target) {
        mComponent.Reset(dynamic_cast<engine::Component*>(target));
    }
    [[nodiscard]] I* Get() const {
        engine::Component* component = mComponent.Get();
        return component != nullptr && !component->IsDestroying() ? dynamic_cast<I*>(component) : nullptr;
    }
    I* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }

private:
    engine::Ref<engine::Component> mComponent;
};
