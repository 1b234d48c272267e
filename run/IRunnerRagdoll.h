#pragma once

#include <vector>

namespace engine {
class Collider;
class Rigidbody;
}

// The ragdoll of the worn hero model, as the runner switches and pushes it. Bodies are looked up
// when asked, never kept by the caller across frames.
class IRunnerRagdoll {
public:
    virtual ~IRunnerRagdoll() = default;
    // Collects the bodies of the current model again (after the worn parts changed).
    virtual void RefreshBodies() = 0;
    // On: the ragdoll's bodies simulate; off: they follow the animated model.
    virtual void SetRagdoll(bool enabled) = 0;
    [[nodiscard]] virtual bool IsRagdoll() const = 0;
    // The body the hits push and the drop watches; nullptr when the model has none.
    [[nodiscard]] virtual engine::Rigidbody* Pelvis() const = 0;
    [[nodiscard]] virtual engine::Collider* MainCollider() const = 0;
    virtual void GetBodies(std::vector<engine::Rigidbody*>& out) const = 0;
    // Takes every body out of the simulation once the runner has fallen far below the street.
    virtual void RemoveFromSimulation() = 0;
    // The hat falls off on its own.
    virtual void DisconnectHat() = 0;
};
