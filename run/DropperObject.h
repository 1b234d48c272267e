#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class ParticleSystem;
struct Collision;
template <class T> class FieldSet;
} // namespace engine

// A prop that drops onto the road: its first touch of the ground plays its landing effect once.
class DropperObject : public engine::Component {
public:
    engine::Ref<engine::ParticleSystem> fxLanding;
    bool animPlayed = false;

    static void DeclareFields(engine::FieldSet<DropperObject>& fields);

    void OnCollisionEnter(const engine::Collision& collision) override;
};
