/*
 * Counts the coins collected in a group and, at the last one, plays the effect and raises the
 * static OnCollected event. Awake prepares the effect and the list capacity, Start builds the list
 * and subscribes to each coin, and OnDestroy takes those subscriptions back. Without an effect the
 * event is still raised.
 */
#include "street/CoinGroupController.h"

#include "core/GameEngine.h"
#include "engine/assets/FieldSet.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TemplateLoader.h"
#include "engine/scene/World.h"
#include "run/Coin.h"
#include "street/CoinGroupEffects.h"

void CoinGroupController::DeclareFields(engine::FieldSet<CoinGroupController>& fields) {
    fields.Add("includeInActive", &CoinGroupController::includeInActive).Add("bonusCoins", &CoinGroupController::bonusCoins);
}

void CoinGroupController::Awake() {
    // A room's groups wake when the room is pre-created, ahead of the run; their effect copy and
    // the room for their coin lists are made then, so the group starting on the street takes no block.
    if (auto* loader = GetWorld().Service<engine::TemplateLoader>()) {
        if (engine::GameObject* effect = loader->Instantiate(kEffectsTemplate, &GetTransform(), false)) {
            fx.Reset(effect->GetComponent<CoinGroupEffects>());
        }
    }
    mScratch.clear();
    // Inactive coins are included here whatever includeInActive says, so the capacity covers
    // either choice in Start.
    GetGameObject().GetComponentsInChildren(mScratch, true);
    coins.reserve(mScratch.size());
}

void CoinGroupController::Start() {
    mScratch.clear();
    GetGameObject().GetComponentsInChildren(mScratch, includeInActive);
    coins.clear();
    coins.reserve(mScratch.size());
    for (Coin* coin : mScratch) {
        coins.emplace_back(coin);
        coin->OnCollected.Add(this, &CoinGroupController::HandleCoinCollected);
    }
    coinCount = static_cast<int>(coins.size());
}

void CoinGroupController::OnDestroy() {
    for (const engine::Ref<Coin>& coin : coins) {
        // A coin may be gone before its group; its reference then gives null and there is nothing
        // to unsubscribe from.
        if (Coin* live = coin.Get()) live->OnCollected.Remove(this, &CoinGroupController::HandleCoinCollected);
    }
}

int CoinGroupController::rewardCoins() const {
    return bonusCoins * (GameEngine::instance != nullptr ? GameEngine::instance->multiplierCoin() : 1);
}

void CoinGroupController::HandleCoinCollected(Coin& coin) {
    ++collected;
    // Testing for equality fires the reward once: of 5 coins, only the fifth gets past this line.
    if (collected != coinCount) return;
    if (CoinGroupEffects* effect = fx.Get()) {
        // The effect must be moved first, because PlayCollect places the burst and the number at
        // the effect's own position.
        effect->GetTransform().SetPosition(coin.GetTransform().Position());
        effect->PlayCollect(bonusCoins, rewardCoins());
    }
    OnCollected.Raise(*this);
}
