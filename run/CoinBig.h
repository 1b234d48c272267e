#pragma once

#include "engine/assets/EnumNames.h"
#include "run/Coin.h"

// A big coin: worth `coins` coins (times the coin multiplier), with flying coins, a sprinkle and a
// floor-hit sound. One with the default placement shows only when the street's big-coin rule lets
// it; one that always exists shows regardless.
class CoinBig : public Coin {
public:
    enum class Placement { DefaultPlacement = 0, AlwaysExists = 1 };
    static constexpr float kFloorHitDelaySeconds = 1.0f;
    static constexpr const char* kFloorHitMethod = "PlayFloorHit";

    int coins = 10;
    Placement placement = Placement::DefaultPlacement;
    engine::Ref<engine::AudioSource> sfxCoinSprinkle;
    engine::Ref<engine::AudioSource> sfxCoinHitFloor;

    static void DeclareFields(engine::FieldSet<CoinBig>& fields);
    static void DeclareMethods(engine::MethodSet<CoinBig>& methods);

    void Start() override;
    void Collect() override;
    void PlayFloorHit();
};

template <>
struct engine::EnumNames<CoinBig::Placement> {
    static constexpr EnumEntry<CoinBig::Placement> kEntries[] = {
        {"DefaultPlacement", CoinBig::Placement::DefaultPlacement}, {"AlwaysExists", CoinBig::Placement::AlwaysExists}};
};
