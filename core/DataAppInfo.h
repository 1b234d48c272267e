#pragma once

#include "engine/scene/Routine.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine {
class Platform;
class Resources;
}

// The build number and version shown beside each other in the settings.
class DataAppInfo {
public:
    int buildNumber = 0;

    [[nodiscard]] static std::unique_ptr<DataAppInfo> Load(const engine::Platform& platform);

    [[nodiscard]] const std::string& version() const { return mVersion; }

    // Reads "AppInfo.txt" from the streaming assets into buildNumber; a missing file or a text that
    // is not a decimal integer leaves it 0. Await it from a routine of the caller's component; the
    // resources must outlive it (they are the engine's).
    engine::Routine Read(const engine::Resources& resources);

    // Surrounding blanks are allowed, anything else that is not one decimal int gives nothing.
    [[nodiscard]] static std::optional<int> ParseBuildNumber(std::string_view text);

private:
    std::string mVersion;
};
