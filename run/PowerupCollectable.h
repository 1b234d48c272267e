/*
 * Declares a street pickup whose model turns until the runner takes it, and which then removes
 * itself after a short delay.
 */
#pragma once

#include "engine/scene/Ref.h"
#include "run/BaseObject.h"

namespace engine {
class AudioSource;
class Collider;
class GameObject;
template <class T> class FieldSet;
template <class T> class MethodSet;
} // namespace engine

// The power-up pickup: the runner taking it starts the timed power-up. An explosion leaves it.
class PowerupCollectable : public BaseObject {
public:
    static constexpr float kSecondsPerTurn = 5.0f;
    static constexpr float kReleaseSeconds = 2.0f;
    // Used both to register DoRelease and to invoke it, so the two names cannot drift apart.
    static constexpr const char* kReleaseMethod = "DoRelease";

    engine::Ref<engine::GameObject> model;
    engine::Ref<engine::AudioSource> sfxCollect;

    static void DeclareFields(engine::FieldSet<PowerupCollectable>& fields);
    static void DeclareMethods(engine::MethodSet<PowerupCollectable>& methods);

    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;
    // Left empty on purpose of the rule above: a blast passing over the pickup changes nothing.
    void DoExplode() override {}
    virtual void Collect();
    void DoRelease();

private:
    engine::Ref<engine::Collider> mcollider;
    // Set on the first pickup and not reset.
    bool mCollected = false;
};
