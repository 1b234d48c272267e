#include "services/Analytics.h"

#include "engine/log/Log.h"

#include <fmt/format.h>

void Analytics::LogException(const std::string& exception) { reports.push_back("LogException " + exception); }

void Analytics::LogRateMeAction(const std::string& action, int impression) {
    reports.push_back(fmt::format("LogRateMeAction {} {}", action, impression));
}

void Analytics::LogGdprAction(const std::string& action, const std::string& screen) {
    reports.push_back("LogGdprAction");
    engine::LogInfo(fmt::format("LogGdprAction {} {}", action, screen));
}

void Analytics::LogNotificationAuthAction(const std::string& action) {
    reports.push_back("LogNotificationAuthAction");
    engine::LogInfo("LogNotificationAuthAction " + action);
}
