/*
 * Reads one object's definition through the resource loader and returns it as a separate value
 * with its asset name filled in.
 */
#include "data/DataCollectibleDef.h"

#include "engine/assets/Resources.h"

void DataCollectibleDef::DeclareFields(engine::FieldSet<DataCollectibleDef>& fields) {
    fields.Add("levels", &DataCollectibleDef::levels)
        .Add("id", &DataCollectibleDef::id)
        .Add("legacyid", &DataCollectibleDef::legacyid);
}

std::string DataCollectibleDef::FolderOf(int world) { return "Collectibles/World" + std::to_string(world); }

std::optional<DataCollectibleDef> DataCollectibleDef::Load(engine::Resources& resources, int world,
                                                           std::string_view objectName) {
    std::string path = FolderOf(world);
    path += '/';
    path += objectName;
    const DataCollectibleDef* loaded = resources.Load<DataCollectibleDef>(path);
    if (loaded == nullptr) {
        return std::nullopt;
    }
    // The loaded record is const, so a copy is completed instead; objectName is not a declared
    // field and can only come from the argument.
    DataCollectibleDef def = *loaded;
    def.objectName = std::string(objectName);
    return def;
}
