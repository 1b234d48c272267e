#pragma once

#include "engine/assets/FieldSet.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "run/IRunnerRagdoll.h"

#include <vector>

namespace engine {
class Animator;
class Collider;
class GameObject;
class Rigidbody;
}

// Switches the runner's hero model between the animated figure and a ragdoll of its bone bodies.
// Sits on the runner beside the runner's main collider; the bodies are those below it. The
// runner's own movement body is not a ragdoll part: it stays as the runner sets it.
class RagdollController : public engine::Component, public IRunnerRagdoll {
public:
    // The ragdoll's root bone; found by the name "Pelvis" below the runner when not set.
    engine::Ref<engine::GameObject> pelvis;
    // The runner's main collider; its own collider when not set.
    engine::Ref<engine::Collider> mainCollider;
    // Weak handles: a body that is gone (an old hat) is skipped.
    std::vector<engine::Ref<engine::Rigidbody>> bodies;

    static void DeclareFields(engine::FieldSet<RagdollController>& fields);

    void Awake() override;

    void SetRagdolled(bool enable);
    [[nodiscard]] bool isRagdolled() const;
    void RandomPush();

    // IRunnerRagdoll
    void RefreshBodies() override;
    void SetRagdoll(bool enabled) override { SetRagdolled(enabled); }
    [[nodiscard]] bool IsRagdoll() const override { return isRagdolled(); }
    [[nodiscard]] engine::Rigidbody* Pelvis() const override;
    [[nodiscard]] engine::Collider* MainCollider() const override { return mainCollider.Get(); }
    void GetBodies(std::vector<engine::Rigidbody*>& out) const override;
    void RemoveFromSimulation() override;
    void DisconnectHat() override;

private:
    engine::Animator* animator() const;
    void FindPelvis();

    std::vector<engine::Collider*> mColliderScratch;
    std::vector<engine::Rigidbody*> mBodyScratch;
};
