#pragma once

namespace engine {
class Collider;
}
class RocketController;

// The runner behind a collider that touched a pad: only colliders on the runner's layer count, and
// the runner is the one on the collider's body (or its object's parents).
[[nodiscard]] RocketController* PadRunner(const engine::Collider& other);
