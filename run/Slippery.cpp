/*
 * Switches the runner's sliding on at trigger entry and off at exit, passing this patch's force
 * and drag. Colliders for which PadRunner gives no runner are ignored.
 */
#include "run/Slippery.h"

#include "engine/assets/FieldSet.h"
#include "engine/components/Collider.h"
#include "engine/log/Log.h"
#include "run/PadRunner.h"
#include "run/RocketController.h"

void Slippery::DeclareFields(engine::FieldSet<Slippery>& fields) {
    fields.Add("zForce", &Slippery::zForce).Add("drag", &Slippery::drag);
}

void Slippery::OnTriggerEnter(engine::Collider& other) {
    RocketController* runner = PadRunner(other);
    if (runner == nullptr) return;
    engine::LogInfo("sliding yes");
    // The force has only a z part, so nothing pushes sideways or up.
    runner->SetSlidingOn({0.0f, 0.0f, zForce}, drag);
}

void Slippery::OnTriggerExit(engine::Collider& other) {
    RocketController* runner = PadRunner(other);
    if (runner == nullptr) return;
    engine::LogInfo("sliding nope");
    runner->SetSlidingOff();
}
