#pragma once

#include <string_view>

// The telemetry reports of a run: its start, its end and the screens the run state shows. The
// analytics service implements it and puts itself into `current` when it starts (and clears it when
// it goes); until then Get() answers a stand-in that drops the reports.
class IRunAnalytics {
public:
    virtual ~IRunAnalytics() = default;

    virtual void LogCurrentScreen(std::string_view screenName, std::string_view screenClass) = 0;
    // Reported once per install by the service itself.
    virtual void LogTutorialBegin() = 0;
    virtual void LogLevelStart(int world, int level, int levelProgress, int retryCount) = 0;
    virtual void LogLevelBonusModeComplete(int world, int level, int levelProgress) = 0;
    // roomName is empty for a completed level.
    virtual void LogPostScore(int world, int level, int levelProgress, int score, bool levelCompleted,
                              std::string_view roomName) = 0;
    // Sent after the score of a won run; the service resets the world's retry count.
    virtual void LogLevelProgress(int world, int level, int levelProgress) = 0;
    virtual void LogChallengeRunComplete(int monumentProgress, int distance, int dailyChallengeCount,
                                         std::string_view roomName) = 0;

    static inline IRunAnalytics* current = nullptr;
    [[nodiscard]] static IRunAnalytics& Get();
};
