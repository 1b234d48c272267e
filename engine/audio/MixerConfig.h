#pragma once

#include <nlohmann/json_fwd.hpp>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace engine {

// The mixer's layout as content describes it (assets/Audio/Mixer.json):
//   {"groups": [{"name": "Master"}, {"name": "Music", "parent": "Master"}, ...],
//    "snapshots": [{"name": "Normal", "volumes": {"Music": 0.8, ...}}, ...],
//    "startSnapshot": "Normal"}
// Volumes are linear gains in [0, 1]; a group a snapshot leaves out plays at 1. A parent must be
// listed before its children, which rules out cycles.
struct MixerConfig {
    struct Group {
        std::string Name;
        std::string Parent;
    };
    struct Snapshot {
        std::string Name;
        std::vector<std::pair<std::string, float>> Volumes;
    };
    std::vector<Group> Groups;
    std::vector<Snapshot> Snapshots;
    std::string StartSnapshot;

    // Nothing, with the reason in error, when the document is not a mixer; a bad entry inside an
    // otherwise good document is skipped with a warning.
    [[nodiscard]] static std::optional<MixerConfig> FromJson(const nlohmann::json& document, std::string& error);
};

} // namespace engine
