#pragma once

#include "engine/events/Event.h"
#include "engine/scene/Ref.h"
#include "run/BaseObject.h"

namespace engine {
class AudioSource;
class Collider;
class GameObject;
class ParticleSystem;
struct Collision;
template <class T> class FieldSet;
template <class T> class MethodSet;
} // namespace engine

// A coin on the street: the runner running through it, an explosion or the blast's sweep collects
// it. It spins, counts one coin (times the coin multiplier) to the run, plays its effects, hides and
// releases itself two seconds later. A coin dropped onto the ground settles there to be collected.
class Coin : public BaseObject {
public:
    static constexpr float kReleaseSeconds = 2.0f;
    static constexpr const char* kPooledEffect = "CoinCollectParticles";
    static constexpr const char* kReleaseMethod = "DoRelease";

    engine::Ref<engine::GameObject> model;
    engine::Ref<engine::ParticleSystem> psCollect;
    // Parent of the pooled collect effect; none plays without it.
    engine::Ref<engine::GameObject> pooledPsCollect;
    engine::Ref<engine::AudioSource> audioSource;
    // Seconds per turn.
    float modelRotationSpeed = 5.0f;
    // Raised once, when the coin is collected (coin groups count their coins with it).
    engine::Event<Coin&> OnCollected;

    static void DeclareFields(engine::FieldSet<Coin>& fields);
    static void DeclareMethods(engine::MethodSet<Coin>& methods);

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnCollisionEnter(const engine::Collision& collision) override;

    // An explosion collects the coin.
    void DoExplode() override;
    // Counts the coin once; a second call does nothing.
    virtual void Collect();
    void DoRelease();

    [[nodiscard]] bool isCollected() const { return mCollected; }

protected:
    // Marks the coin collected; false when it already was.
    bool BeginCollect();
    // Collider off, model hidden, the event, and the release after two seconds.
    void FinishCollect();
    engine::Collider* collider();

    engine::Ref<engine::Collider> mcollider;
    bool mStarted = false;

private:
    bool mCollected = false;

    // Its group listens to a coin; a dropped coin has none.
    static constexpr std::size_t kReservedCollectListeners = 1;
};
