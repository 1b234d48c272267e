#pragma once

#include "engine/assets/FieldSet.h"
#include "engine/scene/Component.h"
#include "run/IHeroFace.h"
#include "run/IPlayerAnimator.h"
#include "run/IHeroModel.h"
#include "run/InterfaceRef.h"

class IHeroModel;

// Drives the worn hero model's animator and face as the runner moves, jumps, rails and dies. Sits
// on the runner; the model is the hero model loader found below it.
class PlayerAnimator : public engine::Component, public IPlayerAnimator {
public:
    static constexpr float SPEED_SCALE = 9.0f;

    static void DeclareFields(engine::FieldSet<PlayerAnimator>&) {}

    void Awake() override;

    [[nodiscard]] IHeroModel* characterLoader() const;

    void UpdateAnimationSpeed(float speed);
    void SetTrampJump(float degrees = 1080.0f, float seconds = 1.0f);
    void Die();
    // The dying mouth for a uniform draw r in [0, 1].
    [[nodiscard]] static HeroMouthState DyingMouth(float r);
    void SetNormal();

    // IPlayerAnimator
    void SetRunSpeed(float speed) override { UpdateAnimationSpeed(speed); }
    void SetGrounded(bool grounded) override;
    void SetRailing(bool railing) override;
    void SetJump(bool jumping) override;
    void Spin(float degrees, float seconds) override { SetTrampJump(degrees, seconds); }
    void SetDyingFace(bool dying) override;

private:
    mutable InterfaceRef<IHeroModel> mLoader;
};
