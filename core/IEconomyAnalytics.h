#pragma once

#include <string_view>

// The telemetry reports of the wallet and the cities: currency earned and spent, a world unlocked,
// an object completed. The analytics service implements it and puts itself into `current` when it
// starts (and clears it when it goes); until then Get() answers a stand-in that only writes the
// report lines to the log.
class IEconomyAnalytics {
public:
    virtual ~IEconomyAnalytics() = default;

    // currencyName is "coin" or "ticket"; itemName the source or the purpose.
    virtual void LogEarnVirtualCurrency(std::string_view currencyName, int value, std::string_view itemName) = 0;
    virtual void LogSpendVirtualCurrency(std::string_view currencyName, int value, std::string_view itemName) = 0;
    virtual void LogWorldUnlocked(int world) = 0;
    // level: the objects owned in the world after the completion.
    virtual void LogObjectCompleted(int world, int level) = 0;

    static inline IEconomyAnalytics* current = nullptr;
    [[nodiscard]] static IEconomyAnalytics& Get();
};
