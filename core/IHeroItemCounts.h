#pragma once

// How many hero items the prize board's stock has unlocked, out of how many: the coin multiplier
// grows with it. The prize inventory implements it and puts itself into `current` once it has
// counted its items; with none there, no item counts as unlocked.
class IHeroItemCounts {
public:
    virtual ~IHeroItemCounts() = default;

    // Catalogue items that are not locked, default items included.
    [[nodiscard]] virtual int GetUnlockedItems() const = 0;
    // The whole catalogue, unlocked and locked.
    [[nodiscard]] virtual int GetTotalLevelCount() const = 0;

    static inline IHeroItemCounts* current = nullptr;
};
