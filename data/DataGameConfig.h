#pragma once

#include <string>
#include <vector>

#include "engine/assets/FieldSet.h"

namespace engine {
class Resources;
}

// The game's tuning record: feature thresholds (objects owned in world 1), prize-board and ticket
// prices, daily-bonus amounts and rival paint amounts. Loaded once from "GameConfigRelease" and kept
// for the life of the process; every field is set in the asset, and a field the asset gets wrong
// keeps the default below (the loader logs the file and the field).
struct DataGameConfig {
    static constexpr const char* kTypeName = "DataGameConfig";
    static constexpr const char* kResourcePath = "GameConfigRelease";

    int dailyBonusOpensAfterObject = 0;
    int heroCustomizationOpensAfterObject = 0;
    int gachaOpensAfterObject = 0;
    int worldSelectorButtonVisibleAfterObject = 0;
    int saveMeTicketsVisibleAfterObject = 0;
    int shieldVisibleAfterObject = 0;
    int powerupSupersizeVisibleAfterObject = 0;
    int rateAppPopAfterObjects = 0;
    int savemeCount = 0;
    int dailyChallengeAfterObject = 0;
    int gachaPriceTicket = 0;
    int gachaPriceTicketIncLevel = 0;
    int gachaPriceCoinsBase = 0;
    float gachaPriceCoinsExp = 0.0f;
    float gachaPriceCoinsLastItemsBase = 0.0f;
    int gachaPriceCoinsNoContent = 0;
    int gachaPriceTicketsNoContent = 0;
    // Percent of the board's coin pockets, in pocket order before the shuffle.
    std::vector<float> gachaCoinSlotPercetages;
    float gachaExtraCoinSlotPercentage = 0.0f;
    int gachaVersion = 0;
    std::vector<std::string> gachaItemSetsFirstRound;
    int continuePriceTickets = 0;
    int powerupShieldPriceTickets = 0;
    int challengeMultiplierPriceTickets = 0;
    int challengePaintMultiplier = 0;
    int dailyBonusMinutes = 1440;
    int dailyBonusCoins = 1000;
    int dailyBonusCoinsIncPerObject = 100;
    // Also the object index (this - 1) of a world still carrying the old progression-halt flag.
    int maxObjectsPerWorld = 12;
    int runnerPaintKick = 1;
    int runnerPaintExplode = 10;

    static void DeclareFields(engine::FieldSet<DataGameConfig>& fields);

    // The loaded record. Before the first Load it answers the code defaults and logs that once, so
    // a caller that comes too early degrades instead of crashing.
    [[nodiscard]] static const DataGameConfig& instance();
    [[nodiscard]] static bool IsLoaded();
    // Loads "GameConfigRelease" from resources into instance. A missing or unreadable asset is
    // logged and leaves the code defaults in force (the game still starts).
    static void Load(engine::Resources& resources);
    // Load, unless a record has been loaded already: the managers that need it call this when they
    // awake, so the first of them loads it and the rest keep it.
    static void EnsureLoaded(engine::Resources& resources);
    // Forgets the loaded record, so a test can load another assets folder.
    static void ResetInstance();
};
