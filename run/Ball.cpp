/*
 * Animates the ball's scale on hits and kicks and runs the burst of a breakable one. Start records
 * the resting scale, from which HitScale and BumpScale compute a deformed one; ScaleAndSettle
 * tweens there and back. A hard enough contact with the deadly layer moves state from Normal to
 * Broke, which ends collision handling and starts BreakRoutine. That routine hides the shell,
 * announces the break and schedules DoDestroy.
 */
#include "run/Ball.h"

#include "core/AudioManager.h"
#include "engine/assets/FieldSet.h"
#include "engine/components/AudioSource.h"
#include "engine/components/Collider.h"
#include "engine/components/Collision.h"
#include "engine/components/ParticleSystem.h"
#include "engine/components/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/scene/World.h"
#include "engine/tween/TweenManager.h"
#include "run/CityLook.h"

#include <glm/geometric.hpp>

#include <cmath>

void Ball::DeclareFields(engine::FieldSet<Ball>& fields) {
    fields.Add("body", &Ball::body)
        .Add("model", &Ball::model)
        .Add("canBreak", &Ball::canBreak)
        .Add("bumpAnimation", &Ball::bumpAnimation)
        .Add("hitAnimation", &Ball::hitAnimation)
        .Add("sfxBreak", &Ball::sfxBreak)
        .Add("particlesDestroy", &Ball::particlesDestroy);
}

// BreakRoutine invokes DoDestroy by the name given here, so the two strings must match.
void Ball::DeclareMethods(engine::MethodSet<Ball>& methods) {
    methods.Add("DoBumbAnimation", &Ball::DoBumbAnimation).Add("DoDestroy", &Ball::DoDestroy);
}

// Until this has run, rigidBody is empty and OnCollisionEnter ignores contacts.
void Ball::Start() {
    (void)CityLook::SwapModel(*this, model, kModelSlot);
    rigidBody.Reset(GetComponent<engine::Rigidbody>());
    originalScale = GetTransform().LocalScale();
}

// Shrinks the axis that was hit and widens a neighbour by the same amount. At scale (1, 1, 1) a
// normal of (0, 1, 0) gives (1.3, 0.7, 1). The amounts all come from the x scale, so the result
// suits a ball of even scale.
glm::vec3 Ball::HitScale(const glm::vec3& v) const {
    const glm::vec3& s = originalScale;
    const float a = kSquash * s.x * std::abs(v.x);
    const float b = kSquash * s.x * std::abs(v.y);
    const float c = kSquash * s.x * std::abs(v.z);
    return {s.x - a + b, s.y + a - b + c, s.z - c};
}

// A scale of (2, 2, 2) becomes (3, 2, 1): wider in x, flatter in z.
glm::vec3 Ball::BumpScale() const {
    const glm::vec3& s = originalScale;
    return {1.5f * s.x, s.y, s.z - 0.5f * s.x};
}

void Ball::ScaleAndSettle(const glm::vec3& squashed) {
    auto* tweens = GetWorld().Service<engine::TweenManager>();
    if (tweens == nullptr) return;
    // The tweens can outlive the ball, so they hold a weak handle and skip the write once it is
    // gone.
    const engine::Ref<engine::GameObject> self(&GetGameObject());
    auto get = [self] { return self ? self->GetTransform().LocalScale() : glm::vec3(1.0f); };
    auto set = [self](const glm::vec3& value) {
        if (self) self->GetTransform().SetLocalScale(value);
    };
    tweens->To(get, set, squashed, kSquashSeconds).SetEase(engine::Ease::OutQuad).SetTarget(&GetGameObject());
    // Starts 0.25 s in, after the 0.15 s squash and a 0.1 s hold, and ends at 0.4 s on the
    // recorded scale.
    tweens->To(get, set, originalScale, kSquashSeconds)
        .SetEase(engine::Ease::InQuad)
        .SetDelay(kSquashSeconds + kSettleDelaySeconds)
        .SetTarget(&GetGameObject());
}

void Ball::DoBumbAnimation() {
    if (bumpAnimation) ScaleAndSettle(BumpScale());
}

void Ball::OnCollisionEnter(const engine::Collision& collision) {
    const engine::Rigidbody* own = rigidBody.Get();
    if (state != State::Normal || own == nullptr) return;
    // Dividing by mass makes the limit a change of speed: at mass 5 an impulse of 50 is ignored,
    // 60 counts. Breaking needs this too.
    if (glm::length(collision.Impulse) / own->Mass() <= kHitImpulsePerMass) return;
    if (hitAnimation && !collision.Contacts.empty()) {
        // Local scale works along the ball's own axes, so the world normal is turned into them
        // first.
        ScaleAndSettle(HitScale(GetTransform().InverseTransformDirection(collision.Contacts.front().Normal)));
    }
    if (canBreak && collision.OtherObject != nullptr && collision.OtherObject->Layer() == kDeadlyLayer) {
        // Set before the routine starts, so a further contact cannot start a second burst.
        state = State::Broke;
        StartRoutine(BreakRoutine());
    }
}

engine::Routine Ball::BreakRoutine() {
    if (auto* collider = GetComponent<engine::Collider>()) collider->SetEnabled(false);
    if (engine::Rigidbody* own = rigidBody.Get()) {
        own->SetVelocity(glm::vec3(0.0f));
        own->SetAngularVelocity(glm::vec3(0.0f));
    }
    if (engine::ParticleSystem* burst = particlesDestroy.Get()) {
        burst->GetGameObject().SetActive(true);
        burst->Play();
    }
    engine::GameObject* shell = body.Get();
    auto* tweens = GetWorld().Service<engine::TweenManager>();
    if (shell != nullptr && tweens != nullptr) {
        // Clears tweens tagged with the shell, so none competes with the swelling; squash tweens
        // are tagged with the ball's own object.
        tweens->KillTarget(shell);
        const engine::Ref<engine::GameObject> target(shell);
        tweens->To([target] { return target ? target->GetTransform().LocalScale() : glm::vec3(1.0f); },
                   [target](const glm::vec3& value) {
                       if (target) target->GetTransform().SetLocalScale(value);
                   },
                   glm::vec3(kBurstScale), kBurstSeconds)
            .SetEase(engine::Ease::OutQuad)
            .SetTarget(shell);
    }
    co_await engine::WaitForSeconds(kBurstSeconds);
    if (AudioManager::instance != nullptr) AudioManager::instance->PlaySfx(sfxBreak.Get());
    // Checked again because the shell may have gone during the wait.
    if (body) body->GetTransform().SetLocalScale(glm::vec3(0.0f));
    co_await engine::NextFrame();
    Invoke("DoDestroy", kDestroyDelaySeconds);
    // Listeners get a ball that still exists; its removal is 4 s away, or sooner if BaseUpdate
    // releases it first.
    OnDestroyed.Raise(*this);
}

void Ball::DoDestroy() { GetWorld().Destroy(GetGameObject()); }
