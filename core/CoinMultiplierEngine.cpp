/*
 * Turns the number of unlocked hero items into a coin multiplier level. Init() sets the level
 * outright from the items, while UpgradeCoinMultiplier() moves it up one step, stores it and then
 * raises the event.
 */
#include "core/CoinMultiplierEngine.h"

#include <algorithm>

#include "core/IHeroItemCounts.h"
#include "core/PlayerData.h"
#include "engine/log/Log.h"

namespace {

constexpr int kItemsPerLevel = 5;

}  // namespace

CoinMultiplierEngine CoinMultiplierEngine::instance;

int CoinMultiplierEngine::items() const {
    const IHeroItemCounts* inventory = IHeroItemCounts::current;
    return inventory != nullptr ? inventory->GetUnlockedItems() : 0;
}

void CoinMultiplierEngine::Init() {
    PlayerData* store = PlayerData::instance;
    multiplier = store != nullptr ? store->GetCoinMultiplier() : 1;
    engine::LogInfo("Coinmultiply migrate");
    const int level = CalculateLevel();
    if (store != nullptr) {
        store->SetCoinMultiplier(level);
    }
    multiplier = level;
}

int CoinMultiplierEngine::CalculateLevel() const {
    const int unlocked = items();
    // Integer division: 0 to 4 items give level 1, 5 give level 2 and 12 give level 3.
    const int level = unlocked / kItemsPerLevel + 1;
    engine::LogInfoF("Coinmultiply level {0}, items {1} ", level, unlocked);
    return level;
}

bool CoinMultiplierEngine::CanUpgrade() const { return multiplier < CalculateLevel(); }

// Does not consult CanUpgrade(), so the caller has to do so first.
void CoinMultiplierEngine::UpgradeCoinMultiplier() {
    multiplier += 1;
    if (PlayerData* store = PlayerData::instance) {
        store->SetCoinMultiplier(multiplier);
    }
    OnMultiplierUpdated.Raise();
}

int CoinMultiplierEngine::GetTargetNextLevel() const {
    const IHeroItemCounts* inventory = IHeroItemCounts::current;
    const int total = inventory != nullptr ? inventory->GetTotalLevelCount() : 0;
    // Level 2 aims for 10 items, but a catalogue of 8 caps that at 8.
    return std::min(multiplier * kItemsPerLevel, total);
}
