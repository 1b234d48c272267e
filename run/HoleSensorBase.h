#pragma once

#include "core/ObjectPool.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

#include <memory>
#include <string>

namespace engine {
class Collider;
class ParticleSystem;
template <class T> class FieldSet;
} // namespace engine

// The splash at the bottom of a hole: whatever falls into its trigger splashes where it entered.
// With particlesPooled > 0 each fall plays its own copy of the splash, taken from a pool filled at
// start; otherwise the one splash of the template plays, and a fall while it still plays makes none.
class HoleSensorBase : public engine::Component {
public:
    engine::Ref<engine::ParticleSystem> psSplash;
    int particlesPooled = 0;
    // The template the pooled copies are made from. Scene objects cannot be copied at run time, so
    // the splash's own object is also saved as a template; without one the pool stays empty.
    std::string splashTemplate;
    std::unique_ptr<ObjectPool> poolParticles;

    static void DeclareFields(engine::FieldSet<HoleSensorBase>& fields);

    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;
};
