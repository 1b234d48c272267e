/*
 * Starts an endless, linear spin tween on a model and returns at once; the tween manager does the
 * turning from then on.
 */
#include "run/SpinModel.h"

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/scene/World.h"
#include "engine/tween/TweenManager.h"

void SpinModel(engine::Component& owner, engine::GameObject* model, float secondsPerTurn) {
    auto* tweens = owner.GetWorld().Service<engine::TweenManager>();
    // Written as a negated comparison so that a NaN period is refused along with zero and negative
    // ones.
    if (model == nullptr || tweens == nullptr || !(secondsPerTurn > 0.0f)) return;
    const engine::Ref<engine::GameObject> target(model);
    // The lambdas outlive this call, so they hold a Ref and test it instead of keeping the raw
    // pointer.
    tweens->Rotate([target] { return target ? target->GetTransform().LocalEulerAngles() : glm::vec3(0.0f); },
                   [target](const glm::vec3& angles) {
                       if (target) target->GetTransform().SetLocalEulerAngles(angles);
                   },
                   glm::vec3(0.0f, 360.0f, 0.0f), secondsPerTurn)
        .SetRelative()
        .SetLoops(-1, engine::LoopType::Incremental)
        .SetEase(engine::Ease::Linear)
        .SetTarget(model)
        .SetLink([target] { return target.Exists(); });
}
