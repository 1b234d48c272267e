#include "core/ParticleSystemPoolable.h"

#include "engine/components/ParticleSystem.h"

#include "core/IParticleEffect.h"
#include "engine/scene/GameObject.h"

void ParticleSystemPoolable::OnEnable() { StartRoutine(CheckIfAlive()); }

void ParticleSystemPoolable::OnDisable() { StopAllRoutines(); }

bool ParticleSystemPoolable::IsEffectAlive() const {
    // The engine's particle systems under this object (inactive ones included), then any other
    // effect that reports on itself.
    mSystemsScratch.clear();
    GetGameObject().GetComponentsInChildren<engine::ParticleSystem>(mSystemsScratch, true);
    for (const engine::ParticleSystem* system : mSystemsScratch) {
        if (system->IsAlive()) return true;
    }
    mEffectsScratch.clear();
    GetGameObject().GetComponentsInChildren<IParticleEffect>(mEffectsScratch);
    for (const IParticleEffect* effect : mEffectsScratch) {
        if (effect->IsAlive()) {
            return true;
        }
    }
    return false;
}

engine::Routine ParticleSystemPoolable::CheckIfAlive() {
    do {
        co_await engine::WaitForSeconds(kCheckIntervalSeconds);
    } while (IsEffectAlive());
    GetTransform().SetParent(PoolParentTransform(), false);
    // Deactivating stops this routine; nothing runs after this call.
    DoDestroy();
}
