/*
 * Swaps in the city's barrier model at Start; the result is ignored, since a city may have none.
 */
#include "run/Barrier.h"

#include "engine/assets/FieldSet.h"
#include "engine/scene/GameObject.h"
#include "run/CityLook.h"

void Barrier::DeclareFields(engine::FieldSet<Barrier>& fields) { fields.Add("model", &Barrier::model); }

void Barrier::Start() { (void)CityLook::SwapModel(*this, model, kModelSlot); }
