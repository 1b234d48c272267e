/*
 * Plays a completed group's burst and pays its bonus from one shared count of ticks due.
 * PlayCollect adds to the count, the Ticks routine takes one off for each coin, and OnDestroy
 * settles the remainder, so no coin is paid twice.
 */
#include "street/CoinGroupEffects.h"

#include "core/AudioManager.h"
#include "core/GameEngine.h"
#include "engine/assets/FieldSet.h"
#include "engine/components/AudioSource.h"
#include "engine/components/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "run/EffectManager.h"

void CoinGroupEffects::DeclareFields(engine::FieldSet<CoinGroupEffects>& fields) {
    fields.Add("psCollect", &CoinGroupEffects::psCollect).Add("sfxCollect", &CoinGroupEffects::sfxCollect);
}

void CoinGroupEffects::PlayCollect(int counter, int totalCoins) {
    if (engine::ParticleSystem* ps = psCollect.Get()) {
        ps->GetTransform().SetPosition(GetTransform().Position());
        ps->GetGameObject().SetActive(true);
        ps->Play();
    }
    if (EffectManager::instance != nullptr) EffectManager::instance->CollectCoinGroup(GetTransform().Position(), totalCoins);
    if (counter <= 0) return;
    // Adding keeps ticks still due from an earlier call: 4 left plus 10 new makes 14, which the
    // running routines share.
    mTicksDue += counter;
    StartRoutine(Ticks());
}

engine::Routine CoinGroupEffects::Ticks() {
    while (mTicksDue > 0) {
        if (AudioManager::instance != nullptr && sfxCollect) AudioManager::instance->PlaySfxCoin(sfxCollect.Get());
        // Taken off before the wait below, so if the object goes during that wait, OnDestroy does
        // not pay this coin again.
        --mTicksDue;
        if (GameEngine::instance != nullptr) GameEngine::instance->AddCoins(1);
        co_await engine::WaitForSeconds(kTickSeconds);
    }
}

void CoinGroupEffects::OnDestroy() {
    // Released with its room before every tick was paid: the rest is paid now.
    if (mTicksDue > 0 && GameEngine::instance != nullptr) GameEngine::instance->AddCoins(mTicksDue);
    mTicksDue = 0;
}
