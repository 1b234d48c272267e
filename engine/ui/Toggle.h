#pragma once

#include "engine/events/Event.h"
#include "engine/ui/Selectable.h"

namespace engine {

// A two-state switch: a click flips isOn and raises onValueChanged; graphic (the check mark) shows
// only while it is on.
class Toggle : public Selectable, public IPointerClickHandler {
public:
    static constexpr const char* kTypeName = "Toggle";

    bool isOn = true;
    Ref<Graphic> graphic;
    Event<bool> onValueChanged;

    static void DeclareFields(FieldSet<Toggle>& fields);

    void Start() override;
    void OnPointerClick(PointerEventData& data) override;

    void SetIsOn(bool on);
    // Shows the state without raising onValueChanged.
    void SetIsOnWithoutNotify(bool on);

private:
    void ShowState();
};

} // namespace engine
