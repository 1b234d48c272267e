#pragma once

#include "engine/scene/Ref.h"
#include "run/BaseObject.h"

namespace engine {
class AudioSource;
struct Collision;
template <class T> class FieldSet;
} // namespace engine

// A traffic cone that clonks, a little higher or lower each time, when something other than the
// ground hits it; it releases itself once passed.
class TrafficCone : public BaseObject {
public:
    static constexpr int kGroundLayer = 23;
    static constexpr float kPitchMin = 1.0f;
    static constexpr float kPitchMax = 1.2f;

    engine::Ref<engine::AudioSource> hitSfx;

    static void DeclareFields(engine::FieldSet<TrafficCone>& fields);

    void Update() override { (void)BaseUpdate(); }
    void OnCollisionEnter(const engine::Collision& collision) override;
};
