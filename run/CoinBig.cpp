/*
 * Decides at start whether the big coin appears at all, and on collection credits `coins` in one
 * payout. Collect() does its work between BeginCollect(), which lets only the first call through,
 * and FinishCollect(), which hides the coin and starts its release. The floor-hit sound is a
 * delayed call made by name, the one DeclareMethods registers.
 */
#include "run/CoinBig.h"

#include "core/AudioManager.h"
#include "core/GameEngine.h"
#include "engine/assets/FieldSet.h"
#include "engine/components/AudioSource.h"
#include "engine/components/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TypeRegistry.h"
#include "run/EffectManager.h"
#include "run/IBigCoinRule.h"

void CoinBig::DeclareFields(engine::FieldSet<CoinBig>& fields) {
    fields.Add("coins", &CoinBig::coins)
        .Add("placement", &CoinBig::placement)
        .Add("sfxCoinSprinkle", &CoinBig::sfxCoinSprinkle)
        .Add("sfxCoinHitFloor", &CoinBig::sfxCoinHitFloor);
}

void CoinBig::DeclareMethods(engine::MethodSet<CoinBig>& methods) {
    methods.Add(kFloorHitMethod, &CoinBig::PlayFloorHit);
}

void CoinBig::Start() {
    if (placement != Placement::AlwaysExists) {
        // With no rule object present the coin stays hidden, just as when the rule refuses it.
        const bool show = IBigCoinRule::current != nullptr && IBigCoinRule::current->QueryBigCoin();
        if (!show) {
            GetGameObject().SetActive(false);
            return;
        }
    }
    Coin::Start();
}

void CoinBig::Collect() {
    if (!BeginCollect()) return;
    if (engine::ParticleSystem* ps = psCollect.Get()) {
        ps->GetGameObject().SetActive(true);
        ps->Play();
    }
    GameEngine* game = GameEngine::instance;
    if (EffectManager::instance != nullptr) {
        const glm::vec3 at = model ? model->GetTransform().Position() : GetTransform().Position();
        // The announced count carries the multiplier: 10 coins at a multiplier of 2 show as 20.
        // AddCoins below is handed the plain count.
        EffectManager::instance->CollectCoinBig(at, coins * (game != nullptr ? game->multiplierCoin() : 1));
    }
    if (AudioManager::instance != nullptr && sfxCoinSprinkle) AudioManager::instance->PlaySfx(sfxCoinSprinkle.Get());
    if (game != nullptr) game->AddCoins(coins);
    // One second falls inside the two seconds before release, so the coin still exists when the
    // sound is due.
    Invoke(kFloorHitMethod, kFloorHitDelaySeconds);
    FinishCollect();
}

void CoinBig::PlayFloorHit() {
    if (AudioManager::instance != nullptr && sfxCoinHitFloor) AudioManager::instance->PlaySfx(sfxCoinHitFloor.Get());
}
