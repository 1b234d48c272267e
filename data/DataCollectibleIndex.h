#pragma once

#include <string>
#include <vector>

#include "engine/assets/AssetRef.h"
#include "engine/assets/FieldSet.h"

namespace engine {
class Resources;
struct Material;
}  // namespace engine

// The ordered list of a world's objects with the materials of their states. One record per world
// in "Collectibles", matched to its world by `world`; Load fills the list from the world's folder
// of object definitions, whose byte order is the order the player restores them in.
struct DataCollectibleIndex {
    static constexpr const char* kTypeName = "DataCollectibleIndex";
    static constexpr const char* kFolder = "Collectibles";

    struct CollectibleData {
        int index = 0;
        std::string id;
        std::string legacyid;
        std::string objectName;
    };

    engine::AssetRef<engine::Material> materialUnpainted;
    engine::AssetRef<engine::Material> materialPainting;
    engine::AssetRef<engine::Material> materialSilhouette;
    int world = 0;

    // Built by Load, not read from the file.
    std::vector<CollectibleData> collectibles;
    int count = 0;

    static void DeclareFields(engine::FieldSet<DataCollectibleIndex>& fields);

    // Replaces collectibles with every definition of "Collectibles/World<world>", in folder order.
    // Files that are not definitions are logged by the loader and left out.
    void Load(engine::Resources& resources);
    [[nodiscard]] std::string GetSpriteAtlasPath() const;
};
