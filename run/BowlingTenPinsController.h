#pragma once

#include "engine/events/Event.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Routine.h"
#include "run/BaseObject.h"

#include <vector>

namespace engine {
class AudioSource;
class ParticleSystem;
template <class T> class FieldSet;
} // namespace engine
class BowlingPinController;

// A set of bowling pins in the street: knocking them all down while the camera is still near pays
// a strike's coins, once, one multiplied coin at a time.
class BowlingTenPinsController : public BaseObject {
public:
    // Beyond this far past the set the strike is too late to pay.
    static constexpr float kLateDistance = 10.0f;
    static constexpr float kCoinIntervalSeconds = 0.05f;

    engine::Ref<engine::AudioSource> hitSfx;
    engine::Ref<engine::AudioSource> coinSfx;
    engine::Ref<engine::AudioSource> strikeSfx;
    engine::Ref<engine::ParticleSystem> strikeParticles;
    int strikeCoins = 50;
    std::vector<engine::Ref<BowlingPinController>> bowlingPins;
    bool scored = false;
    bool soundPlayed = false;

    static inline engine::Event<BowlingTenPinsController&> OnStrike;

    static void DeclareFields(engine::FieldSet<BowlingTenPinsController>& fields);

    void Update() override;
    void OnDestroy() override;

    // strikeCoins times the coin multiplier.
    [[nodiscard]] int rewardCoins() const;
    // Coins of a strike still to be added.
    [[nodiscard]] int CoinsLeft() const { return mCoinsLeft; }

private:
    engine::Routine CoinRoutine();

    int mCoinsLeft = 0;
};
