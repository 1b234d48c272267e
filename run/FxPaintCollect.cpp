/*
 * Runs one floating number from its setup to its return to the pool. The manager calls SetCount
 * and SetColor, then PlayCoin or PlayMove; tweens change the position, scale and alpha while
 * routines time the steps. A coin number drifts, fades and is released, while a moving one pops
 * up, attaches to the manager's object, shrinks and is released. Update can cut either path short.
 * `moving` keeps the attach from starting twice, and `mReleased` blocks late calls once the number
 * has been given back.
 */
#include "run/FxPaintCollect.h"

#include "engine/assets/FieldSet.h"
#include "engine/components/Text.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/tween/TweenManager.h"
#include "run/FxPaintCollectManager.h"
#include "run/IRoomCulling.h"
#include "run/RocketController.h"

#include <charconv>
#include <string>

void FxPaintCollect::DeclareFields(engine::FieldSet<FxPaintCollect>& fields) {
    fields.Add("text", &FxPaintCollect::text).Add("scaleOrig", &FxPaintCollect::scaleOrig);
}

engine::Transform* FxPaintCollect::label() const {
    engine::Text* label = text.Get();
    return label != nullptr ? &label->GetTransform() : nullptr;
}

void FxPaintCollect::SetCount(int count) {
    mCount = count;
    // Arms the number for a new use. While this is true, Update, StartAttach and ReleaseMe return
    // at once, so SetCount must come before PlayCoin or PlayMove.
    mReleased = false;
    // "+" and at most 11 digits and a sign: short enough to stay in the string's own buffer.
    char buffer[16];
    // to_chars writes a sign only for negative values, so the plus is put in by hand.
    buffer[0] = '+';
    const auto result = std::to_chars(buffer + 1, buffer + sizeof buffer, count);
    if (engine::Text* label = text.Get()) {
        // to_chars adds no terminating zero, so result.ptr marks the end: 12 gives "+12" with ptr
        // at buffer + 3.
        label->SetText(std::string(buffer, result.ptr));
        // Also undoes the shrink to zero of an earlier Attach. PlayMove reads this scale back as
        // the end size of its fast pop, so with scaleOrig 1 a count of 3 pops to 1.2.
        label->GetTransform().SetLocalScale(count >= 3 ? scaleOrig * 1.2f : scaleOrig);
    }
}

void FxPaintCollect::SetColor(const engine::Color& color) {
    // Replaces the alpha too, which CoinAnimation fades towards 0.
    if (engine::Text* label = text.Get()) label->SetColor(color);
}

void FxPaintCollect::RunOnManager(engine::Routine routine) {
    FxPaintCollectManager* manager = mManager.Get();
    if (manager == nullptr) return;
    // Three slots: the animation, the attach, and one spare for an attach started by the runner
    // passing while the first attach still waits.
    for (engine::RoutineHandle& slot : mRoutines) {
        if (!slot.Valid()) {
            slot = manager->StartRoutine(std::move(routine));
            return;
        }
    }
    // With all slots taken, the last routine is stopped before its handle is overwritten;
    // otherwise ReleaseMe could no longer stop it.
    manager->StopRoutine(mRoutines.back());
    mRoutines.back() = manager->StartRoutine(std::move(routine));
}

void FxPaintCollect::KillTweens() {
    if (auto* tweens = GetWorld().Service<engine::TweenManager>()) {
        // Two targets, because the offset tweens are registered on the number's own object, while
        // the scale and fade tweens are registered on the label's.
        tweens->KillTarget(&GetGameObject());
        if (engine::Transform* shown = label()) tweens->KillTarget(&shown->GetGameObject());
    }
}

// Moves one local axis (0 = x, 1 = y, 2 = z) by a relative amount: from z = 40, a `by` of 15 ends
// at 55.
void FxPaintCollect::TweenOffset(int axis, float by, float seconds) {
    auto* tweens = GetWorld().Service<engine::TweenManager>();
    if (tweens == nullptr) return;
    const engine::Ref<engine::GameObject> self(&GetGameObject());
    tweens->To([self, axis] { return self ? self->GetTransform().LocalPosition()[axis] : 0.0f; },
               [self, axis](float value) {
                   if (!self) return;
                   // The position is read afresh and one axis replaced, so tweens on y and z can
                   // run together without undoing each other.
                   glm::vec3 position = self->GetTransform().LocalPosition();
                   position[axis] = value;
                   self->GetTransform().SetLocalPosition(position);
               },
               by, seconds)
        .SetRelative()
        .SetEase(engine::Ease::OutCubic)
        .SetTarget(&GetGameObject())
        .SetLink([self] { return self.Exists(); });
}

void FxPaintCollect::TweenLabelScale(const glm::vec3& from, const glm::vec3& to, float seconds, engine::Ease ease) {
    auto* tweens = GetWorld().Service<engine::TweenManager>();
    engine::Transform* shown = label();
    if (tweens == nullptr || shown == nullptr) return;
    // Set at once, so the label does not show at its old size before the tween's first step, and
    // the tween starts from this value.
    shown->SetLocalScale(from);
    const engine::Ref<engine::GameObject> target(&shown->GetGameObject());
    tweens->To([target] { return target ? target->GetTransform().LocalScale() : glm::vec3(0.0f); },
               [target](const glm::vec3& scale) {
                   if (target) target->GetTransform().SetLocalScale(scale);
               },
               to, seconds)
        .SetEase(ease)
        .SetTarget(&shown->GetGameObject())
        .SetLink([target] { return target.Exists(); });
}

void FxPaintCollect::PlayCoin(FxPaintCollectManager& manager) {
    mManager.Reset(&manager);
    moving = false;
    // Selects the branch in Update that releases the number once the camera rig has passed it.
    outofscreenDetection = true;
    // CoinAnimation releases the number after 0.66 seconds, before this 1.2-second tween ends.
    // With OutCubic that is 1 - 0.45^3, about 0.91 of the way, or some 13.6 of the 15 units.
    TweenOffset(2, 15.0f, 1.2f);
    TweenOffset(1, 1.0f, 0.4f);
    RunOnManager(CoinAnimation());
}

engine::Routine FxPaintCollect::CoinAnimation() {
    co_await engine::WaitForSeconds(0.33);
    if (auto* tweens = GetWorld().Service<engine::TweenManager>(); tweens != nullptr && text) {
        const engine::Ref<engine::Text> label = text;
        tweens->To([label] { return label ? label->GetColor().a : 0.0f; },
                   [label](float alpha) {
                       if (!label) return;
                       engine::Color color = label->GetColor();
                       color.a = alpha;
                       label->SetColor(color);
                   },
                   0.0f, 0.33f)
            .SetTarget(&label->GetGameObject())
            .SetLink([label] { return label.Exists(); });
    }
    // As long as the fade, so the number is released when it has become invisible.
    co_await engine::WaitForSeconds(0.33);
    ReleaseMe();
}

void FxPaintCollect::PlayMove(FxPaintCollectManager& manager, float ttl, bool slow) {
    mManager.Reset(&manager);
    moving = false;
    outofscreenDetection = false;
    nextParent.Reset(&manager.GetGameObject());
    moveWaitTime = ttl;
    // Called as the move begins, not when it ends, so an early release does not lose the count.
    if (Completed) Completed();
    // Read before TweenLabelScale sets the label to zero. The slow pop ignores it and ends at 1.3
    // whatever the count.
    const glm::vec3 shown = label() != nullptr ? label()->LocalScale() : scaleOrig;
    if (slow) {
        TweenOffset(1, 1.5f, 0.3f);
        TweenLabelScale(glm::vec3(0.0f), glm::vec3(1.3f), 1.0f, engine::Ease::OutElastic);
    } else {
        TweenOffset(1, 1.0f, 0.5f);
        TweenLabelScale(glm::vec3(0.0f), shown, 0.5f, engine::Ease::OutElastic);
    }
    RunOnManager(MoveAnimation(slow));
}

engine::Routine FxPaintCollect::MoveAnimation(bool /*slow*/) {
    co_await engine::WaitForSeconds(0.5);
    if (!moving) StartAttach();
}

void FxPaintCollect::StartAttach() {
    // MoveAnimation calls this after half a second, and Update as soon as the runner reaches the
    // number. Whichever comes first sets `moving`, and the other call does nothing.
    if (moving || mReleased) return;
    moving = true;
    RunOnManager(Attach());
}

engine::Routine FxPaintCollect::Attach() {
    // Keeps the world pose, so the number does not jump as it changes parent.
    if (engine::GameObject* parent = nextParent.Get()) GetTransform().SetParent(&parent->GetTransform(), true);
    GetTransform().SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    // The offset tweens write local positions worked out under the old parent, so they must end
    // before the next step. This also freezes a pop still under way, such as the slow one of 1
    // second.
    KillTweens();
    if (moveWaitTime > 0.0f) co_await engine::WaitForSeconds(moveWaitTime);
    // Shrinks from whatever scale the pop had reached. A fast number with a ttl of 0.5 lasts at
    // most about 1.5 seconds: 0.5 before the attach, 0.5 waiting and 0.5 shrinking.
    if (engine::Transform* shown = label()) TweenLabelScale(shown->LocalScale(), glm::vec3(0.0f), 0.5f, engine::Ease::InCubic);
    co_await engine::WaitForSeconds(0.5);
    ReleaseMe();
}

void FxPaintCollect::Update() {
    if (mReleased) return;
    const RocketController* runner = RocketController::instance;
    if (runner == nullptr) {
        ReleaseMe();
        return;
    }
    const float z = GetTransform().Position().z;
    if (!outofscreenDetection) {
        if (!moving && runner->GetTransform().Position().z >= z) StartAttach();
    } else if (const IRoomCulling* culling = IRoomCulling::current; culling != nullptr && culling->CameraRigZ() > z) {
        ReleaseMe();
    }
}

void FxPaintCollect::ReleaseMe() {
    if (mReleased) return;
    // Set first, so a second call during the cleanup returns at once.
    mReleased = true;
    KillTweens();
    // A routine may be the caller: stopping it here is safe, it does not resume again.
    if (FxPaintCollectManager* manager = mManager.Get()) {
        for (engine::RoutineHandle& slot : mRoutines) {
            if (slot.Valid()) manager->StopRoutine(slot);
            // Emptied so that the next use finds its slots free.
            slot = {};
        }
    }
    moving = false;
    Completed = nullptr;
    // Last, when the tweens, routines and callback of this use are gone.
    DoDestroy();
}
