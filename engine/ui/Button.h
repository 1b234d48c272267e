#pragma once

#include "engine/events/Event.h"
#include "engine/ui/Selectable.h"

#include <string>

namespace engine {

// A pressable button: a click (down and up over it, no drag between) while it is interactable
// raises onClick, then sends onClickMethod to onClickTarget's object when the scene names one
// (how scene and template files bind buttons to their handlers).
class Button : public Selectable, public IPointerClickHandler {
public:
    static constexpr const char* kTypeName = "Button";

    Ref<GameObject> onClickTarget;
    std::string onClickMethod;
    Event<> onClick;

    static void DeclareFields(FieldSet<Button>& fields);

    void OnPointerClick(PointerEventData& data) override;
    // What a click does (tests and scripted flows press buttons through it too).
    virtual void Press();
};

} // namespace engine
