#pragma once

#include "meta/HeroItemData.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Resources;
}

// What the three item markers share: their resource folders, icon paths and catalogue reads.
class HeroItemCatalogue {
public:
    // Every template of folder carrying markerType, as items in resource order.
    [[nodiscard]] static std::vector<HeroItemData> LoadFolder(engine::Resources& resources, std::string_view folder,
                                                              std::string_view markerType, std::string_view iconFolder);
    // folder + "/" + id when that template exists.
    [[nodiscard]] static std::optional<std::string> Find(engine::Resources& resources, std::string_view folder,
                                                         std::string_view id);
    [[nodiscard]] static std::string Icon(std::string_view iconFolder, std::string_view id);
};
