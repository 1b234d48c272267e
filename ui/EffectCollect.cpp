/*
 * Places an effect at a source, moves it to a target and then runs a callback. The flight starts
 * from wherever the effect stands, so one of the two source methods is called before an animation.
 * Both animations share the routine Fly and differ in the scale-in and the flight time; the extra
 * value waits in a member until the callback gets it.
 */
#include "ui/EffectCollect.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/UiTweens.h"
#include "ui/CanvasExtensions.h"

void EffectCollect::SetSourceSameCanvas(const engine::Transform& source, glm::vec2 offset) {
    GetTransform().SetPosition(source.Position() + glm::vec3(offset, 0.0f));
    glm::vec3 local = GetTransform().LocalPosition();
    // Puts the effect on its parent's plane, whatever depth the source had.
    local.z = 0.0f;
    GetTransform().SetLocalPosition(local);
}

void EffectCollect::SetSource(const engine::Canvas& canvas, const engine::Transform& source, glm::vec2 offset) {
    // The offset is added after the conversion, so it is in canvas units here, while
    // SetSourceSameCanvas adds it in world space.
    const glm::vec2 p = CanvasExtensions::WorldToCanvas(canvas, source.Position(), nullptr) + offset;
    GetTransform().SetLocalPosition({p, 0.0f});
}

void EffectCollect::RunAnimation(engine::Transform& target, Callback completed, int extraValue) {
    extra = extraValue;
    StartRoutine(Fly(engine::Ref<engine::GameObject>(&target.GetGameObject()), std::move(completed), true));
}

void EffectCollect::RunAnimationNoScale(engine::Transform& target, Callback completed, int extraValue) {
    extra = extraValue;
    StartRoutine(Fly(engine::Ref<engine::GameObject>(&target.GetGameObject()), std::move(completed), false));
}

engine::Routine EffectCollect::Fly(engine::Ref<engine::GameObject> target, Callback completed, bool scaleIn) {
    engine::TweenManager* tweens = GetWorld().Service<engine::TweenManager>();
    if (scaleIn && tweens != nullptr) {
        GetTransform().SetLocalScale(glm::vec3(0.0f));
        engine::UiTweens::Scale(*tweens, GetTransform(), glm::vec3(1.0f), 0.3f);
        // Waits 0.2 of the 0.3 seconds of growth, so the flight begins while the effect is still
        // growing.
        co_await engine::WaitForSeconds(0.2);
    }
    const float flight = scaleIn ? 1.0f : 0.8f;
    // The target may have gone during the wait; there is no flight then, but the callback still
    // runs.
    if (const engine::GameObject* goal = target.Get(); goal != nullptr && tweens != nullptr) {
        // The target's place in the effect's parent space.
        const engine::Transform* parent = GetTransform().Parent();
        // The end point is fixed here, so a target that moves later is not followed.
        glm::vec3 end = parent != nullptr ? parent->InverseTransformPoint(goal->GetTransform().Position()) : goal->GetTransform().Position();
        end.z = 0.0f;
        // The tween's functions hold this reference instead of a raw pointer, so they do nothing
        // harmful once the effect is gone.
        engine::Ref<engine::GameObject> self(&GetGameObject());
        tweens->To([self] { return self.Get() != nullptr ? self.Get()->GetTransform().LocalPosition() : glm::vec3(0.0f); },
                   [self](glm::vec3 p) { if (engine::GameObject* o = self.Get()) o->GetTransform().SetLocalPosition(p); }, end, flight)
            .SetEase(engine::Ease::InExpo)
            .SetTarget(&GetGameObject());
    }
    // One second covers both flights: it matches the 1.0 of the scaled one and leaves 0.2 after
    // the 0.8 of the other.
    co_await engine::WaitForSeconds(1.0);
    if (completed) completed(extra);
}
