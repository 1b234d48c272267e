#pragma once

#include "engine/platform/PlatformConfig.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class DataFiles;

// What the attribution service reports back to the game, in this order of slots.
class AttributionReceiver {
public:
    virtual ~AttributionReceiver() = default;
    virtual void onConversionDataSuccess(const std::string& conversionData) = 0;
    virtual void onConversionDataFail(const std::string& error) = 0;
    virtual void onAppOpenAttribution(const std::string& attributionData) = 0;
    virtual void onAppOpenAttributionFailure(const std::string& error) = 0;
};

// The install-attribution service, standing in for a phone's SDK: each event with its values is one
// JSON line of "attribution.jsonl" in the data folder, {"event", "values", "collected"}, where
// collected is false until data collection has started; and, while recording, a copy in memory.
// When collection starts, the configured answers go to the receiver, through a queue delivered by
// Update once a frame. Owned by the app's engine context; main thread only.
class AttributionSink {
public:
    static constexpr std::string_view kFileName = "attribution.jsonl";
    using Values = std::map<std::string, std::string>;

    AttributionSink();

    void Configure(const AttributionSettings& settings) { mSettings = settings; }
    void SetFiles(const DataFiles* files) { mFiles = files; }
    void SetRecording(bool recording) { mIsRecording = recording; }
    const std::vector<std::string>& Recorded() const { return mRecorded; }
    void ClearRecorded() { mRecorded.clear(); }

    // The developer key and store id are kept, never written anywhere. The receiver must call
    // SetReceiver(nullptr) before it goes.
    void Init(std::string_view developerKey, std::string_view appId, AttributionReceiver* receiver);
    void SetReceiver(AttributionReceiver* receiver) { mReceiver = receiver; }
    bool IsInitialized() const { return mIsInitialized; }
    void SetDebug(bool debug) { mIsDebug = debug; }
    bool IsDebug() const { return mIsDebug; }
    void StartDataCollection();
    bool IsCollecting() const { return mIsCollecting; }

    // False, with error set, when the event was refused.
    [[nodiscard]] bool TrackEvent(std::string_view name, const Values& values, std::string* error = nullptr);

    // Delivers the answers that are waiting.
    void Update();

private:
    enum class Answer { ConversionSuccess, ConversionFail, AppOpen, AppOpenFail };

    AttributionSettings mSettings;
    const DataFiles* mFiles = nullptr;
    AttributionReceiver* mReceiver = nullptr;
    std::vector<Answer> mPending;
    std::vector<std::string> mRecorded;
    bool mIsInitialized = false;
    bool mIsDebug = false;
    bool mIsCollecting = false;
    bool mIsRecording = false;
};

} // namespace engine
