/*
 * Writes attribution events as JSON lines and plays back ready-made answers to a receiver. The two
 * paths are separate: TrackEvent writes straight away, while StartDataCollection queues answers
 * that Update hands over later. They share only mIsCollecting, which marks each written event and
 * keeps the answers from being queued twice.
 */
#include "engine/platform/AttributionSink.h"

#include "engine/platform/DataFiles.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace engine {

AttributionSink::AttributionSink() { mPending.reserve(4); }

void AttributionSink::Init(std::string_view, std::string_view, AttributionReceiver* receiver) {
    mIsInitialized = true;
    mReceiver = receiver;
}

void AttributionSink::StartDataCollection() {
    if (mIsCollecting) return;
    mIsCollecting = true;
    // The outcome is fixed here from the current settings, so a later Configure does not change
    // answers already waiting. The conversion answer goes first, then the app-open one.
    mPending.push_back(mSettings.ConversionSucceeds ? Answer::ConversionSuccess : Answer::ConversionFail);
    mPending.push_back(mSettings.AppOpenSucceeds ? Answer::AppOpen : Answer::AppOpenFail);
}

bool AttributionSink::TrackEvent(std::string_view name, const Values& values, std::string* error) {
    if (mSettings.Fail) {
        if (error != nullptr) *error = "the attribution service is set to fail";
        return false;
    }
    nlohmann::ordered_json line;
    line["event"] = name;
    // Set up as an object first, so an event without values still writes {}. The map yields its
    // keys in sorted order.
    line["values"] = nlohmann::ordered_json::object();
    for (const auto& [key, value] : values) line["values"][key] = value;
    // Events sent before collection starts are still written, marked false.
    line["collected"] = mIsCollecting;
    const std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    if (mIsRecording) mRecorded.push_back(text);
    if (mFiles != nullptr && !mFiles->Folder().empty()) return mFiles->Append(kFileName, text + "\n", error);
    return true;
}

void AttributionSink::Update() {
    if (mPending.empty()) return;
    // Handlers may not add answers, but copy out first all the same: the list is cleared before
    // anything is called.
    Answer answers[4];
    const size_t count = std::min<size_t>(mPending.size(), 4);
    std::copy_n(mPending.begin(), count, answers);
    mPending.clear();
    // The queue is already empty by now, so answers that find no receiver are dropped, not kept
    // for one set later.
    if (mReceiver == nullptr) return;
    for (size_t i = 0; i < count; ++i) {
        switch (answers[i]) {
        case Answer::ConversionSuccess:
            mReceiver->onConversionDataSuccess(R"({"status":"organic","is_first_launch":true})");
            break;
        case Answer::ConversionFail: mReceiver->onConversionDataFail("conversion data could not be fetched"); break;
        case Answer::AppOpen: mReceiver->onAppOpenAttribution(R"({"link":"none"})"); break;
        case Answer::AppOpenFail: mReceiver->onAppOpenAttributionFailure("app-open attribution could not be fetched"); break;
        }
    }
}

} // namespace engine
