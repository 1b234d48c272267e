#include "core/ParticleSystemPoolable.h"

#include "engine/components/ParticleSystem.h"

#include "core/IParticleEffect.h"
#include "engine/scene/GameObject.h"

void ParticleSystemPoolable::OnEnable() { StartRoutine(CheckIfAlive()); }

void ParticleSystemPoolable::OnDisable() { StopAllRoutines(); }

bool ParticleSystemPoolable::IsEffectAlive() const {
    // The engine's particle systems under this object (inactive ones included), then any other
    // effect that reports on itself.
    // Visited in place: every pooled copy checks itself on warm frames, and a gathered list would
    // take a block the first time each copy runs.
    bool alive = false;
    GetGameObject().ForEachComponentInChildren<engine::ParticleSystem>(
        [&alive](const engine::ParticleSystem& system) { alive = alive || system.IsAlive(); }, true);
    if (alive) return true;
    GetGameObject().ForEachComponentInChildren<IParticleEffect>(
        [&alive](const IParticleEffect& effect) { alive = alive || effect.IsAlive(); });
    return alive;
}

engine::Routine ParticleSystemPoolable::CheckIfAlive() {
    do {
        co_await engine::WaitForSeconds(kCheckIntervalSeconds);
    } while (IsEffectAlive());
    GetTransform().SetParent(PoolParentTransform(), false);
    // Deactivating stops this routine; nothing runs after this call.
    DoDestroy();
}
