#pragma once

#include "engine/scene/Ref.h"
#include "run/BaseObject.h"

#include <vector>

namespace engine {
class GameObject;
class ParticleSystem;
template <class T> class FieldSet;
} // namespace engine

// A spiked roller whose models spin about their own up axis, a full turn every six seconds; it
// releases itself once passed.
class RollSpikes : public BaseObject {
public:
    static constexpr float kTurnSeconds = 6.0f;

    std::vector<engine::Ref<engine::GameObject>> models;
    bool rotationLeft = false;
    engine::Ref<engine::GameObject> body;
    engine::Ref<engine::ParticleSystem> particlesDestroy;

    static void DeclareFields(engine::FieldSet<RollSpikes>& fields);

    void Update() override;
    void DoDestroy();
};
