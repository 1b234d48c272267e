/*
 * Turns a JSON settings file into a PlatformConfig that starts with its defaults and is changed
 * field by field. Load reads the file and rejects text that is not a JSON object, then hands it to
 * Parse, which gives a Reader the parsed root. The Reader's typed methods look a field up with
 * Find and write to their output only when the value is acceptable, so a missing or bad field
 * leaves the default. Bad values are logged and reading goes on; unknown names are ignored without
 * a message.
 */
#include "engine/platform/PlatformConfig.h"

#include "engine/log/Log.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <set>
#include <sstream>
#include <string>

namespace engine {

namespace {

using Json = nlohmann::json;

// Keeps a view of the file name and a reference to the root, not copies, so both must outlive the
// Reader.
class Reader {
public:
    Reader(std::string_view fileName, const Json& root) : mFileName(fileName), mRoot(root) {}

    // Accepts true and false alone; 0, 1 or "true" is reported through Bad.
    void Bool(const char* part, const char* field, bool& out) const {
        if (const Json* value = Find(part, field)) {
            if (value->is_boolean()) out = value->get<bool>();
            else Bad(part, field, *value);
        }
    }
    // Whole numbers and fractions both pass, from 0 to 86400 inclusive. With 3 the output becomes
    // 3.0; with -1 it keeps its default.
    void Seconds(const char* part, const char* field, double& out) const {
        if (const Json* value = Find(part, field)) {
            if (value->is_number() && value->get<double>() >= 0.0 && value->get<double>() <= 86400.0) {
                out = value->get<double>();
            } else {
                Bad(part, field, *value);
            }
        }
    }
    void Count(const char* part, const char* field, int& out) const {
        if (const Json* value = Find(part, field)) {
            // The range is checked in 64 bits before narrowing to int, so 5000000000 is refused
            // and not cut down to some other count. A number written as 2.0 is refused too, since
            // JSON holds it as floating point.
            if (value->is_number_integer() && value->get<int64_t>() >= 0 && value->get<int64_t>() <= 1000000) {
                out = value->get<int>();
            } else {
                Bad(part, field, *value);
            }
        }
    }
    // A text field that must be one of two words: true for the first.
    void Choice(const char* part, const char* field, const char* yes, const char* no, bool& out) const {
        if (const Json* value = Find(part, field)) {
            // The words are matched exactly, so "Success" is reported as bad when "success" is
            // expected.
            if (value->is_string() && value->get<std::string>() == yes) out = true;
            else if (value->is_string() && value->get<std::string>() == no) out = false;
            else Bad(part, field, *value);
        }
    }
    // Returns a pointer into the root, or null when the part or field is absent. A field present
    // with the value null is still returned, so the caller reports it.
    const Json* Find(const char* part, const char* field) const {
        const auto p = mRoot.find(part);
        if (p == mRoot.end()) return nullptr;
        if (!p->is_object()) {
            // Several fields are read from one part, so the name is remembered and the error
            // logged once. With "advertising": 5 there is one message, not one for each
            // advertising field.
            if (!mBadParts.contains(part)) {
                LogError(fmt::format("{0}: field {1}: not an object, defaults kept", mFileName, part));
                mBadParts.insert(part);
            }
            return nullptr;
        }
        const auto f = p->find(field);
        return f == p->end() ? nullptr : &*f;
    }
    void Bad(const char* part, const char* field, const Json& value) const {
        LogError(fmt::format("{0}: field {1}.{2}: invalid value {3}, default kept", mFileName, part, field,
                             value.dump()));
    }

private:
    std::string_view mFileName;
    const Json& mRoot;
    // Mutable because Find is const but has to remember which parts it has reported.
    mutable std::set<std::string> mBadParts;
};

} // namespace

PlatformConfig PlatformConfig::Parse(std::string_view text, std::string_view fileName) {
    PlatformConfig config;
    // With exceptions switched off, a syntax error yields a discarded value, which the next test
    // catches.
    const Json root = Json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        LogError(fmt::format("{0}: not a JSON object, every platform stand-in succeeds", fileName));
        return config;
    }
    const Reader read(fileName, root);
    AdvertisingSettings& ads = config.Advertising;
    if (const Json* outcome = read.Find("advertising", "outcome")) {
        // A value that is not text becomes an empty name, matches no outcome and ends in Bad.
        const std::string name = outcome->is_string() ? outcome->get<std::string>() : std::string();
        if (name == "reward_then_close") ads.Outcome = AdvertisingSettings::ShowOutcome::RewardThenClose;
        else if (name == "close_then_reward") ads.Outcome = AdvertisingSettings::ShowOutcome::CloseThenReward;
        else if (name == "close_unrewarded") ads.Outcome = AdvertisingSettings::ShowOutcome::CloseUnrewarded;
        else if (name == "show_failed") ads.Outcome = AdvertisingSettings::ShowOutcome::ShowFailed;
        else read.Bad("advertising", "outcome", *outcome);
    }
    read.Seconds("advertising", "loadDelaySeconds", ads.LoadDelaySeconds);
    read.Bool("advertising", "noFill", ads.NoFill);
    read.Count("advertising", "capPerPlacement", ads.CapPerPlacement);
    read.Seconds("advertising", "showSeconds", ads.ShowSeconds);
    read.Seconds("advertising", "lateRewardSeconds", ads.LateRewardSeconds);
    read.Bool("advertising", "fail", ads.Fail);
    read.Bool("analytics", "fail", config.Analytics.Fail);
    read.Bool("attribution", "fail", config.Attribution.Fail);
    read.Choice("attribution", "conversion", "success", "failure", config.Attribution.ConversionSucceeds);
    read.Choice("attribution", "appOpen", "success", "failure", config.Attribution.AppOpenSucceeds);
    read.Bool("dataFolder", "fail", config.DataFolder.Fail);
    return config;
}

std::optional<PlatformConfig> PlatformConfig::Load(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        LogError("Platform settings not found: " + file.string());
        return std::nullopt;
    }
    std::stringstream buffer;
    buffer << in.rdbuf();
    const std::string text = buffer.str();
    // Parsed here as well as in Parse because Parse answers bad text with defaults, and the caller
    // of Load must be able to tell that from a valid file. An empty file gives nullopt here.
    if (const Json root = Json::parse(text, nullptr, false); root.is_discarded() || !root.is_object()) {
        LogError("Platform settings are not a JSON object: " + file.string());
        return std::nullopt;
    }
    // Only the last part of the path goes into the field messages.
    return Parse(text, file.filename().string());
}

} // namespace engine
