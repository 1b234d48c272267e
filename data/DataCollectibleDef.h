#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/assets/FieldSet.h"

namespace engine {
class Resources;
}

// What the game core knows of one city object or monument: its stable id (key of its star count
// "C_" + id), the id older versions stored it under, and its number of parts. The object's scene
// template carries this record; here it is read from "Collectibles/World<n>/<objectName>".
struct DataCollectibleDef {
    static constexpr const char* kTypeName = "DataCollectibleDef";

    int levels = 1;
    std::string id;
    std::string legacyid;
    // The asset's name; not read from the file.
    std::string objectName;

    static void DeclareFields(engine::FieldSet<DataCollectibleDef>& fields);

    // "Collectibles/World" + world.
    [[nodiscard]] static std::string FolderOf(int world);
    // The definition at "Collectibles/World<world>/<objectName>"; nothing (logged by the loader)
    // when it is missing or broken.
    [[nodiscard]] static std::optional<DataCollectibleDef> Load(engine::Resources& resources, int world,
                                                                std::string_view objectName);
};
