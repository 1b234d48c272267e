#pragma once

#include "engine/events/Event.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

#include <vector>

namespace engine {
template <class T> class FieldSet;
}
class Coin;
class CoinGroupEffects;

// A line of coins that pays a bonus when every one of them is collected: the group's effect plays
// at the last coin and pays bonusCoins one tick at a time.
class CoinGroupController : public engine::Component {
public:
    using Delegate = engine::Event<CoinGroupController&>;
    static constexpr const char* kEffectsTemplate = "Items/CoinGroupEffects";

    static inline Delegate OnCollected;

    engine::Ref<CoinGroupEffects> fx;
    std::vector<engine::Ref<Coin>> coins;
    int collected = 0;
    int coinCount = 0;
    bool includeInActive = false;
    int bonusCoins = 10;

    static void DeclareFields(engine::FieldSet<CoinGroupController>& fields);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // The bonus as the captions show it: bonusCoins times the run's coin multiplier.
    [[nodiscard]] int rewardCoins() const;

private:
    void HandleCoinCollected(Coin& coin);
    std::vector<Coin*> mScratch;
};
