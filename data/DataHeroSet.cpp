/*
 * Turns a set id into a record, checking the path first, so an unknown id gives nullptr without a
 * load attempt.
 */
#include "data/DataHeroSet.h"

#include "engine/assets/ResourcePath.h"
#include "engine/assets/Resources.h"

const DataHeroSet* DataHeroSet::Load(engine::Resources& resources, std::string_view setId) {
    // A slash would make the id name something other than a direct entry of the folder.
    if (setId.empty() || setId.find('/') != std::string_view::npos) return nullptr;
    const std::string path = std::string(kFolder) + std::string(setId);
    if (!engine::IsValidResourcePath(path) || !resources.Exists(path, engine::ResourceKind::Record)) return nullptr;
    return resources.Load<DataHeroSet>(path);
}
