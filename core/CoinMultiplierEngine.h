#pragma once

#include "engine/events/Event.h"

// The coin multiplier every coin of a run is multiplied by. It grows by one level per five hero
// items unlocked on the prize board. A plain object with one class-wide instance; the level is kept
// in the player's data ("cmul").
class CoinMultiplierEngine {
public:
    using OnUpdated = engine::Event<>;

    static CoinMultiplierEngine instance;
    // The multiplier was raised.
    static inline OnUpdated OnMultiplierUpdated;

    int multiplier = 1;

    // Unlocked hero items of the prize inventory (0 while there is none).
    [[nodiscard]] int items() const;

    // Reads the stored level, then recomputes it from the unlocked items and stores it, so at every
    // start the multiplier is items / 5 + 1. Run at start-up after the prize inventory and from the
    // developer tools.
    void Init();
    [[nodiscard]] int CalculateLevel() const;
    [[nodiscard]] bool CanUpgrade() const;
    void UpgradeCoinMultiplier();
    [[nodiscard]] int GetCoinMultiplier() const { return multiplier; }
    [[nodiscard]] int GetProgress() const { return items(); }
    // Items needed for the next level, at most the whole catalogue.
    [[nodiscard]] int GetTargetNextLevel() const;
};
