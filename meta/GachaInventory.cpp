/*
 * Keeps the list of still locked hero items and prices a board turn from the gacha level and the
 * number of items left. Refresh rebuilds the list from the three catalogues and the player's lock
 * flags; after that, unlocks take single items out and add to the unlocked count, so the total
 * stays the same. Lookups and set draws work on this list, so Refresh has to run before they can
 * find anything. Listeners hear of changes through OnHeroItemsUpdated.
 */
#include "meta/GachaInventory.h"

#include "core/MyRandom.h"
#include "core/NumberExtensionMethods.h"
#include "core/PlayerData.h"
#include "core/RemoteConfig.h"
#include "data/DataGameConfig.h"
#include "data/DataHeroSet.h"
#include "engine/assets/Resources.h"
#include "engine/log/Log.h"
#include "engine/scene/World.h"
#include "meta/GachaRenderer.h"
#include "meta/HeroHatController.h"
#include "meta/HeroHeadController.h"
#include "meta/HeroTorsoController.h"

#include <algorithm>
#include <climits>
#include <cmath>

GachaInventory GachaInventory::instance;

namespace {

// Truncation toward zero that saturates: the settings are remote input.
int TruncSaturated(double value) {
    // NaN fails both comparisons below and would reach the cast, which is undefined for values an
    // int cannot hold.
    if (std::isnan(value)) return 0;
    if (value >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (value <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(value);
}

int MultiplySaturated(int a, int b) {
    // The product is formed in 64 bits and then clamped: 2,000,000 * 2,000 = 4,000,000,000 becomes
    // INT_MAX instead of overflowing.
    const long long product = static_cast<long long>(a) * static_cast<long long>(b);
    return static_cast<int>(std::clamp<long long>(product, INT_MIN, INT_MAX));
}

} // namespace

engine::Resources* GachaInventory::resources() const {
    if (mResources != nullptr) return mResources;
    // Null when no resources are set and there is no player data; callers then work without
    // catalogues.
    return PlayerData::instance != nullptr ? PlayerData::instance->GetWorld().Service<engine::Resources>() : nullptr;
}

bool GachaInventory::IsLocked(std::string_view id) {
    // Ids that begin with "01", such as "01-PainterCap", count as unlocked whatever the save says.
    // Other ids count as locked while there is no player data.
    if (id.substr(0, 2) == "01") return false;
    return PlayerData::instance == nullptr || PlayerData::instance->GetHeroItemLocked(id);
}

void GachaInventory::Refresh() {
    inventory.clear();
    mUnlockedItems = 0;
    if (engine::Resources* res = resources()) {
        auto add = [this](const std::vector<HeroItemData>& items, int type) {
            for (const HeroItemData& item : items) {
                if (IsLocked(item.id)) {
                    inventory.push_back({type, item.id});
                } else {
                    ++mUnlockedItems;
                }
            }
        };
        add(HeroHatController::LoadHats(*res), GachaRenderer::HAT);
        add(HeroTorsoController::LoadTorsos(*res), GachaRenderer::TORSO);
        add(HeroHeadController::LoadHeads(*res), GachaRenderer::HEAD);
    }
    engine::LogInfoF("Gacha inventory : {0}, unlocked items {1}", Count(), mUnlockedItems);
    // Set before the event, so a handler that reads the current counts already gets this object
    // with its new numbers.
    IHeroItemCounts::current = this;
    OnHeroItemsUpdated.Raise();
}

int GachaInventory::FindItemIndex(std::string_view id) const {
    for (size_t i = 0; i < inventory.size(); ++i) {
        if (inventory[i].id == id) return static_cast<int>(i);
    }
    return -1;
}

void GachaInventory::UnlockItem(std::string_view id) {
    DoUnlockItem(id);
    OnHeroItemsUpdated.Raise();
}

void GachaInventory::DoUnlockItem(std::string_view id) {
    // Raises no event itself, so that GetRandomHero can unlock three items and notify once. The
    // save is written even when the item is not in the stock.
    if (PlayerData::instance != nullptr) PlayerData::instance->SetHeroItemLocked(id, false);
    const size_t removed = std::erase_if(inventory, [id](const GachaDrop& drop) { return drop.id == id; });
    // Only a real unlock counts: unlocking an item twice must not grow the coin multiplier.
    if (removed > 0) ++mUnlockedItems;
}

bool GachaInventory::IsFullSetLocked(const DataHeroSet& set) {
    return IsLocked(set.body) && IsLocked(set.head) && IsLocked(set.hat);
}

std::vector<GachaDrop> GachaInventory::GetRandomHero(const std::vector<std::string>& pool) {
    std::vector<GachaDrop> result;
    engine::Resources* res = resources();
    // Makes at most as many draws as the pool has ids, and the same id may come up again, so the
    // result can be empty while a full set is still locked. An empty pool makes no draw.
    for (size_t attempt = 0; attempt < pool.size() && res != nullptr; ++attempt) {
        const std::string& setId = pool[static_cast<size_t>(MyRandom::Range(0, static_cast<int>(pool.size())))];
        const DataHeroSet* set = DataHeroSet::Load(*res, setId);
        if (set == nullptr) {
            engine::LogWarning("GachaInventory : hero set " + setId + " does not load, skipped");
            continue;
        }
        if (!IsFullSetLocked(*set)) continue;
        const int body = FindItemIndex(set->body);
        const int head = FindItemIndex(set->head);
        const int hat = FindItemIndex(set->hat);
        // Lock flags are read live but the stock dates from the last Refresh, so the two can
        // differ. GetItem does not check its index, so -1 must be stopped here.
        if (body < 0 || head < 0 || hat < 0) {
            engine::LogWarning("GachaInventory : hero set " + setId + " has items outside the stock, skipped");
            continue;
        }
        // Copies are taken before the unlocking: each DoUnlockItem erases from the inventory,
        // which shifts the indexes found above and would invalidate references into it.
        result = {GetItem(body), GetItem(head), GetItem(hat)};
        for (const GachaDrop& drop : result) DoUnlockItem(drop.id);
        break;
    }
    OnHeroItemsUpdated.Raise();
    return result;
}

int GachaInventory::GetGachaLevel() {
    return PlayerData::instance != nullptr ? PlayerData::instance->GetGachaLevel() : 1;
}

int GachaInventory::GetGachaPrice(int level) {
    const float e = RemoteConfig::GetRemoteConfigValueFloat(RemoteConfig::kGachaPriceCoinExp);
    const int c = RemoteConfig::GetRemoteConfigValueInt(RemoteConfig::kGachaPriceCoinBase);
    // Level to the power e, times the base: level 4 with exponent 1.5 and base 100 gives 8 * 100 =
    // 800 before FloorDigits.
    const float x = std::pow(static_cast<float>(level), e) * static_cast<float>(c);
    return NumberExtensionMethods::FloorDigits(TruncSaturated(x), 100);
}

int GachaInventory::GetGachaPriceForLevel(int level, int itemsLeft) {
    if (itemsLeft <= 0) return DataGameConfig::instance().gachaPriceCoinsNoContent;
    if (itemsLeft <= 5) {
        const float b = RemoteConfig::GetRemoteConfigValueFloat(RemoteConfig::kGachaPriceCoinLastitemsBase);
        // The last five items get dearer one by one: with b = 2 the factor is 2 for five left and
        // 32 for one left. It is cut to a whole number before multiplying, so b = 1.5 with five
        // left gives 1.
        const int k = TruncSaturated(std::pow(b, static_cast<float>(6 - itemsLeft)));
        return MultiplySaturated(k, GetGachaPrice(level));
    }
    return GetGachaPrice(level);
}

int GachaInventory::GetGachaPriceTicketsFor(int level, int itemsLeft) {
    if (itemsLeft <= 0) return DataGameConfig::instance().gachaPriceTicketsNoContent;
    const int base = RemoteConfig::GetRemoteConfigValueInt(RemoteConfig::kGachaPriceTicketBase);
    const int inc = RemoteConfig::GetRemoteConfigValueInt(RemoteConfig::kGachaPriceTicketInclevel);
    // One ticket more for each full inc levels: base 3, inc 5 and level 12 give 3 + 2 = 5. An inc
    // of 0 turns the increase off and avoids a division by zero.
    const long long price = static_cast<long long>(base) + (inc != 0 ? level / inc : 0);
    return static_cast<int>(std::clamp<long long>(price, INT_MIN, INT_MAX));
}

std::string GachaInventory::LoadSpriteForItem(const GachaDrop& drop) {
    switch (drop.type) {
    case GachaRenderer::HEAD: return HeroHeadController::LoadSprite(drop.id);
    case GachaRenderer::HAT: return HeroHatController::LoadSprite(drop.id);
    case GachaRenderer::TORSO: return HeroTorsoController::LoadSprite(drop.id);
    default: return {};
    }
}
