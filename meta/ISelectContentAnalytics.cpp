#include "meta/ISelectContentAnalytics.h"

#include "engine/log/Log.h"
#include "services/Analytics.h"

#include <string>

namespace {

// Sends the event to the analytics service; without one (tests of the hero alone) it is only logged.
class AnalyticsSelectContent final : public ISelectContentAnalytics {
public:
    void LogSelectContent(std::string_view contentType, std::string_view itemId) override {
        if (Analytics::instance != nullptr) {
            Analytics::instance->LogSelectContent(contentType, itemId);
            return;
        }
        engine::LogInfo("Analytics: select_content " + std::string(contentType) + " " + std::string(itemId));
    }
};

} // namespace

ISelectContentAnalytics& ISelectContentAnalytics::Get() {
    static AnalyticsSelectContent forwarder;
    return current != nullptr ? *current : forwarder;
}
