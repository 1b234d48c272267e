#pragma once

#include "engine/time/DateTime.h"

#include <string_view>

namespace engine {
class Clock;
class DataFiles;
class PrefsStore;
}

// Counts sessions: a return to the game after at least an hour in the background. Keeps the count
// in the preferences store ("session") and the universal start time of every counted session in
// the data folder's "sessions" file. Owned by Analytics; main thread only.
class SessionManager {
public:
    static constexpr const char* kKeySession = "session";
    static constexpr std::string_view kSessionsFile = "sessions";
    static constexpr double kSessionGapSeconds = 3600.0;

    // When the game last went to the background, or the time of the last session check.
    engine::DateTime timeBackground = engine::DateTime::MinValue();

    SessionManager() = default;
    ~SessionManager();
    SessionManager(const SessionManager&) = delete;
    SessionManager& operator=(const SessionManager&) = delete;

    // The services the check uses; the last bound manager answers GetSessionCounter.
    void Bind(engine::PrefsStore* store, const engine::DataFiles* files, const engine::Clock* clock);

    // "session" of the bound store; 0 when none is bound.
    [[nodiscard]] static int GetSessionCounter();

    // At start-up and on every pause and resume. On a resume after kSessionGapSeconds or more, the
    // session is appended to "sessions" first, then the counter is raised and flushed; a file that
    // cannot be read or written logs an error line and changes neither.
    void CheckSessionCounter(bool pause);

private:
    bool CountSession(const engine::DateTime& now);

    static inline SessionManager* sCurrent = nullptr;
    engine::PrefsStore* mStore = nullptr;
    const engine::DataFiles* mFiles = nullptr;
    const engine::Clock* mClock = nullptr;
};
