#pragma once

#include "engine/scene/Component.h"

namespace engine {
class Collider;
struct Collision;
} // namespace engine

// Breaks its object (and whatever room object it belongs to) when an immortal runner runs into
// it. A bridged rail breaks only while the power-up runs; the shield alone does not break rails.
class CollisionBridge : public engine::Component {
public:
    static constexpr int kRunnerLayer = 11;
    static constexpr int kRailLayer = 21;

    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnTriggerEnter(engine::Collider& other) override;

private:
    void Touched(const engine::GameObject& other);
};
