#pragma once

#include "engine/assets/FieldSet.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/PointerHandlers.h"

namespace engine {

class Input;
class UiSystem;

// The interface's input for one scene: each scene brings its own, and the one enabled last is the
// current one. Its enabled flag is the interface's one input switch: while it is off no button,
// toggle, slider or drag reacts (a press under way is dropped). Finger 0 (the mouse) hits the
// topmost graphic; down, up and click go to the nearest handler on the hit object or its parents;
// moving further than pixelDragThreshold screen pixels from the press starts a drag, which
// cancels the click.
class EventSystem : public Component {
public:
    static constexpr const char* kTypeName = "EventSystem";

    int pixelDragThreshold = 10;

    static void DeclareFields(FieldSet<EventSystem>& fields) {
        fields.Add("pixelDragThreshold", &EventSystem::pixelDragThreshold);
    }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // The current event system of world (enabled or not), or nullptr.
    [[nodiscard]] static EventSystem* Current(const World& world);

    // One frame of pointer input (called by the interface system while this one is current and
    // enabled).
    void Process(const Input& input, UiSystem& ui);
    [[nodiscard]] bool IsPointerDown() const { return mPressed; }
    [[nodiscard]] const PointerEventData& Pointer() const { return mData; }

private:
    void Release(bool canceled, UiSystem& ui);

    UiSystem* mSystem = nullptr;
    PointerEventData mData;
    bool mPressed = false;
    Ref<Component> mDown;
    Ref<Component> mClick;
    Ref<Component> mDrag;
};

} // namespace engine
