#pragma once

#include "engine/scene/Ref.h"
#include "run/BaseObject.h"

namespace engine {
class Rigidbody;
struct Collision;
} // namespace engine

// A rolling spike ball (tagged "Spikeball", which sets off explosives): deadly, but an immortal
// runner bursts it.
class SpikeBall : public BaseObject {
public:
    static constexpr float kMaxAngularSpeed = 50.0f;

    engine::Ref<engine::Rigidbody> rigidBody;

    void Start() override;
    void Update() override { (void)BaseUpdate(); }
    void OnCollisionEnter(const engine::Collision& collision) override;
};
