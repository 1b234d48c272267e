/*
 * Forwards the game's milestones to the platform's attribution sink. The tracking methods are
 * static and reach the sink through the singleton instance, so callers need no reference to it.
 * Start configures the sink and registers this object as the receiver of its answers, and
 * OnDestroy withdraws it. Collecting data is a separate step that Start leaves to
 * StartDataCollection. The milestone methods go through TrackRichEvent, which logs a failure and
 * returns nothing.
 */
#include "services/AttributionService.h"

#include "engine/assets/Resources.h"
#include "engine/log/Log.h"
#include "engine/platform/Platform.h"
#include "engine/scene/World.h"
#include "services/ServicesSettings.h"

namespace {

// The highest level that has a completion event, the same for world 1 and world 2.
constexpr int kObjectEventsPerWorld = 5;

} // namespace

// Null both when no instance exists and when its world has no sink, so callers need a single
// check.
engine::AttributionSink* AttributionService::Sink() {
    return instance != nullptr ? instance->GetWorld().Service<engine::AttributionSink>() : nullptr;
}

void AttributionService::Start() {
    // A second instance must not configure the sink again or take over as its receiver.
    if (instance != this) return;
    engine::LogInfo("AttributionService : starting");
    engine::AttributionSink* sink = Sink();
    if (sink == nullptr) {
        engine::LogError("AttributionService : no attribution service on this platform");
        return;
    }
    const engine::Platform* platform = GetWorld().Service<engine::Platform>();
    // Debug mode is switched on before Init so that it already applies while the sink starts.
    if (platform != nullptr && platform->IsDevelopmentBuild) sink->SetDebug(true);
    ServicesSettings settings;
    if (engine::Resources* resources = GetWorld().Service<engine::Resources>()) settings = ServicesSettings::Get(*resources);
    sink->Init(settings.attributionDevKey, settings.attributionStoreId, this);
}

void AttributionService::OnDestroy() {
    // Only the current instance withdraws the receiver, or the end of a duplicate would cut off
    // the one still in use. It comes before the base call because Sink() works through instance.
    if (instance == this) {
        if (engine::AttributionSink* sink = Sink()) sink->SetReceiver(nullptr);
    }
    Singleton<AttributionService>::OnDestroy();
}

void AttributionService::StartDataCollection() {
    engine::LogInfo("AttributionService : StartDataCollection");
    if (engine::AttributionSink* sink = Sink()) sink->StartDataCollection();
}

void AttributionService::TrackRichEvent(const std::string& eventName) { TrackRichEvent(eventName, {}); }

void AttributionService::TrackRichEvent(const std::string& eventName, const std::map<std::string, std::string>& values) {
    engine::AttributionSink* sink = Sink();
    if (sink == nullptr) {
        engine::LogErrorF("AttributionService : TrackRichEvent {0} failed: the service has not started", eventName);
        return;
    }
    // Read only when TrackEvent returns false, to add the reason to the log line.
    std::string error;
    if (!sink->TrackEvent(eventName, values, &error)) {
        engine::LogErrorF("AttributionService : TrackRichEvent {0} failed: {1}", eventName, error);
    }
}

void AttributionService::LogRewardedVideoStart(std::string_view placement) {
    TrackRichEvent("video_start", {{"placement", std::string(placement)}});
}

void AttributionService::LogRewardedVideoImpression(std::string_view placement) {
    TrackRichEvent("af_ad_view", {{"placement", std::string(placement)}, {"af_adrev_ad_type", "rewarded"}});
}

void AttributionService::LogRewardedVideoAfterContinuePlay() { TrackRichEvent("video_aftercontinue"); }

void AttributionService::LogFirstRunStart() { TrackRichEvent("first_run_start"); }

void AttributionService::LogLevelProgress(int world, int level, int progress) {
    if (world == 1 && level == 1 && progress == 1) TrackRichEvent("first_run_complete");
}

// World 2, level 3 sends "object_completed_w2_3"; level 6 or world 3 sends nothing.
void AttributionService::LogObjectCompleted(int world, int level) {
    if (level < 1 || level > kObjectEventsPerWorld) return;
    if (world == 1) TrackRichEvent("object_completed_" + std::to_string(level));
    else if (world == 2) TrackRichEvent("object_completed_w2_" + std::to_string(level));
}

// This and the three answers below are logged as information, failures included, and change no
// state.
void AttributionService::onConversionDataSuccess(const std::string& conversionData) {
    engine::LogInfo("AttributionService : onConversionDataSuccess " + conversionData);
}

void AttributionService::onConversionDataFail(const std::string& error) {
    engine::LogInfo("AttributionService : onConversionDataFail " + error);
}

void AttributionService::onAppOpenAttribution(const std::string& attributionData) {
    engine::LogInfo("AttributionService : onAppOpenAttribution " + attributionData);
}

void AttributionService::onAppOpenAttributionFailure(const std::string& error) {
    engine::LogInfo("AttributionService : onAppOpenAttributionFailure " + error);
}
