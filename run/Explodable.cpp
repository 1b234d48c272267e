/*
 * On the first touch by the runner layer, gathers the colliders in a sphere set back from the prop
 * and applies an explosion force to their rigid bodies. Awake() makes sure the divisor used for
 * that offset is usable.
 */
#include "run/Explodable.h"

#include "engine/assets/FieldSet.h"
#include "engine/components/Collider.h"
#include "engine/components/Collision.h"
#include "engine/components/Physics.h"
#include "engine/components/Rigidbody.h"
#include "engine/log/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

#include <cmath>

void Explodable::DeclareFields(engine::FieldSet<Explodable>& fields) {
    fields.Add("radius", &Explodable::radius)
        .Add("power", &Explodable::power)
        .Add("upwardsModifier", &Explodable::upwardsModifier)
        .Add("centerZModifier", &Explodable::centerZModifier)
        .Add("exploded", &Explodable::exploded);
}

void Explodable::Awake() {
    mInRange.reserve(16);
    // A zero would put the centre at infinity.
    if (centerZModifier == 0.0f || !std::isfinite(centerZModifier)) {
        engine::LogWarningF("Explodable: centerZModifier {} on \"{}\" is invalid; using {}", centerZModifier,
                            GetGameObject().Name(), kDefaultCenterZModifier);
        centerZModifier = kDefaultCenterZModifier;
    }
}

void Explodable::OnCollisionEnter(const engine::Collision& collision) {
    if (exploded || collision.Other().Layer() != kRunnerLayer) return;
    auto* physics = GetWorld().Service<engine::Physics>();
    if (physics == nullptr) return;
    // Set only once physics is available, so a touch without it does not use up the one explosion.
    exploded = true;
    // Radius 5 with a modifier of 1 puts the centre 5 behind the prop in z, a modifier of 2 puts
    // it 2.5 behind, and a negative one moves it ahead.
    const glm::vec3 centre = GetTransform().Position() - glm::vec3(0.0f, 0.0f, radius / centerZModifier);
    mInRange.clear();
    (void)physics->OverlapSphere(centre, radius, mInRange);
    for (engine::Collider* collider : mInRange) {
        // Only a body on the collider's own object is pushed; colliders without one, such as fixed
        // scenery, are passed over.
        if (auto* body = collider->GetGameObject().GetComponent<engine::Rigidbody>()) {
            body->AddExplosionForce(power, centre, radius, upwardsModifier);
        }
    }
}
