#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace engine {

// How the simulated advertising network behaves (real-time seconds).
struct AdvertisingSettings {
    // How each show ends once its length has run (or at once, for ShowFailed).
    enum class ShowOutcome { RewardThenClose, CloseThenReward, CloseUnrewarded, ShowFailed };

    ShowOutcome Outcome = ShowOutcome::RewardThenClose;
    // A video becomes available this long after start-up and after each show.
    double LoadDelaySeconds = 1.0;
    // No video ever becomes available.
    bool NoFill = false;
    // Shows per placement in one run of the application before the placement is capped; 0: no cap.
    int CapPerPlacement = 0;
    // How long the advert plays.
    double ShowSeconds = 3.0;
    // CloseThenReward: the reward arrives this long after the close.
    double LateRewardSeconds = 1.0;
    // The network does not start: nothing is ever available and every show fails.
    bool Fail = false;
};

struct AnalyticsSinkSettings {
    // Every event is refused with an error.
    bool Fail = false;
};

struct AttributionSettings {
    // Every event is refused with an error.
    bool Fail = false;
    // Whether the conversion data and the app-open attribution arrive or report a failure.
    bool ConversionSucceeds = true;
    bool AppOpenSucceeds = true;
};

struct DataFolderSettings {
    // Every data-folder file read and write fails.
    bool Fail = false;
};

// The modes of the platform stand-ins, from the --platform-config file; without one, everything
// succeeds. The file is JSON:
//   { "advertising": { "outcome": "reward_then_close" | "close_then_reward" | "close_unrewarded" |
//                      "show_failed", "loadDelaySeconds": 1, "noFill": false, "capPerPlacement": 0,
//                      "showSeconds": 3, "lateRewardSeconds": 1, "fail": false },
//     "analytics": { "fail": false },
//     "attribution": { "fail": false, "conversion": "success" | "failure", "appOpen": "success" | "failure" },
//     "dataFolder": { "fail": false } }
// Every part and field may be left out. A field of the wrong kind is logged with the file and the
// field, and its default kept.
struct PlatformConfig {
    AdvertisingSettings Advertising;
    AnalyticsSinkSettings Analytics;
    AttributionSettings Attribution;
    DataFolderSettings DataFolder;

    [[nodiscard]] static PlatformConfig Parse(std::string_view text, std::string_view fileName);
    // nullopt (logged) when the file cannot be read or is not a JSON object.
    [[nodiscard]] static std::optional<PlatformConfig> Load(const std::filesystem::path& file);
};

} // namespace engine
