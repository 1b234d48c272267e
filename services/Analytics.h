#pragma once

#include "core/Singleton.h"

#include <string_view>

// The game's telemetry facade, as far as the interface reports to it: each report is written as a
// diagnostic line.
class Analytics : public Singleton<Analytics> {
public:
    static void DeclareFields(engine::FieldSet<Analytics>&) {}

    void LogGdprAction(std::string_view action, std::string_view screen);
    void LogNotificationAuthAction(std::string_view action);
    // Accepted; nothing is sent.
    void LogException(std::string_view) {}
    void LogRateMeAction(std::string_view, std::string_view) {}
};
