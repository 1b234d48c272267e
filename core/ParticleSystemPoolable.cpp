#include "core/ParticleSystemPoolable.h"

#include "core/IParticleEffect.h"
#include "engine/scene/GameObject.h"

void ParticleSystemPoolable::OnEnable() { StartRoutine(CheckIfAlive()); }

void ParticleSystemPoolable::OnDisable() { StopAllRoutines(); }

bool ParticleSystemPoolable::IsEffectAlive() const {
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
