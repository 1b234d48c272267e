#include "services/SessionManager.h"

#include "engine/log/Log.h"
#include "engine/platform/DataFiles.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/time/Clock.h"

#include <string>

namespace {

constexpr const char* kErrorText = "SessionManager : CheckSessionCounter failed: ";

} // namespace

SessionManager::~SessionManager() {
    if (sCurrent == this) sCurrent = nullptr;
}

void SessionManager::Bind(engine::PrefsStore* store, const engine::DataFiles* files, const engine::Clock* clock) {
    mStore = store;
    mFiles = files;
    mClock = clock;
    sCurrent = this;
}

int SessionManager::GetSessionCounter() {
    if (sCurrent == nullptr || sCurrent->mStore == nullptr) return 0;
    return sCurrent->mStore->GetInt(kKeySession, 0);
}

void SessionManager::CheckSessionCounter(bool pause) {
    if (mStore == nullptr || mFiles == nullptr || mClock == nullptr) {
        engine::LogError(std::string(kErrorText) + "no store, data folder or clock");
        return;
    }
    const engine::DateTime now = mClock->UtcNow();
    if (!pause && (now - timeBackground).TotalSeconds() >= kSessionGapSeconds) (void)CountSession(now);
    timeBackground = now;
}

bool SessionManager::CountSession(const engine::DateTime& now) {
    std::string error;
    std::string sessions;
    if (mFiles->Exists(kSessionsFile)) {
        std::optional<std::string> stored = mFiles->ReadAll(kSessionsFile, &error);
        if (!stored) {
            engine::LogError(kErrorText + error);
            return false;
        }
        sessions = std::move(*stored);
        sessions += ';';
    }
    sessions += now.ToIsoString();
    if (!mFiles->WriteAll(kSessionsFile, sessions, &error)) {
        engine::LogError(kErrorText + error);
        return false;
    }
    mStore->SetInt(kKeySession, mStore->GetInt(kKeySession, 0) + 1);
    if (!mStore->Flush()) engine::LogError(std::string(kErrorText) + "the session counter could not be stored");
    return true;
}
