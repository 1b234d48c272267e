/*
 * Turns each game event into one compact JSON object. The public methods only choose the event
 * kind and its fields, then pass them to Write, which builds the line, records it if asked and
 * appends it to the file. Nothing is buffered between calls, so the result of each call tells the
 * fate of its own event.
 */
#include "engine/platform/AnalyticsSink.h"

#include "engine/platform/DataFiles.h"

#include <nlohmann/json.hpp>

namespace engine {

bool AnalyticsSink::Write(std::string_view event, Fields fields, std::string_view parametersName, Fields parameters,
                          std::string* error) {
    if (mSettings.Fail) {
        if (error != nullptr) *error = "the analytics service is set to fail";
        return false;
    }
    // The ordered type keeps insertion order, so "event" comes first on the line.
    nlohmann::ordered_json line;
    line["event"] = event;
    for (const auto& [key, value] : fields) line[std::string(key)] = value;
    if (!parametersName.empty()) {
        // Starting from an empty object makes a custom event without parameters write {} and not
        // null.
        nlohmann::ordered_json values = nlohmann::ordered_json::object();
        for (const auto& [key, value] : parameters) values[std::string(key)] = value;
        line[std::string(parametersName)] = std::move(values);
    }
    // An indent of -1 keeps the object on one line, and bad UTF-8 is replaced where the default
    // would throw.
    const std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    // Recorded before the append, so the copy exists even if the file cannot be written.
    if (mIsRecording) mRecorded.push_back(text);
    if (mFiles != nullptr && !mFiles->Folder().empty()) return mFiles->Append(kFileName, text + "\n", error);
    return true;
}

bool AnalyticsSink::CustomEvent(std::string_view name, Fields parameters, std::string* error) {
    // A name of "jump" with height 3 gives
    // {"event":"custom","name":"jump","parameters":{"height":"3"}}.
    return Write("custom", {{"name", name}}, "parameters", parameters, error);
}

bool AnalyticsSink::LevelStart(std::string_view level, std::string* error) {
    return Write("level_start", {{"level", level}}, {}, {}, error);
}

bool AnalyticsSink::LevelComplete(std::string_view level, std::string* error) {
    return Write("level_complete", {{"level", level}}, {}, {}, error);
}

bool AnalyticsSink::LevelFail(std::string_view level, std::string* error) {
    return Write("level_fail", {{"level", level}}, {}, {}, error);
}

bool AnalyticsSink::TutorialStart(std::string* error) { return Write("tutorial_start", {}, {}, {}, error); }

bool AnalyticsSink::TutorialComplete(std::string* error) { return Write("tutorial_complete", {}, {}, {}, error); }

bool AnalyticsSink::AdComplete(bool rewarded, std::string_view network, std::string_view placement,
                               std::string* error) {
    // The flag is written as the text "true" or "false", since field values are strings.
    return Write("ad_complete",
                 {{"rewarded", rewarded ? "true" : "false"}, {"network", network}, {"placement", placement}}, {}, {},
                 error);
}

} // namespace engine
