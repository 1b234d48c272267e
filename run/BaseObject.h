#pragma once

#include "engine/scene/Component.h"

#include <functional>

namespace engine {
class GameObject;
template <class T> class FieldSet;
template <class T> class MethodSet;
} // namespace engine

// Base of every object placed in a street room (obstacles, pickups, props, pads): it explodes at
// most once, releases itself once it has fallen behind the camera or below the street, and can be
// popped away when the bonus stretch clears the road.
//
// Destruction reaches it by the message "OnExplode" (slam-down, shield blast, blast pickup, collision
// bridge), sent to an object and its parents, so every room object answers it by name.
//
// Subclasses that override Awake or OnDisable call BaseObject's; those that cull themselves call
// BaseUpdate from their Update.
class BaseObject : public engine::Component {
public:
    static constexpr const char* kExplosionEffect = "Explosion";
    static constexpr float kExplosionScale = 1.5f;
    // Below this height an object has fallen off the street for good.
    static constexpr float kFallenHeight = -20.0f;
    static constexpr float kPopSeconds = 0.3f;
    static constexpr float kMeshBoundsMultiplier = 1.1f;

    // The street's scenery fills this slot when it starts: it gives a room object's meshes the
    // larger bounds that keep the world bend from culling them at the screen edge.
    static inline std::function<void(engine::GameObject&, float multiplier)> extendMeshBounds;

    bool exploded = false;

    static void DeclareFields(engine::FieldSet<BaseObject>& fields);
    static void DeclareMethods(engine::MethodSet<BaseObject>& methods);

    void Awake() override;
    void OnDisable() override;

    // Once only: the first call marks the object exploded and runs DoExplode.
    virtual void OnExplode();
    // Hides the models and colliders under the object and plays the pooled explosion with its
    // sound, then shakes the camera.
    virtual void DoExplode();

    // The per-frame culling of the objects that release themselves: behind the camera rig by more
    // than the street's back draw distance, or below the street. Returns true when it released the
    // object (the caller's update should stop there).
    bool BaseUpdate();
    // The bonus stretch's removal: its body kinematic, its colliders off, then it shrinks to nothing
    // and is deactivated.
    void Pop();

protected:
    // Hands a pooled effect that rides on the object back to its pool, so the effect outlives the
    // object.
    void ReturnPooledEffects();
};
