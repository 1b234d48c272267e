/*
 * Swaps in a model for the ramp's placement when the game object starts, then leaves each frame to
 * the base update.
 */
#include "run/Ramp.h"

#include "engine/assets/FieldSet.h"
#include "engine/scene/GameObject.h"
#include "run/CityLook.h"

void Ramp::DeclareFields(engine::FieldSet<Ramp>& fields) {
    fields.Add("model", &Ramp::model).Add("placement", &Ramp::placement);
}

const char* Ramp::ModelSlot(Placement placement) {
    switch (placement) {
        case Placement::Straight: return "rampModelStraight";
        case Placement::End: return "rampModelEnd";
        case Placement::Start: break;
    }
    return "rampModelStart";
}

void Ramp::Start() {
    // A null result means no swap took place, so the layer is set only on a replacement model.
    if (engine::GameObject* replacement = CityLook::SwapModel(*this, model, ModelSlot(placement))) {
        replacement->SetLayerRecursively(kPlatformLayer);
    }
}

void Ramp::Update() { (void)BaseUpdate(); }
