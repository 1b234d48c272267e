/*
 * Polls the pins each frame, plays one hit sound for the whole set and pays a single strike when
 * all of them are down together. The strike reports its multiplied total at once, while
 * CoinRoutine adds the coins one by one. mCoinsLeft links that routine to OnDestroy, which settles
 * whatever the routine had not yet added.
 */
#include "run/BowlingTenPinsController.h"

#include "core/AudioManager.h"
#include "core/GameEngine.h"
#include "engine/assets/FieldSet.h"
#include "engine/components/AudioSource.h"
#include "engine/components/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "run/BowlingPinController.h"
#include "run/IBowlingReward.h"
#include "run/IRoomCulling.h"

void BowlingTenPinsController::DeclareFields(engine::FieldSet<BowlingTenPinsController>& fields) {
    fields.Add("hitSfx", &BowlingTenPinsController::hitSfx)
        .Add("coinSfx", &BowlingTenPinsController::coinSfx)
        .Add("strikeSfx", &BowlingTenPinsController::strikeSfx)
        .Add("strikeParticles", &BowlingTenPinsController::strikeParticles)
        .Add("strikeCoins", &BowlingTenPinsController::strikeCoins)
        .Add("bowlingPins", &BowlingTenPinsController::bowlingPins);
}

int BowlingTenPinsController::rewardCoins() const {
    return strikeCoins * (GameEngine::instance != nullptr ? GameEngine::instance->multiplierCoin() : 1);
}

void BowlingTenPinsController::Update() {
    AudioManager* audio = AudioManager::instance;
    std::size_t down = 0;
    for (const engine::Ref<BowlingPinController>& pin : bowlingPins) {
        if (!pin) continue;
        if (pin->pinHit && !soundPlayed) {
            soundPlayed = true;
            if (audio != nullptr) audio->PlaySfx(hitSfx.Get());
        }
        // Reads the live tilt and not pinDown, so the pins must all be down in the same frame; one
        // that rocks over and rights itself stops counting.
        if (pin->IsDown()) ++down;
    }
    // A set without pins never scores.
    if (scored || bowlingPins.empty() || down != bowlingPins.size()) return;
    // Set before the distance test, so a late strike uses up the set without paying. For a set at
    // z = 100, a camera rig at 110 still pays and one at 111 does not.
    scored = true;
    const IRoomCulling* street = IRoomCulling::current;
    if (street != nullptr && street->CameraRigZ() > GetTransform().Position().z + kLateDistance) return;
    if (engine::ParticleSystem* particles = strikeParticles.Get()) particles->Play();
    if (audio != nullptr) audio->PlaySfx(strikeSfx.Get());
    if (IBowlingReward::current != nullptr) IBowlingReward::current->CollectCoinBowling(GetTransform().Position(), rewardCoins());
    // Counts unmultiplied coins: with strikeCoins 50 and a multiplier of 2, the line above reports
    // 100 while the routine makes 50 calls of AddCoins(1).
    mCoinsLeft = strikeCoins;
    StartRoutine(CoinRoutine());
    OnStrike.Raise(*this);
}

engine::Routine BowlingTenPinsController::CoinRoutine() {
    if (AudioManager::instance != nullptr) AudioManager::instance->PlaySfxCoin(coinSfx.Get());
    while (mCoinsLeft > 0) {
        // Lowered before the coin is added, so at each wait the field holds exactly what OnDestroy
        // would still have to add.
        --mCoinsLeft;
        if (GameEngine::instance != nullptr) GameEngine::instance->AddCoins(1);
        co_await engine::WaitForSeconds(kCoinIntervalSeconds);
    }
}

void BowlingTenPinsController::OnDestroy() {
    // The strike was announced in full: coins its room took away with it are added at once.
    if (mCoinsLeft > 0 && GameEngine::instance != nullptr) GameEngine::instance->AddCoins(mCoinsLeft);
    mCoinsLeft = 0;
    BaseObject::OnDestroy();
}
