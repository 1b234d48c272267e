/*
 * Builds a table of typed defaults and answers reads from it, converting each value to the type
 * the caller asks for. The getters reach the table through Find, which fills it when needed, so
 * none of them depends on an earlier initialisation call. Two flags, one for a filled table and
 * one for a configuration that was loaded at that moment, together decide whether Find fills it
 * again.
 */
#include "core/RemoteConfig.h"

#include <cmath>
#include <limits>

#include "data/DataGameConfig.h"
#include "engine/log/Log.h"

namespace {

void Fill(std::map<std::string, RemoteConfig::Value, std::less<>>& table, const DataGameConfig& config) {
    using Int = std::int64_t;
    // Needed for a refill: emplace leaves an existing key untouched, so the earlier values would
    // otherwise stay.
    table.clear();
    table.emplace(RemoteConfig::kNotifsD1Enabled, true);
    // Int{...} here and the casts to double below fix which alternative the variant holds, and so
    // which conversion a getter applies.
    table.emplace(RemoteConfig::kGachaOpensAfterObject, Int{config.gachaOpensAfterObject});
    table.emplace(RemoteConfig::kShieldUnlocksAfterObject, Int{config.shieldVisibleAfterObject});
    table.emplace(RemoteConfig::kRatemeAfterObjects, Int{config.rateAppPopAfterObjects});
    table.emplace(RemoteConfig::kSavemeCount, Int{config.savemeCount});
    table.emplace(RemoteConfig::kDailychallengeAfterObjects, Int{config.dailyChallengeAfterObject});
    table.emplace(RemoteConfig::kPaintTarget, Int{5});
    table.emplace(RemoteConfig::kPaintTargetIncrement, Int{6});
    table.emplace(RemoteConfig::kPaintTargetMultiplier, 0.35);
    table.emplace(RemoteConfig::kGachaPriceCoinBase, Int{config.gachaPriceCoinsBase});
    table.emplace(RemoteConfig::kGachaPriceCoinExp, static_cast<double>(config.gachaPriceCoinsExp));
    table.emplace(RemoteConfig::kGachaPriceCoinLastitemsBase, static_cast<double>(config.gachaPriceCoinsLastItemsBase));
    table.emplace(RemoteConfig::kGachaPriceTicketBase, Int{config.gachaPriceTicket});
    table.emplace(RemoteConfig::kGachaPriceTicketInclevel, Int{config.gachaPriceTicketIncLevel});
    table.emplace(RemoteConfig::kUseOwnRateme, false);
}

double AsDouble(const RemoteConfig::Value& value) {
    if (const bool* flag = std::get_if<bool>(&value)) {
        return *flag ? 1.0 : 0.0;
    }
    if (const std::int64_t* number = std::get_if<std::int64_t>(&value)) {
        return static_cast<double>(*number);
    }
    return std::get<double>(value);
}

// Clamps instead of narrowing, which would change the number: 3000000000 becomes 2147483647.
int SaturateToInt(std::int64_t number) {
    if (number > std::numeric_limits<int>::max()) {
        return std::numeric_limits<int>::max();
    }
    if (number < std::numeric_limits<int>::min()) {
        return std::numeric_limits<int>::min();
    }
    return static_cast<int>(number);
}

}  // namespace

void RemoteConfig::InitRemoteDefaultValues() {
    engine::LogInfo("RemoteConf : InitRemoteDefaultValues");
    sIsFromLoadedConfig = DataGameConfig::IsLoaded();
    Fill(remoteDefaults, DataGameConfig::instance());
    sIsFilled = true;
}

void RemoteConfig::RefreshRemoteConfigValues() {}

// The result points into the table, so it must not be kept across a Reset or a refill, both of
// which clear the entries.
const RemoteConfig::Value* RemoteConfig::Find(std::string_view key) {
    // A read that came before the configuration was loaded filled the table with its code
    // defaults; the first read after the load puts the configured values in.
    if (!sIsFilled || (!sIsFromLoadedConfig && DataGameConfig::IsLoaded())) {
        InitRemoteDefaultValues();
    }
    const auto found = remoteDefaults.find(key);
    if (found == remoteDefaults.end()) {
        engine::LogErrorF("RemoteConf : no value for key {0}", key);
        return nullptr;
    }
    return &found->second;
}

bool RemoteConfig::GetRemoteConfigValue(std::string_view key) {
    const Value* value = Find(key);
    if (value == nullptr) {
        return false;
    }
    if (const bool* flag = std::get_if<bool>(value)) {
        return *flag;
    }
    // Only an exact zero is false: the 0.35 stored for kPaintTargetMultiplier reads as true here,
    // although the int getter rounds it to 0.
    return AsDouble(*value) != 0.0;
}

int RemoteConfig::GetRemoteConfigValueInt(std::string_view key) {
    const Value* value = Find(key);
    if (value == nullptr) {
        return 0;
    }
    if (const std::int64_t* number = std::get_if<std::int64_t>(value)) {
        return SaturateToInt(*number);
    }
    const double number = AsDouble(*value);
    // NaN would fail both range checks below and reach the cast to int, which is undefined for it.
    if (std::isnan(number)) {
        return 0;
    }
    // nearbyint rounds halves to even under the default rounding mode.
    const double rounded = std::nearbyint(number);
    // The limits are tested before the cast because converting a double outside int's range is
    // undefined. So 2.5 gives 2, 3.5 gives 4 and 1e12 gives 2147483647.
    if (rounded >= static_cast<double>(std::numeric_limits<int>::max())) {
        return std::numeric_limits<int>::max();
    }
    if (rounded <= static_cast<double>(std::numeric_limits<int>::min())) {
        return std::numeric_limits<int>::min();
    }
    return static_cast<int>(rounded);
}

double RemoteConfig::GetRemoteConfigValueDouble(std::string_view key) {
    const Value* value = Find(key);
    return value == nullptr ? 0.0 : AsDouble(*value);
}

float RemoteConfig::GetRemoteConfigValueFloat(std::string_view key) {
    return static_cast<float>(GetRemoteConfigValueDouble(key));
}

void RemoteConfig::Reset() {
    remoteDefaults.clear();
    sIsFilled = false;
    sIsFromLoadedConfig = false;
}
