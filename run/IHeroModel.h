#pragma once

namespace engine {
class Animator;
class Transform;
}

class IHeroFace;

// A worn hero model as the runner's presentation sees it: its animator, the face and head of the
// current head item, and its reload from the worn ids. The meta layer's model loader implements it.
class IHeroModel {
public:
    virtual ~IHeroModel() = default;
    // nullptr when the model has no animator.
    [[nodiscard]] virtual engine::Animator* GetAnimator() = 0;
    // nullptr when the current head has no face.
    [[nodiscard]] virtual IHeroFace* GetFace() = 0;
    // The current head's transform, nullptr without a head.
    [[nodiscard]] virtual engine::Transform* GetHead() = 0;
    // Loads the worn head, hat and torso again.
    virtual void Reload() = 0;
};
