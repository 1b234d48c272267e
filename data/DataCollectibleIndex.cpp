/*
 * Builds a world's object list from the definitions in its folder. The value of `world` selects
 * that folder, so it has to be set before Load runs; a further Load rebuilds the list from
 * nothing.
 */
#include "data/DataCollectibleIndex.h"

#include "data/DataCollectibleDef.h"
#include "engine/assets/Resources.h"

void DataCollectibleIndex::DeclareFields(engine::FieldSet<DataCollectibleIndex>& fields) {
    fields.Add("materialUnpainted", &DataCollectibleIndex::materialUnpainted)
        .Add("materialPainting", &DataCollectibleIndex::materialPainting)
        .Add("materialSilhouette", &DataCollectibleIndex::materialSilhouette)
        .Add("world", &DataCollectibleIndex::world);
}

void DataCollectibleIndex::Load(engine::Resources& resources) {
    collectibles.clear();
    const std::vector<std::string> paths = resources.List(DataCollectibleDef::FolderOf(world), engine::ResourceKind::Record);
    collectibles.reserve(paths.size());
    for (const std::string& path : paths) {
        const auto def = DataCollectibleDef::Load(resources, world, engine::Resources::AssetName(path));
        if (!def) {
            continue;
        }
        CollectibleData& entry = collectibles.emplace_back();
        // Counts the entries kept, not the paths: of three files with the second broken, the two
        // kept get 0 and 1, so index equals the position in collectibles.
        entry.index = static_cast<int>(collectibles.size()) - 1;
        entry.id = def->id;
        entry.legacyid = def->legacyid;
        entry.objectName = def->objectName;
    }
    count = static_cast<int>(collectibles.size());
}

std::string DataCollectibleIndex::GetSpriteAtlasPath() const { return DataCollectibleDef::FolderOf(world); }
