/*
 * Turns a parsed JSON document into the layout that AudioMixer::Configure takes. It fails only
 * when the document is not an object or has no usable group; snapshots and the start snapshot are
 * optional, and bad entries are left out. Names are not checked against each other and volumes are
 * not limited to a range here, since Configure does both.
 */
#include "engine/audio/MixerConfig.h"

#include "engine/log/Log.h"

#include <nlohmann/json.hpp>

namespace engine {

std::optional<MixerConfig> MixerConfig::FromJson(const nlohmann::json& document, std::string& error) {
    if (!document.is_object()) {
        error = "the mixer is not a JSON object";
        return std::nullopt;
    }
    const auto groups = document.find("groups");
    if (groups == document.end() || !groups->is_array() || groups->empty()) {
        error = "the mixer has no \"groups\" list";
        return std::nullopt;
    }
    MixerConfig config;
    for (const nlohmann::json& group : *groups) {
        // The checks below run left to right, so the name is read by reference only after its type
        // is known; get_ref throws on a mismatch.
        const auto name = group.is_object() ? group.find("name") : group.end();
        if (!group.is_object() || name == group.end() || !name->is_string() || name->get_ref<const std::string&>().empty()) {
            LogWarning("Audio mixer: a group without a name is left out");
            continue;
        }
        Group entry{name->get<std::string>(), {}};
        // A parent that is not a string is ignored, which leaves the group at the top level.
        if (const auto parent = group.find("parent"); parent != group.end() && parent->is_string()) {
            entry.Parent = parent->get<std::string>();
        }
        config.Groups.push_back(std::move(entry));
    }
    // The list can be non-empty and still yield nothing, for instance when its one entry has no
    // name.
    if (config.Groups.empty()) {
        error = "the mixer has no valid group";
        return std::nullopt;
    }
    if (const auto snapshots = document.find("snapshots"); snapshots != document.end() && snapshots->is_array()) {
        for (const nlohmann::json& snapshot : *snapshots) {
            const auto name = snapshot.is_object() ? snapshot.find("name") : snapshot.end();
            if (!snapshot.is_object() || name == snapshot.end() || !name->is_string()) {
                LogWarning("Audio mixer: a snapshot without a name is left out");
                continue;
            }
            Snapshot entry{name->get<std::string>(), {}};
            if (const auto volumes = snapshot.find("volumes"); volumes != snapshot.end() && volumes->is_object()) {
                for (const auto& [group, volume] : volumes->items()) {
                    if (!volume.is_number()) {
                        LogWarning("Audio mixer: snapshot " + entry.Name + " has a non-number volume for " + group);
                        continue;
                    }
                    entry.Volumes.emplace_back(group, volume.get<float>());
                }
            }
            config.Snapshots.push_back(std::move(entry));
        }
    }
    if (const auto start = document.find("startSnapshot"); start != document.end() && start->is_string()) {
        config.StartSnapshot = start->get<std::string>();
    }
    return config;
}

} // namespace engine
