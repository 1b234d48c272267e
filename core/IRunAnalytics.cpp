/*
 * Lets run code report without checking for a service: Get returns the installed one, or a shared
 * object whose overrides do nothing.
 */
#include "core/IRunAnalytics.h"

namespace {

class DroppingRunAnalytics final : public IRunAnalytics {
public:
    void LogCurrentScreen(std::string_view, std::string_view) override {}
    void LogTutorialBegin() override {}
    void LogLevelStart(int, int, int, int) override {}
    void LogLevelBonusModeComplete(int, int, int) override {}
    void LogPostScore(int, int, int, int, bool, std::string_view) override {}
    void LogLevelProgress(int, int, int) override {}
    void LogChallengeRunComplete(int, int, int, std::string_view) override {}
};

} // namespace

IRunAnalytics& IRunAnalytics::Get() {
    static DroppingRunAnalytics standIn;
    // current is read on each call, so ask again for each report instead of storing the reference.
    return current != nullptr ? *current : standIn;
}
