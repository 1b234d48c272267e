/*
 * Supplies the head folders and marker type to the shared catalogue code.
 */
#include "meta/HeroHeadController.h"

#include "engine/scene/GameObject.h"
#include "meta/HeroItemCatalogue.h"

// Read from the object's name on each call, so the name must stay equal to the catalogue id.
const std::string& HeroHeadController::id() const {
    return GetGameObject().Name();
}

std::string HeroHeadController::LoadSprite(std::string_view id) {
    return HeroItemCatalogue::Icon(kIconFolder, id);
}

std::vector<HeroItemData> HeroHeadController::LoadHeads(engine::Resources& resources) {
    return HeroItemCatalogue::LoadFolder(resources, kFolder, "HeroHeadController", kIconFolder);
}

// Only looks up the template's path; the caller has to load it, and gets nothing for an unknown
// id.
std::optional<std::string> HeroHeadController::Load(engine::Resources& resources, std::string_view id) {
    return HeroItemCatalogue::Find(resources, kFolder, id);
}
