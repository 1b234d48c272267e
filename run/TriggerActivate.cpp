/*
 * Hides the listed objects at start and shows them all when something on the runner's layer enters
 * the trigger. Nothing hides them again here.
 */
#include "run/TriggerActivate.h"

#include "engine/assets/FieldSet.h"
#include "engine/components/Collider.h"
#include "engine/scene/GameObject.h"
#include "run/RocketController.h"

void TriggerActivate::DeclareFields(engine::FieldSet<TriggerActivate>& fields) {
    fields.Add("activateObjects", &TriggerActivate::activateObjects);
}

void TriggerActivate::Start() {
    for (engine::Ref<engine::GameObject>& object : activateObjects) {
        // Empty references are skipped, so a gap in the list is harmless to the rest.
        if (object) object->SetActive(false);
    }
}

void TriggerActivate::OnTriggerEnter(engine::Collider& other) {
    if (other.GetGameObject().Layer() != RocketController::kLayerRunner) return;
    for (engine::Ref<engine::GameObject>& object : activateObjects) {
        if (object) object->SetActive(true);
    }
}
