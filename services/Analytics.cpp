/*
 * Formats a report into one line of the log, its name first, then its arguments in the order
 * given.
 */
#include "services/Analytics.h"

#include "engine/log/Log.h"

#include <fmt/format.h>

void Analytics::LogGdprAction(std::string_view action, std::string_view screen) {
    engine::LogInfo(fmt::format("LogGdprAction {} {}", action, screen));
}

void Analytics::LogNotificationAuthAction(std::string_view action) {
    engine::LogInfo(fmt::format("LogNotificationAuthAction {}", action));
}
