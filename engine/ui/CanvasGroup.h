#pragma once

#include "engine/assets/FieldSet.h"
#include "engine/scene/Component.h"

namespace engine {

// One alpha for an interface object and all its children, and whether they take input: with
// interactable false no widget below reacts; with blocksRaycasts false pointers pass through
// everything below it. Nested groups multiply their alphas.
class CanvasGroup : public Component {
public:
    static constexpr const char* kTypeName = "CanvasGroup";

    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;

    static void DeclareFields(FieldSet<CanvasGroup>& fields) {
        fields.Add("alpha", &CanvasGroup::alpha)
            .Add("interactable", &CanvasGroup::interactable)
            .Add("blocksRaycasts", &CanvasGroup::blocksRaycasts);
    }
    void OnDestroy() override;
};

} // namespace engine
