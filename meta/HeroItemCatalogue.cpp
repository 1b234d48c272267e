/*
 * Maps between item ids and resource paths for the hero item kinds: a folder scan turns template
 * paths into ids with icon paths, and Find turns one id back into a template path after checking
 * it.
 */
#include "meta/HeroItemCatalogue.h"

#include "engine/assets/ResourcePath.h"
#include "engine/assets/Resources.h"
#include "engine/scene/TemplateCatalogue.h"

std::vector<HeroItemData> HeroItemCatalogue::LoadFolder(engine::Resources& resources, std::string_view folder,
                                                        std::string_view markerType, std::string_view iconFolder) {
    std::vector<HeroItemData> items;
    for (const std::string& path : engine::TemplateCatalogue::TemplatesWithComponent(resources, folder, markerType)) {
        const std::string id = engine::Resources::AssetName(path);
        items.push_back({id, Icon(iconFolder, id)});
    }
    return items;
}

std::optional<std::string> HeroItemCatalogue::Find(engine::Resources& resources, std::string_view folder,
                                                   std::string_view id) {
    // Without this the path would be the folder name with a trailing slash.
    if (id.empty()) return std::nullopt;
    std::string path = std::string(folder) + "/" + std::string(id);
    // Worn ids come from the save: nothing outside the catalogue folder is ever loaded.
    if (id.find('/') != std::string_view::npos || !engine::IsValidResourcePath(path)) return std::nullopt;
    // An id whose template does not exist gives nothing, so callers can pick a fallback.
    if (!resources.Exists(path, engine::ResourceKind::Template)) return std::nullopt;
    return path;
}

std::string HeroItemCatalogue::Icon(std::string_view iconFolder, std::string_view id) {
    // No separator is added, so iconFolder must end in a slash: "Sprites/Hero/Hats/" and
    // "01-PainterCap" give "Sprites/Hero/Hats/01-PainterCap".
    return std::string(iconFolder) + std::string(id);
}
