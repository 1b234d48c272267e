#include "core/IEconomyAnalytics.h"

#include "engine/log/Log.h"

namespace {

// Writes the diagnostic line of each report, as the analytics service does, and sends nothing.
class LogOnlyEconomyAnalytics final : public IEconomyAnalytics {
public:
    void LogEarnVirtualCurrency(std::string_view currencyName, int value, std::string_view itemName) override {
        engine::LogInfoF("LogEarnVirtualCurrency: currencyName {0}, value {1}, item_name {2}", currencyName, value,
                         itemName);
    }
    void LogSpendVirtualCurrency(std::string_view currencyName, int value, std::string_view itemName) override {
        engine::LogInfoF("LogSpendVirtualCurrency: itemName {0}, currencyName {1}, value {2}", itemName, currencyName,
                         value);
    }
    void LogWorldUnlocked(int world) override { engine::LogInfoF("LogWorldUnlocked: world {0}", world); }
    void LogObjectCompleted(int world, int level) override {
        // The first two arguments are used twice: world 2 and level 5 end in "worldLevel 2-5".
        engine::LogInfoF("LogLevelCompleted: world {0}, level {1}, worldLevel {0}-{1}", world, level);
    }
};

}  // namespace

IEconomyAnalytics& IEconomyAnalytics::Get() {
    // Built on the first call and kept until the program ends, so the reference stays valid while
    // no service is installed.
    static LogOnlyEconomyAnalytics standIn;
    // Chosen again on each call; a caller that keeps the reference would not notice a service
    // installed later.
    return current != nullptr ? *current : standIn;
}
