#pragma once

#include "core/IEconomyAnalytics.h"
#include "core/IRunAnalytics.h"
#include "core/RemoteConfig.h"
#include "core/Singleton.h"
#include "engine/events/Event.h"
#include "services/SessionManager.h"

#include <string>
#include <string_view>

namespace engine {
class AnalyticsSink;
class PrefsStore;
}

// The game's telemetry facade: each report writes its diagnostic line, a few go on to the engine's
// analytics service and to install attribution. It starts once the end-user agreement is accepted
// and announces that with OnInitialized, on which the advertising start waits. Owns the session
// counter and holds the remote-configuration table (kept in core's RemoteConfig). Persistent, in
// "Start".
class Analytics : public Singleton<Analytics>, public IRunAnalytics, public IEconomyAnalytics {
public:
    using Delegate = engine::Event<>;

    static constexpr const char* kKeyRewardedVideosWatched = "an_rvw";
    static constexpr const char* kKeyTutorialBeginSent = "an_tutb";
    // The network value of the engine's advert-complete event: the engine maker's own network.
    static constexpr std::string_view kEngineAdNetwork = "engine_ads";
    static constexpr double kStartDelaySeconds = 0.1;

    // Raised once, when the facade is initialised.
    static inline Delegate OnInitialized;

    bool initialized = false;
    // Set by the first scene once the end-user agreement is accepted.
    bool isEulaAccepted = false;
    SessionManager sessionManager;

    // An instance exists and is initialised.
    [[nodiscard]] static bool isInitialized();

    // The remote-configuration table and its getters.
    static inline auto& remoteDefaults = RemoteConfig::remoteDefaults;
    static void InitRemoteDefaultValues() { RemoteConfig::InitRemoteDefaultValues(); }
    static void RefreshRemoteConfigValues() { RemoteConfig::RefreshRemoteConfigValues(); }
    [[nodiscard]] static bool GetRemoteConfigValue(std::string_view key) { return RemoteConfig::GetRemoteConfigValue(key); }
    [[nodiscard]] static int GetRemoteConfigValueInt(std::string_view key) {
        return RemoteConfig::GetRemoteConfigValueInt(key);
    }
    [[nodiscard]] static double GetRemoteConfigValueDouble(std::string_view key) {
        return RemoteConfig::GetRemoteConfigValueDouble(key);
    }
    [[nodiscard]] static float GetRemoteConfigValueFloat(std::string_view key) {
        return RemoteConfig::GetRemoteConfigValueFloat(key);
    }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void OnApplicationPause(bool pause) override;
    void OnSingletonCreate() override;

    // Run reports (IRunAnalytics).
    void LogCurrentScreen(std::string_view screenName, std::string_view screenClass) override;
    void LogTutorialBegin() override;
    void LogLevelStart(int world, int level, int levelProgress, int retryCount) override;
    void LogLevelBonusModeComplete(int world, int level, int levelProgress) override;
    void LogPostScore(int world, int level, int levelProgress, int score, bool levelCompleted,
                      std::string_view roomName) override;
    void LogLevelProgress(int world, int level, int levelProgress) override;
    void LogChallengeRunComplete(int monumentProgress, int distance, int dailyChallengeCount,
                                 std::string_view roomName) override;
    // Economy reports (IEconomyAnalytics).
    void LogEarnVirtualCurrency(std::string_view currencyName, int value, std::string_view itemName) override;
    void LogSpendVirtualCurrency(std::string_view currencyName, int value, std::string_view itemName) override;
    void LogWorldUnlocked(int world) override;
    void LogObjectCompleted(int world, int level) override;

    void LogTutorialComplete();
    void LogRewardedVideoStart(std::string_view placement);
    void LogRewardedVideoCompleted(std::string_view placement);
    void LogRewardedVideoAfterContinuePlay();
    void LogSelectContent(std::string_view contentType, std::string_view itemId);
    void LogGdprAction(std::string_view action, std::string_view screen);
    void LogNotificationAuthAction(std::string_view action);
    void LogTutorialMapOpenedFirstTime();

    // Accepted; nothing is sent.
    void LogException(std::string_view) {}
    void LogSaveMe(int, std::string_view) {}
    void LogSharePhotoCompletedEvent(std::string_view, std::string_view) {}
    void LogTakePhotoEvent() {}
    void LogLocalNotificationActivation(std::string_view) {}
    void LogPlayGacha() {}
    void LogGachaCollectCoins(std::string_view) {}
    void LogFreeShieldAvailable() {}
    void LogFreeShieldActivate() {}
    void LogRateMeAction(std::string_view, std::string_view) {}
    void LogShowNativeRateMe() {}

    // "{0}-{1}-{2}" of world, level and levelProgress.
    [[nodiscard]] static std::string LevelName(int world, int level, int levelProgress);

private:
    engine::Routine StartUp();
    void Initialise();
    [[nodiscard]] int StoredRetryCount(int world) const;
    // Logs the sink's refusal; the report's other effects stay.
    void Sent(bool ok, const std::string& error) const;
    engine::AnalyticsSink* Sink() const;
    engine::PrefsStore* Store() const;
};
