#pragma once

#include "engine/assets/Color.h"
#include "engine/assets/FieldSet.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerHandlers.h"

namespace engine {

enum class SelectionState { Normal, Pressed, Disabled };

// Base of the widgets a finger presses: whether it reacts (interactable, and every canvas group
// above it interactable), its state, and the state's tint on its target graphic (its own graphic
// when none is set). Derived widgets override the pointer steps and call the base first.
class Selectable : public Component, public IPointerDownHandler, public IPointerUpHandler {
public:
    static constexpr const char* kTypeName = "Selectable";

    bool interactable = true;
    Ref<Graphic> targetGraphic;
    Color normalColor = Color::White();
    Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    static void DeclareFields(FieldSet<Selectable>& fields);

    void Awake() override;
    void Update() override;
    void OnDisable() override;
    void OnPointerDown(PointerEventData& data) override;
    void OnPointerUp(PointerEventData& data) override;

    [[nodiscard]] bool IsInteractable() const;
    [[nodiscard]] SelectionState State() const;
    [[nodiscard]] bool IsPressed() const { return mPressed; }

protected:
    void ApplyTint();

private:
    bool mPressed = false;
};

} // namespace engine
