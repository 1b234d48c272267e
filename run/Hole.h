#pragma once

#include "engine/scene/Ref.h"
#include "run/BaseObject.h"

namespace engine {
class Collider;
class ParticleSystem;
template <class T> class FieldSet;
} // namespace engine
class HoleSensorBase;

// A hole in the road: its trigger swallows whatever body agrees to drop (the runner, the balls),
// through the IHoleReceiver on the body's object. The poison bubbles, the solid bottom and the
// splash sensor show only in cities that have them.
//
// The ground every room follows: the road's top is at y = 0 and a body's origin is at its feet. The
// room's ground colliders (layer 23) sit under its "RoadRoot" with a gap where each hole is, so the
// hole's trigger lies below y = 0 in that gap; the room's root box (its floor, layer 23, top at
// y = 0) stays a trigger while the room has open holes. The road tiles of the scenery run on
// unbroken, so the hole shows through its own pit model, which hides with "RoadRoot".
class Hole : public BaseObject {
public:
    engine::Ref<engine::ParticleSystem> psPoison;
    engine::Ref<engine::Collider> bottomCollider;
    engine::Ref<HoleSensorBase> sensorBase;

    static void DeclareFields(engine::FieldSet<Hole>& fields);

    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;
};
