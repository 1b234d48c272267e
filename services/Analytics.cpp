#include "services/Analytics.h"

#include "core/PlayerData.h"
#include "data/DataGameConfig.h"
#include "engine/assets/Resources.h"
#include "engine/log/Log.h"
#include "engine/platform/AnalyticsSink.h"
#include "engine/platform/DataFiles.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/scene/World.h"
#include "engine/time/Clock.h"
#include "services/AttributionService.h"

#include <fmt/format.h>

namespace {

constexpr int kChallengeWorld = 100;
constexpr int kVideoMilestones[] = {1, 5, 10, 25, 50};

} // namespace

bool Analytics::isInitialized() { return instance != nullptr && instance->initialized; }

std::string Analytics::LevelName(int world, int level, int levelProgress) {
    return fmt::format("{0}-{1}-{2}", world, level, levelProgress);
}

void Analytics::Awake() {
    Singleton<Analytics>::Awake();
    if (instance != this) return;
    engine::World& world = GetWorld();
    sessionManager.Bind(world.Service<engine::PrefsStore>(), world.Service<engine::DataFiles>(),
                        world.Service<engine::Clock>());
}

void Analytics::OnSingletonCreate() {
    IRunAnalytics::current = this;
    IEconomyAnalytics::current = this;
}

void Analytics::Start() {
    if (instance != this) return;
    StartRoutine(StartUp());
}

void Analytics::OnDestroy() {
    if (IRunAnalytics::current == this) IRunAnalytics::current = nullptr;
    if (IEconomyAnalytics::current == this) IEconomyAnalytics::current = nullptr;
    Singleton<Analytics>::OnDestroy();
}

void Analytics::OnApplicationPause(bool pause) {
    if (instance != this) return;
    sessionManager.CheckSessionCounter(pause);
}

engine::Routine Analytics::StartUp() {
    // The configuration is loaded first, so the table is filled once, with the configured values.
    if (engine::Resources* resources = GetWorld().Service<engine::Resources>()) DataGameConfig::EnsureLoaded(*resources);
    InitRemoteDefaultValues();
    co_await engine::WaitForSeconds(kStartDelaySeconds);
    // The background time starts at the minimum date, so the first check always counts a session.
    sessionManager.CheckSessionCounter(false);
    co_await engine::WaitUntil([this] { return isEulaAccepted; });
    Initialise();
}

void Analytics::Initialise() {
    initialized = true;
    OnInitialized.Raise();
    AttributionService::StartDataCollection();
    if (engine::AnalyticsSink* sink = Sink()) {
        std::string error;
        Sent(sink->CustomEvent("UserType", {{"type", "Beta"}}, &error), error);
    }
}

engine::AnalyticsSink* Analytics::Sink() const { return GetWorld().Service<engine::AnalyticsSink>(); }

engine::PrefsStore* Analytics::Store() const { return GetWorld().Service<engine::PrefsStore>(); }

void Analytics::Sent(bool ok, const std::string& error) const {
    if (!ok) engine::LogError("Analytics : the analytics service refused an event: " + error);
}

int Analytics::StoredRetryCount(int world) const {
    return PlayerData::instance != nullptr ? PlayerData::instance->GetRetryCount(world) : 0;
}

void Analytics::LogCurrentScreen(std::string_view screenName, std::string_view screenClass) {
    engine::LogInfoF("LogCurrentScreen: screenName {0}, screenClass {1}", screenName, screenClass);
}

void Analytics::LogTutorialBegin() {
    engine::PrefsStore* store = Store();
    if (store == nullptr || store->GetInt(kKeyTutorialBeginSent, 0) > 0) return;
    store->SetInt(kKeyTutorialBeginSent, 1);
    (void)store->Flush();
    engine::LogInfo("LogTutorialBegin");
    if (engine::AnalyticsSink* sink = Sink()) {
        std::string error;
        Sent(sink->TutorialStart(&error), error);
    }
}

void Analytics::LogLevelStart(int world, int level, int levelProgress, int retryCount) {
    const std::string name = LevelName(world, level, levelProgress);
    engine::LogInfoF("LogLevelStart: world {0}, level {1}, levelProgress {2}, worldLevelProgress {3}, retry {4}", world,
                     level, levelProgress, name, retryCount);
    if (world == 1 && level == 1 && levelProgress == 1 && retryCount == 1) {
        engine::LogInfo("ANALYTICS first_run_start");
        AttributionService::LogFirstRunStart();
    }
    if (engine::AnalyticsSink* sink = Sink()) {
        std::string error;
        Sent(sink->LevelStart(name, &error), error);
    }
}

void Analytics::LogPostScore(int world, int level, int levelProgress, int score, bool levelCompleted,
                             std::string_view roomName) {
    const std::string name = LevelName(world, level, levelProgress);
    engine::LogInfoF("LogPostScore: world {0}, level {1}, levelProgress {2}, worldLevelProgress {3}, score {4}, "
                     "levelCompleted {5}, roomName {6}, retry {7}",
                     world, level, levelProgress, name, score, levelCompleted, roomName, StoredRetryCount(world));
    if (!levelCompleted) {
        if (engine::AnalyticsSink* sink = Sink()) {
            std::string error;
            Sent(sink->LevelFail(name, &error), error);
        }
    }
}

void Analytics::LogLevelProgress(int world, int level, int levelProgress) {
    engine::LogInfoF("LogLevelProgress: world {0}, level {1}, levelProgress {2}, worldLevelProgress {3}, retry {4}",
                     world, level, levelProgress, LevelName(world, level, levelProgress), StoredRetryCount(world));
    AttributionService::LogLevelProgress(world, level, levelProgress);
    if (PlayerData::instance != nullptr) PlayerData::instance->ResetRetryCount(world);
}

void Analytics::LogLevelBonusModeComplete(int world, int level, int levelProgress) {
    engine::LogInfoF("LogLevelBonusModeComplete: {0}", LevelName(world, level, levelProgress));
}

void Analytics::LogObjectCompleted(int world, int level) {
    const std::string worldLevel = fmt::format("{0}-{1}", world, level);
    engine::LogInfoF("LogLevelCompleted: world {0}, level {1}, worldLevel {2}", world, level, worldLevel);
    if (engine::AnalyticsSink* sink = Sink()) {
        std::string error;
        Sent(sink->LevelComplete(worldLevel, &error), error);
    }
    AttributionService::LogObjectCompleted(world, level);
    if (world == 1 && level == 1) LogTutorialComplete();
}

void Analytics::LogTutorialComplete() {
    engine::LogInfo("LogTutorialComplete");
    if (engine::AnalyticsSink* sink = Sink()) {
        std::string error;
        Sent(sink->TutorialComplete(&error), error);
    }
}

void Analytics::LogChallengeRunComplete(int monumentProgress, int distance, int dailyChallengeCount,
                                        std::string_view roomName) {
    engine::LogInfoF("LogChallengeRunComplete: level {0}, score {1}, count {2}, roomName {3}, retry {4}",
                     monumentProgress, distance, dailyChallengeCount, roomName, StoredRetryCount(kChallengeWorld));
}

void Analytics::LogRewardedVideoStart(std::string_view placement) {
    engine::LogInfoF("LogRewardedVideoStart: placement {0}", placement);
    AttributionService::LogRewardedVideoStart(placement);
}

void Analytics::LogRewardedVideoCompleted(std::string_view placement) {
    engine::LogInfoF("LogRewardedVideoCompleted: placement {0}", placement);
    if (engine::AnalyticsSink* sink = Sink()) {
        std::string error;
        Sent(sink->AdComplete(true, kEngineAdNetwork, placement, &error), error);
    }
    AttributionService::LogRewardedVideoImpression(placement);
    engine::PrefsStore* store = Store();
    if (store == nullptr) return;
    const int watched = store->GetInt(kKeyRewardedVideosWatched, 0) + 1;
    store->SetInt(kKeyRewardedVideosWatched, watched);
    (void)store->Flush();
    for (const int milestone : kVideoMilestones) {
        if (watched == milestone) AttributionService::TrackRichEvent("rv_ads_watched_" + std::to_string(watched));
    }
}

void Analytics::LogRewardedVideoAfterContinuePlay() {
    engine::LogInfo("LogRewardedVideoAfterContinuePlay");
    AttributionService::LogRewardedVideoAfterContinuePlay();
}

void Analytics::LogEarnVirtualCurrency(std::string_view currencyName, int value, std::string_view itemName) {
    engine::LogInfoF("LogEarnVirtualCurrency: currencyName {0}, value {1}, item_name {2}", currencyName, value, itemName);
}

void Analytics::LogSpendVirtualCurrency(std::string_view currencyName, int value, std::string_view itemName) {
    engine::LogInfoF("LogSpendVirtualCurrency: itemName {0}, currencyName {1}, value {2}", itemName, currencyName, value);
}

void Analytics::LogWorldUnlocked(int world) { engine::LogInfoF("LogWorldUnlocked: world {0}", world); }

void Analytics::LogSelectContent(std::string_view contentType, std::string_view itemId) {
    engine::LogInfoF("LogSelectContent: contentType {0}, itemId {1}", contentType, itemId);
}

void Analytics::LogGdprAction(std::string_view, std::string_view) { engine::LogInfo("LogGdprAction"); }

void Analytics::LogNotificationAuthAction(std::string_view) { engine::LogInfo("LogNotificationAuthAction"); }

void Analytics::LogTutorialMapOpenedFirstTime() { engine::LogInfo("LogTutorialMapOpenedFirstTime"); }
