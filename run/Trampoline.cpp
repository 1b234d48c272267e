/*
 * Launches the runner once and animates the pad's inner part. The first trigger entry by a runner
 * marks the pad used, disables its collider, applies the jump and starts two tweens.
 */
#include "run/Trampoline.h"

#include "engine/assets/FieldSet.h"
#include "engine/components/Collider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/tween/TweenManager.h"
#include "run/PadRunner.h"
#include "run/RocketController.h"

void Trampoline::DeclareFields(engine::FieldSet<Trampoline>& fields) {
    fields.Add("jumpImpulse", &Trampoline::jumpImpulse).Add("modelInner", &Trampoline::modelInner);
}

void Trampoline::OnTriggerEnter(engine::Collider& other) {
    if (mUsed) return;
    RocketController* runner = PadRunner(other);
    if (runner == nullptr) return;
    // Set before the jump, so any further entry returns at the top even if the pad has no collider
    // to disable.
    mUsed = true;
    if (auto* own = GetComponent<engine::Collider>()) own->SetEnabled(false);
    runner->TrampolineJump(jumpImpulse);
    Spring();
}

void Trampoline::Spring() {
    engine::GameObject* inner = modelInner.Get();
    auto* tweens = GetWorld().Service<engine::TweenManager>();
    // Without an inner part or tween manager the jump still happens, only the animation is
    // skipped.
    if (inner == nullptr || tweens == nullptr) return;
    const engine::Ref<engine::GameObject> target(inner);
    auto getY = [target] { return target ? target->GetTransform().LocalPosition().y : 0.0f; };
    auto setY = [target](float y) {
        if (!target) return;
        // Reads the current position first so that x and z survive the write.
        glm::vec3 position = target->GetTransform().LocalPosition();
        position.y = y;
        target->GetTransform().SetLocalPosition(position);
    };
    tweens->To(getY, setY, kSpringHeight, kSpringSeconds)
        .SetEase(engine::Ease::OutElastic)
        .SetDelay(kSpringDelaySeconds)
        .SetTarget(inner);
    // Both delays count from the same moment: the rise to 0.75 runs from 0.01 to 0.51 seconds, the
    // return to 0 from 1.0 to 2.0.
    tweens->To(getY, setY, 0.0f, kReturnSeconds)
        .SetEase(engine::Ease::OutSine)
        .SetDelay(kReturnDelaySeconds)
        .SetTarget(inner);
}
