/*
 * Holds the tuning record in one process-wide state and serves it by reference. EnsureLoaded runs
 * Load only while nothing is marked loaded; Load copies the asset's record into the state,
 * replaces a negative savemeCount and sets the mark. Reads through instance go to that same state,
 * so before a load they see the code defaults. ResetInstance returns the state to its beginning,
 * after which EnsureLoaded loads again.
 */
#include "data/DataGameConfig.h"
#include "engine/assets/LoadContext.h"

#include "engine/assets/Resources.h"
#include "engine/log/Log.h"

namespace {

// The record is copied out of the resource cache, so it stays valid whatever happens to the
// Resources it came from (tests build and tear down several engines in one process).
struct ConfigState {
    DataGameConfig record;
    bool isLoaded = false;
    // Keeps the early-read error to one line, however many callers read before the load.
    bool isEarlyReadLogged = false;
};

// The state is built on the first call, so it is ready even for a caller that runs during static
// initialization.
ConfigState& State() {
    static ConfigState state;
    return state;
}

}  // namespace

void DataGameConfig::DeclareFields(engine::FieldSet<DataGameConfig>& fields) {
    fields.Add("dailyBonusOpensAfterObject", &DataGameConfig::dailyBonusOpensAfterObject)
        .Add("heroCustomizationOpensAfterObject", &DataGameConfig::heroCustomizationOpensAfterObject)
        .Add("gachaOpensAfterObject", &DataGameConfig::gachaOpensAfterObject)
        .Add("worldSelectorButtonVisibleAfterObject", &DataGameConfig::worldSelectorButtonVisibleAfterObject)
        .Add("saveMeTicketsVisibleAfterObject", &DataGameConfig::saveMeTicketsVisibleAfterObject)
        .Add("shieldVisibleAfterObject", &DataGameConfig::shieldVisibleAfterObject)
        .Add("powerupSupersizeVisibleAfterObject", &DataGameConfig::powerupSupersizeVisibleAfterObject)
        .Add("rateAppPopAfterObjects", &DataGameConfig::rateAppPopAfterObjects)
        .Add("savemeCount", &DataGameConfig::savemeCount)
        .Add("dailyChallengeAfterObject", &DataGameConfig::dailyChallengeAfterObject)
        .Add("gachaPriceTicket", &DataGameConfig::gachaPriceTicket)
        .Add("gachaPriceTicketIncLevel", &DataGameConfig::gachaPriceTicketIncLevel)
        .Add("gachaPriceCoinsBase", &DataGameConfig::gachaPriceCoinsBase)
        .Add("gachaPriceCoinsExp", &DataGameConfig::gachaPriceCoinsExp)
        .Add("gachaPriceCoinsLastItemsBase", &DataGameConfig::gachaPriceCoinsLastItemsBase)
        .Add("gachaPriceCoinsNoContent", &DataGameConfig::gachaPriceCoinsNoContent)
        .Add("gachaPriceTicketsNoContent", &DataGameConfig::gachaPriceTicketsNoContent)
        .Add("gachaCoinSlotPercetages", &DataGameConfig::gachaCoinSlotPercetages)
        .Add("gachaExtraCoinSlotPercentage", &DataGameConfig::gachaExtraCoinSlotPercentage)
        .Add("gachaVersion", &DataGameConfig::gachaVersion)
        .Add("gachaItemSetsFirstRound", &DataGameConfig::gachaItemSetsFirstRound)
        .Add("continuePriceTickets", &DataGameConfig::continuePriceTickets)
        .Add("powerupShieldPriceTickets", &DataGameConfig::powerupShieldPriceTickets)
        .Add("challengeMultiplierPriceTickets", &DataGameConfig::challengeMultiplierPriceTickets)
        .Add("challengePaintMultiplier", &DataGameConfig::challengePaintMultiplier)
        .Add("dailyBonusMinutes", &DataGameConfig::dailyBonusMinutes)
        .Add("dailyBonusCoins", &DataGameConfig::dailyBonusCoins)
        .Add("dailyBonusCoinsIncPerObject", &DataGameConfig::dailyBonusCoinsIncPerObject)
        .Add("maxObjectsPerWorld", &DataGameConfig::maxObjectsPerWorld)
        .Add("runnerPaintKick", &DataGameConfig::runnerPaintKick)
        .Add("runnerPaintExplode", &DataGameConfig::runnerPaintExplode);
}

// The reference points into the shared state: a later Load or ResetInstance assigns over the same
// object, so a held reference stays valid but its values change.
const DataGameConfig& DataGameConfig::instance() {
    ConfigState& state = State();
    if (!state.isLoaded && !state.isEarlyReadLogged) {
        state.isEarlyReadLogged = true;
        engine::LogError("DataGameConfig : GameConfigRelease read before it was loaded; using code defaults");
    }
    return state.record;
}

bool DataGameConfig::IsLoaded() { return State().isLoaded; }

// Loads even when a record is already in place and replaces it whole; callers that want to keep
// the current one go through EnsureLoaded.
void DataGameConfig::Load(engine::Resources& resources) {
    ConfigState& state = State();
    // The resource loader has logged the reason already (file, and field for a bad value).
    if (const DataGameConfig* loaded = resources.Load<DataGameConfig>(kResourcePath)) {
        state.record = *loaded;
        const DataGameConfig defaults;
        // Zero is a valid count and passes. A value of -2 is reported together with its
        // replacement and becomes the code default, 0; the other fields stay as loaded.
        if (state.record.savemeCount < 0) {
            engine::ReportUnusableValue(std::string(kResourcePath) + ".json", "savemeCount",
                                        std::to_string(state.record.savemeCount), std::to_string(defaults.savemeCount));
            state.record.savemeCount = defaults.savemeCount;
        }
    } else {
        engine::LogError("DataGameConfig : GameConfigRelease could not be loaded; using code defaults");
        // Clears what an earlier Load may have left, so a failed reload gives the defaults and not
        // the previous record.
        state.record = DataGameConfig{};
    }
    // Set after a failure too: the defaults then count as the loaded record, so EnsureLoaded does
    // not try again and instance logs no early read.
    state.isLoaded = true;
}

void DataGameConfig::EnsureLoaded(engine::Resources& resources) {
    if (!State().isLoaded) {
        Load(resources);
    }
}

// Clears both flags along with the record, so a read before the next Load is logged anew.
void DataGameConfig::ResetInstance() { State() = ConfigState{}; }
