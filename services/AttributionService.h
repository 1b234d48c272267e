#pragma once

#include "core/Singleton.h"
#include "engine/platform/AttributionSink.h"

#include <map>
#include <string>
#include <string_view>

// Connects the game to install attribution: configures it when first started, begins data
// collection only when analytics is initialised (after the end-user agreement), and sends the
// game's milestone events. The answers it receives are only logged. Persistent, in "Start".
class AttributionService : public Singleton<AttributionService>, public engine::AttributionReceiver {
public:
    void Start() override;
    void OnDestroy() override;

    static void StartDataCollection();
    // An error of the service is logged; it never reaches the caller.
    static void TrackRichEvent(const std::string& eventName);
    static void TrackRichEvent(const std::string& eventName, const std::map<std::string, std::string>& values);

    static void LogRewardedVideoStart(std::string_view placement);
    static void LogRewardedVideoImpression(std::string_view placement);
    static void LogRewardedVideoAfterContinuePlay();
    static void LogFirstRunStart();
    // "first_run_complete" for world 1, level 1, part 1; nothing otherwise.
    static void LogLevelProgress(int world, int level, int progress);
    // "object_completed_<level>" for world 1 and "object_completed_w2_<level>" for world 2, levels 1 to
    // 5; nothing otherwise.
    static void LogObjectCompleted(int world, int level);

    void onConversionDataSuccess(const std::string& conversionData) override;
    void onConversionDataFail(const std::string& error) override;
    void onAppOpenAttribution(const std::string& attributionData) override;
    void onAppOpenAttributionFailure(const std::string& error) override;

private:
    static engine::AttributionSink* Sink();
};
