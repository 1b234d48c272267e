#pragma once

#include "engine/scene/Ref.h"
#include "run/BaseObject.h"

#include <vector>

namespace engine {
class AudioSource;
class Collider;
class GameObject;
class ParticleSystem;
template <class T> class FieldSet;
} // namespace engine

// A paint multiplier on the street: the runner taking it raises the run's paint multiplier by one
// (up to 9). Its models and glows go out, but it stays where it is and never culls itself.
class Multiplier : public BaseObject {
public:
    std::vector<engine::Ref<engine::GameObject>> models;
    std::vector<engine::Ref<engine::ParticleSystem>> glows;
    // Seconds per turn.
    float rotationSpeed = 5.0f;
    engine::Ref<engine::AudioSource> sfxMultiplier;

    static void DeclareFields(engine::FieldSet<Multiplier>& fields);

    void Awake() override;
    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;

    [[nodiscard]] bool isCollected() const { return mCollected; }

private:
    engine::Ref<engine::Collider> mcollider;
    bool mCollected = false;
};
