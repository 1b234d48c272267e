#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <variant>

// The remote-configuration table: typed values by key that several features tune themselves with
// (continues per run, paint targets, prize-board prices, unlock thresholds, the rating prompt).
// Filled once from constants and from the game configuration and never changed afterwards: the
// analytics service fills it when it starts, and until it does the first read fills it (a read made
// before the configuration was loaded gets its code defaults, and the first read after the load
// refills the table once). Class-wide, main thread only.
class RemoteConfig {
public:
    using Value = std::variant<bool, std::int64_t, double>;

    static constexpr const char* kNotifsD1Enabled = "notifs_d1_enabled";
    static constexpr const char* kGachaOpensAfterObject = "gacha_opens_after_object";
    static constexpr const char* kShieldUnlocksAfterObject = "shield_unlocks_after_object";
    static constexpr const char* kRatemeAfterObjects = "rateme_after_objects";
    static constexpr const char* kSavemeCount = "saveme_count";
    static constexpr const char* kDailychallengeAfterObjects = "dailychallenge_after_objects";
    static constexpr const char* kPaintTarget = "paint_target";
    static constexpr const char* kPaintTargetIncrement = "paint_target_increment";
    static constexpr const char* kPaintTargetMultiplier = "paint_target_multiplier";
    static constexpr const char* kGachaPriceCoinBase = "gacha_price_coin_base";
    static constexpr const char* kGachaPriceCoinExp = "gacha_price_coin_exp";
    static constexpr const char* kGachaPriceCoinLastitemsBase = "gacha_price_coin_lastitems_base";
    static constexpr const char* kGachaPriceTicketBase = "gacha_price_ticket_base";
    static constexpr const char* kGachaPriceTicketInclevel = "gacha_price_ticket_inclevel";
    static constexpr const char* kUseOwnRateme = "use_own_rateme";

    static inline std::map<std::string, Value, std::less<>> remoteDefaults;

    // Logs "RemoteConf : InitRemoteDefaultValues" and fills the table from the constants and the
    // game configuration's instance. Calling it again fills it with the same values.
    static void InitRemoteDefaultValues();
    // Called at the start of every scene load; the defaults are the values in force, so nothing
    // changes.
    static void RefreshRemoteConfigValues();

    // A key outside the table is a bug in the caller: it is logged and answers false or 0. A value
    // of another kind is converted (numbers to bool as "not zero", bool to 1 or 0).
    [[nodiscard]] static bool GetRemoteConfigValue(std::string_view key);
    // Doubles round to the nearest integer (halves to even); values beyond 32 bits saturate.
    [[nodiscard]] static int GetRemoteConfigValueInt(std::string_view key);
    [[nodiscard]] static double GetRemoteConfigValueDouble(std::string_view key);
    [[nodiscard]] static float GetRemoteConfigValueFloat(std::string_view key);

    [[nodiscard]] static bool IsFilled() { return sIsFilled; }
    // Empties the table, so the next read fills it again (tests that load another configuration).
    static void Reset();

private:
    static const Value* Find(std::string_view key);

    static inline bool sIsFilled = false;
    static inline bool sIsFromLoadedConfig = false;
};
