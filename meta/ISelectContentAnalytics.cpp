#include "meta/ISelectContentAnalytics.h"

#include "engine/log/Log.h"

#include <string>

namespace {

// Writes the event to the log until the analytics service exists.
class LoggingSelectContent final : public ISelectContentAnalytics {
public:
    void LogSelectContent(std::string_view contentType, std::string_view itemId) override {
        engine::LogInfo("Analytics: select_content " + std::string(contentType) + " " + std::string(itemId));
    }
};

} // namespace

ISelectContentAnalytics& ISelectContentAnalytics::Get() {
    static LoggingSelectContent standIn;
    return current != nullptr ? *current : standIn;
}
