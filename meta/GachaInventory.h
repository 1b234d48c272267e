#pragma once

#include "core/IHeroItemCounts.h"
#include "core/IPrizeInventory.h"
#include "engine/events/Event.h"
#include "meta/GachaDrop.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Resources;
}

struct DataHeroSet;

// The prize board's stock: the hero items not unlocked yet (all hats, then all torsos, then all
// heads, each in catalogue order), the count of unlocked ones, and the prices of a board turn. One
// class-wide instance for the whole application; GameInit calls Init at start-up.
class GachaInventory : public IPrizeInventory, public IHeroItemCounts {
public:
    static GachaInventory instance;
    static inline engine::Event<> OnHeroItemsUpdated;

    std::vector<GachaDrop> inventory;

    // Where the catalogues are read; the running game's resources when not set.
    void SetResources(engine::Resources* resources) { mResources = resources; }

    void Init() override { Refresh(); }
    void Refresh();
    [[nodiscard]] int Count() const { return static_cast<int>(inventory.size()); }
    [[nodiscard]] int unlockedItems() const { return mUnlockedItems; }
    [[nodiscard]] int GetTotalLevelCount() const override { return mUnlockedItems + Count(); }
    [[nodiscard]] int GetUnlockedItems() const override { return mUnlockedItems; }

    // index must lie in 0..Count()-1.
    [[nodiscard]] const GachaDrop& GetItem(int index) const { return inventory[static_cast<size_t>(index)]; }
    [[nodiscard]] int FindItemIndex(std::string_view id) const;
    void UnlockItem(std::string_view id);
    void DoUnlockItem(std::string_view id);
    [[nodiscard]] static bool IsFullSetLocked(const DataHeroSet& set);
    // Unlocks a whole, fully locked set drawn from the pool: its body, head and hat, or nothing.
    [[nodiscard]] std::vector<GachaDrop> GetRandomHero(const std::vector<std::string>& pool);

    [[nodiscard]] static int GetGachaLevel();
    [[nodiscard]] int GetGachaPriceCoins() const { return GetGachaPriceForLevel(GetGachaLevel(), Count()); }
    [[nodiscard]] static int GetGachaPriceForLevel(int level, int itemsLeft);
    [[nodiscard]] static int GetGachaPrice(int level);
    [[nodiscard]] int GetGachaPriceTickets() const { return GetGachaPriceTicketsFor(GetGachaLevel(), Count()); }
    [[nodiscard]] static int GetGachaPriceTicketsFor(int level, int itemsLeft);
    // The item's icon path by its kind; empty for another kind.
    [[nodiscard]] static std::string LoadSpriteForItem(const GachaDrop& drop);

    [[nodiscard]] static bool IsLocked(std::string_view id);

private:
    engine::Resources* resources() const;

    engine::Resources* mResources = nullptr;
    int mUnlockedItems = 0;
};
