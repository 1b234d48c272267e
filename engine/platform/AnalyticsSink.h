#pragma once

#include "engine/platform/PlatformConfig.h"

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

class DataFiles;

// The engine's analytics service, standing in for a phone's: each event becomes one JSON line of
// "analytics.jsonl" in the data folder, {"event": kind, ...fields}, and, while recording, a copy in
// memory for tests. Owned by the app's engine context; main thread only.
class AnalyticsSink {
public:
    static constexpr std::string_view kFileName = "analytics.jsonl";
    using Fields = std::initializer_list<std::pair<std::string_view, std::string_view>>;

    void Configure(const AnalyticsSinkSettings& settings) { mSettings = settings; }
    // Where the lines go; without a folder only the recorder sees them.
    void SetFiles(const DataFiles* files) { mFiles = files; }
    void SetRecording(bool recording) { mIsRecording = recording; }
    const std::vector<std::string>& Recorded() const { return mRecorded; }
    void ClearRecorded() { mRecorded.clear(); }

    // Each returns false, with error set, when the event could not be kept.
    [[nodiscard]] bool CustomEvent(std::string_view name, Fields parameters, std::string* error = nullptr);
    [[nodiscard]] bool LevelStart(std::string_view level, std::string* error = nullptr);
    [[nodiscard]] bool LevelComplete(std::string_view level, std::string* error = nullptr);
    [[nodiscard]] bool LevelFail(std::string_view level, std::string* error = nullptr);
    [[nodiscard]] bool TutorialStart(std::string* error = nullptr);
    [[nodiscard]] bool TutorialComplete(std::string* error = nullptr);
    [[nodiscard]] bool AdComplete(bool rewarded, std::string_view network, std::string_view placement,
                                  std::string* error = nullptr);

private:
    bool Write(std::string_view event, Fields fields, std::string_view parametersName, Fields parameters,
               std::string* error);

    AnalyticsSinkSettings mSettings;
    const DataFiles* mFiles = nullptr;
    std::vector<std::string> mRecorded;
    bool mIsRecording = false;
};

} // namespace engine
