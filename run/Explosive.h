#pragma once

#include "engine/scene/Ref.h"
#include "engine/scene/Routine.h"
#include "run/BaseObject.h"

#include <vector>

namespace engine {
class AudioSource;
class Collider;
struct Collision;
class Rigidbody;
class Transform;
template <class T> class FieldSet;
} // namespace engine

// What a TNT box and a barrel share: what sets them off, and the break that blows props away, plays
// the pooled explosion and swaps to the broken model. Each kind raises its own OnDestroyed.
class Explosive : public BaseObject {
public:
    enum class State { Normal = 0, Broke = 1 };

    static constexpr int kRunnerLayer = 11;
    static constexpr int kDeadlyLayer = 8;
    static constexpr int kDebrisLayer = 10;
    static constexpr int kRivalLayer = 22;
    // Layers 8 and 10: what an explosion pushes.
    static constexpr uint32_t kPushMask = 1280;
    static constexpr const char* kSpikeballTag = "Spikeball";
    static constexpr float kModelSwapSeconds = 0.1f;

    // The parent of the explosion effect.
    engine::Ref<engine::GameObject> particlesDestroy;
    engine::Ref<engine::GameObject> modelNormal;
    engine::Ref<engine::GameObject> modelExploded;
    bool canExplode = true;
    engine::Ref<engine::AudioSource> sfxExplosion;
    float radius = 5.0f;
    float power = 10000.0f;
    float upwardsModifier = 10.0f;
    State state = State::Normal;
    engine::Ref<engine::Rigidbody> rigidBody;

    static void DeclareFields(engine::FieldSet<Explosive>& fields);

    void Start() override;
    void Update() override { (void)BaseUpdate(); }
    void OnCollisionEnter(const engine::Collision& collision) override;
    // Any other cause of destruction breaks it without force.
    void OnExplode() override;

    // Whether a contact sets it off, and whether with force.
    enum class Contact { Ignored, Break, BreakWithForce };
    [[nodiscard]] Contact ContactOutcome(const engine::Collision& collision) const;

protected:
    // A body the explosion pushed, with the collider that was in range.
    virtual void OnPushed(engine::Collider& /*collider*/, engine::Rigidbody& /*body*/) {}
    // After the pushes of a break with force.
    virtual void AfterPushes() {}
    virtual void RaiseDestroyed() = 0;
    virtual void OnModelsSwapped() {}

    void StartBreak(bool withForce);

private:
    engine::Routine BreakRoutine(bool withForce);

    std::vector<engine::Collider*> mInRange; // reused by each break
};
