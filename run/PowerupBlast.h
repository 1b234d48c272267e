#pragma once

#include "engine/events/Event.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Routine.h"
#include "run/BaseObject.h"

#include <glm/vec3.hpp>

#include <vector>

namespace engine {
class AudioSource;
class Collider;
class Component;
class GameObject;
class ParticleSystem;
template <class T> class FieldSet;
template <class T> class MethodSet;
} // namespace engine

// The blast pickup: taken by the runner, it sends a wave 100 m up the street in about 1.25 s that
// explodes and hurls every room object, rival and street monster it passes on the destructible
// layers, collecting the coins on its way, with the blast camera view and a huge shake. An
// explosion does not take it.
class PowerupBlast : public BaseObject {
public:
    static constexpr float SWEEP_LENGTH = 100.0f;
    static constexpr float kStepSeconds = 0.005f;
    static constexpr float kStepMetres = 0.4f;
    // Layers 8, 10, 16, 20, 21 and 22.
    static constexpr uint32_t kExplodeMask = 7406848;
    static constexpr float kExplosionForce = 10000.0f;
    static constexpr float kExplosionRadius = 100.0f;
    static constexpr float kUpwardsModifier = 5.0f;
    static constexpr float kShakeDelaySeconds = 0.2f;
    static constexpr float kReleaseSeconds = 2.0f;
    static constexpr float kSecondsPerTurn = 5.0f;
    static constexpr const char* kShakeMethod = "CamShake";
    static constexpr const char* kReleaseMethod = "DoRelease";

    engine::Ref<engine::GameObject> model;
    engine::Ref<engine::AudioSource> sfxBlast;
    engine::Ref<engine::GameObject> swipePlane;
    engine::Ref<engine::ParticleSystem> psExplosion;
    engine::Ref<engine::ParticleSystem> psBlast;
    std::vector<engine::Ref<engine::GameObject>> objectList;
    bool sweeping = false;
    float zsweep = 0.0f;
    float zsweep_end = 0.0f;
    float dt = 0.0f;

    static inline engine::Event<PowerupBlast&> OnCollected;

    static void DeclareFields(engine::FieldSet<PowerupBlast>& fields);
    static void DeclareMethods(engine::MethodSet<PowerupBlast>& methods);

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void DoExplode() override {}
    virtual void Collect();
    void CamShake();
    void DoRelease();

    [[nodiscard]] bool isCollected() const { return mCollected; }
    [[nodiscard]] bool isBlastViewOn() const { return mViewOn; }

private:
    engine::Routine Sweep(glm::vec3 from);
    void FindTargets(const glm::vec3& from);
    void HandleUpTo(float zEnd);
    void SetView(bool on);

    engine::Ref<engine::Collider> mcollider;
    std::vector<engine::Component*> mScratch;
    size_t mNext = 0;
    bool mCollected = false;
    bool mViewOn = false;
};
