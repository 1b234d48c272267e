#pragma once

#include "core/Singleton.h"

#include <string>
#include <vector>

// The game's telemetry facade, as far as the interface reports to it: each report is written as
// a diagnostic line and kept, so tests can read what was reported.
class Analytics : public Singleton<Analytics> {
public:
    static void DeclareFields(engine::FieldSet<Analytics>&) {}

    void LogException(const std::string& exception);
    void LogRateMeAction(const std::string& action, int impression);
    void LogGdprAction(const std::string& action, const std::string& screen);
    void LogNotificationAuthAction(const std::string& action);

    // Reports so far, as their diagnostic lines.
    std::vector<std::string> reports;
};
