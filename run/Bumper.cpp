/*
 * Pushes the runner off once, then shows the hit with a swell that eases back and a sound. A
 * collision is first narrowed down to the runner, and its impulse goes through PushFor to
 * TestBumper. Start has to record the resting scale first, because both the swell and the tween's
 * end value come from it.
 */
#include "run/Bumper.h"

#include "core/AudioManager.h"
#include "engine/assets/FieldSet.h"
#include "engine/components/AudioSource.h"
#include "engine/components/Collider.h"
#include "engine/components/Collision.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/tween/TweenManager.h"
#include "run/PadRunner.h"
#include "run/RocketController.h"

#include <glm/geometric.hpp>

#include <cmath>

void Bumper::DeclareFields(engine::FieldSet<Bumper>& fields) {
    fields.Add("force", &Bumper::force).Add("forceVectorZ", &Bumper::forceVectorZ).Add("sfxBump", &Bumper::sfxBump);
}

void Bumper::Start() { scale = GetTransform().LocalScale(); }

glm::vec3 Bumper::PushFor(const glm::vec3& contactImpulse) const {
    const float length = glm::length(contactImpulse);
    // A contact that pushed nothing has no direction: it pushes only forward.
    const glm::vec3 n = length > 0.0f && std::isfinite(length) ? contactImpulse / length : glm::vec3(0.0f);
    // The impulse's strength is already divided out, so only its direction counts. With force 500
    // and forceVectorZ 0.5, the direction (0.6, 0, 0.8) gives (300, 0, 650).
    return {n.x * force, 0.0f, (n.z + forceVectorZ) * force};
}

void Bumper::OnCollisionEnter(const engine::Collision& collision) {
    if (!armed || collision.OtherCollider == nullptr) return;
    RocketController* runner = PadRunner(*collision.OtherCollider);
    if (runner == nullptr) return;
    // Cleared only once the runner is recognised, so contacts with other things do not use up the
    // push.
    armed = false;
    runner->TestBumper(PushFor(collision.Impulse));

    engine::Transform& transform = GetTransform();
    transform.SetLocalScale({kSwellFactor * scale.x, scale.y, kSwellFactor * scale.z});
    if (auto* tweens = GetWorld().Service<engine::TweenManager>()) {
        // The object may be gone before the tween ends, so the lambdas hold a Ref and test it on
        // each call.
        const engine::Ref<engine::GameObject> target(&GetGameObject());
        tweens->To([target] { return target ? target->GetTransform().LocalScale() : glm::vec3(1.0f); },
                   [target](const glm::vec3& value) {
                       if (target) target->GetTransform().SetLocalScale(value);
                   },
                   scale, kSettleSeconds)
            .SetEase(engine::Ease::OutSine)
            .SetTarget(&GetGameObject());
    }
    if (AudioManager::instance != nullptr) AudioManager::instance->PlaySfx(sfxBump.Get());
}
