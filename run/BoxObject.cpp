/*
 * Tries the city's model once at start, then gives the shown model one randomly picked rotation.
 */
#include "run/BoxObject.h"

#include "core/MyRandom.h"
#include "engine/assets/FieldSet.h"
#include "engine/scene/GameObject.h"
#include "run/CityLook.h"

void BoxObject::DeclareFields(engine::FieldSet<BoxObject>& fields) {
    fields.Add("sideProp", &BoxObject::sideProp).Add("rotations", &BoxObject::rotations).Add("model", &BoxObject::model);
}

void BoxObject::Start() {
    (void)CityLook::SwapModel(*this, model, kModelSlot);
    // Read after the swap attempt, so a model placed in this field by it is the one that gets
    // turned.
    engine::GameObject* shown = model.Get();
    if (shown == nullptr || rotations.empty()) return;
    const int pick = MyRandom::Range(0, static_cast<int>(rotations.size()));
    shown->GetTransform().SetLocalEulerAngles(rotations[static_cast<std::size_t>(pick)]);
}

void BoxObject::Update() {
    if (!sideProp) (void)BaseUpdate();
}
