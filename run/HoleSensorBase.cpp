/*
 * Plays a splash below the point where something enters the trigger, using a pooled copy if there
 * is one and the scene's own splash if not.
 */
#include "run/HoleSensorBase.h"

#include "engine/assets/FieldSet.h"
#include "engine/components/Collider.h"
#include "engine/components/ParticleSystem.h"
#include "engine/components/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"

#include <vector>

void HoleSensorBase::DeclareFields(engine::FieldSet<HoleSensorBase>& fields) {
    fields.Add("psSplash", &HoleSensorBase::psSplash)
        .Add("particlesPooled", &HoleSensorBase::particlesPooled)
        .Add("splashTemplate", &HoleSensorBase::splashTemplate);
}

void HoleSensorBase::Start() {
    // Leaves poolParticles null, which makes OnTriggerEnter use the single splash.
    if (particlesPooled <= 0) return;
    poolParticles = std::make_unique<ObjectPool>(GetWorld());
    if (!splashTemplate.empty()) poolParticles->AddObjects(splashTemplate, particlesPooled, &GetTransform(), false);
}

void HoleSensorBase::OnTriggerEnter(engine::Collider& other) {
    engine::ParticleSystem* splash = psSplash.Get();
    // Comes before the pool is tried, so psSplash must be set even when copies are used.
    if (splash == nullptr || splash->IsPlaying()) return;

    engine::GameObject* effect = &splash->GetGameObject();
    if (poolParticles != nullptr && !splashTemplate.empty()) {
        if (engine::GameObject* copy = poolParticles->InstantiateObject(splashTemplate)) {
            copy->SetActive(true);
            effect = copy;
        }
    }
    const engine::Rigidbody* body = other.AttachedRigidbody();
    const glm::vec3 entered = body != nullptr ? body->Position() : other.GetTransform().Position();
    engine::Transform& transform = effect->GetTransform();
    glm::vec3 position = transform.Position();
    // Only x and z follow the body; the height stays the effect's own. A body entering at (2, -1,
    // 40) over a splash at y = -6 splashes at (2, -6, 40).
    position.x = entered.x;
    position.z = entered.z;
    transform.SetPosition(position);

    const float timeScale = GetTime().timeScale();
    std::vector<engine::ParticleSystem*> systems;
    effect->GetComponentsInChildren(systems, true);
    for (engine::ParticleSystem* system : systems) {
        // Takes the time scale at the moment of the fall; later changes do not reach a splash
        // already playing.
        system->SetSimulationSpeed(timeScale);
        system->Play();
    }
}
