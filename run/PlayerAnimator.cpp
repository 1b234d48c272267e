/*
 * Turns run state into animator parameters, playback speed, a yaw tween and face changes on the
 * hero model below this object. Calls reach the model through characterLoader, which searches
 * again while its cached reference is empty, so a model that appears after Awake is still picked
 * up. Without a model, or without the animator or face a call needs, that call does nothing.
 */
#include "run/PlayerAnimator.h"

#include "core/MyRandom.h"
#include "engine/components/Animator.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/tween/TweenManager.h"
#include "run/IHeroFace.h"
#include "run/IHeroModel.h"

#include <glm/glm.hpp>

namespace {

// Share of the gap to the target closed per call, not per second: from 1.0 toward 2.0 the first
// call gives 1.1 and the second 1.19.
constexpr float kSpeedBlend = 0.1f;

engine::Animator* AnimatorOf(IHeroModel* model) {
    return model != nullptr ? model->GetAnimator() : nullptr;
}

} // namespace

void PlayerAnimator::Awake() {
    mLoader.Reset(GetGameObject().GetComponentInChildren<IHeroModel>(true));
}

IHeroModel* PlayerAnimator::characterLoader() const {
    if (!mLoader) mLoader.Reset(GetGameObject().GetComponentInChildren<IHeroModel>(true));
    return mLoader.Get();
}

// A run speed of 9 aims at playback speed 1.0 and 18 at 2.0; the blend spreads the change over
// several calls.
void PlayerAnimator::UpdateAnimationSpeed(float speed) {
    engine::Animator* animator = AnimatorOf(characterLoader());
    if (animator == nullptr) return;
    animator->SetSpeed(glm::mix(animator->Speed(), speed / SPEED_SCALE, kSpeedBlend));
}

void PlayerAnimator::SetJump(bool jumping) {
    engine::Animator* animator = AnimatorOf(characterLoader());
    if (animator == nullptr) return;
    // Drops the blended run rate at both the start and the end of a jump; later speed updates
    // blend on from 1.
    animator->SetSpeed(1.0f);
    animator->SetBool("Jump", jumping);
}

void PlayerAnimator::SetGrounded(bool grounded) {
    if (engine::Animator* animator = AnimatorOf(characterLoader())) animator->SetBool("Falling", !grounded);
}

void PlayerAnimator::SetRailing(bool railing) {
    if (engine::Animator* animator = AnimatorOf(characterLoader())) animator->SetBool("Railing", railing);
}

// The animator's object turns about its up axis (the trampoline flip), ease in-out quadratic.
void PlayerAnimator::SetTrampJump(float degrees, float seconds) {
    engine::Animator* animator = AnimatorOf(characterLoader());
    auto* tweens = GetWorld().Service<engine::TweenManager>();
    if (animator == nullptr || tweens == nullptr) return;
    engine::GameObject& object = animator->GetGameObject();
    const engine::Ref<engine::GameObject> target(&object);
    const float startYaw = object.GetTransform().LocalEulerAngles().y;
    // An older turn still running on this object would write the same yaw each frame, so it goes
    // first.
    tweens->KillTarget(&object);
    tweens->Value(0.0f, degrees, seconds, [target, startYaw](float angle) {
              // The tween can outlive the model, so the object is checked on each step.
              if (!target) return;
              glm::vec3 euler = target->GetTransform().LocalEulerAngles();
              euler.y = startYaw + angle;
              target->GetTransform().SetLocalEulerAngles(euler);
          })
        .SetEase(engine::Ease::InOutQuad)
        .SetTarget(&object);
}

void PlayerAnimator::Die() {
    IHeroModel* model = characterLoader();
    IHeroFace* face = model != nullptr ? model->GetFace() : nullptr;
    if (face == nullptr) return;
    face->SetMouth(DyingMouth(MyRandom::Range(0.0f, 1.0f)));
    face->SetEyesRolling();
}

// The bands are 0.3, 0.3, 0.3 and 0.1 wide: 0.45 gives OpenBig, and 0.9 or more gives Grin.
HeroMouthState PlayerAnimator::DyingMouth(float r) {
    if (r < 0.3f) return HeroMouthState::OpenSmall;
    if (r < 0.6f) return HeroMouthState::OpenBig;
    if (r < 0.9f) return HeroMouthState::Shout;
    return HeroMouthState::Grin;
}

void PlayerAnimator::SetNormal() {
    IHeroModel* model = characterLoader();
    if (IHeroFace* face = model != nullptr ? model->GetFace() : nullptr) face->SetEyesNormal();
}

void PlayerAnimator::SetDyingFace(bool dying) {
    if (dying) {
        Die();
    } else {
        SetNormal();
    }
}
