/*
 * Binds the shared catalogue code to the hat folders and marker type.
 */
#include "meta/HeroHatController.h"

#include "engine/scene/GameObject.h"
#include "meta/HeroItemCatalogue.h"

// The id is the object's name, so renaming a hat object changes which item it counts as.
const std::string& HeroHatController::id() const {
    return GetGameObject().Name();
}

std::string HeroHatController::LoadSprite(std::string_view id) {
    return HeroItemCatalogue::Icon(kIconFolder, id);
}

std::vector<HeroItemData> HeroHatController::LoadHats(engine::Resources& resources) {
    return HeroItemCatalogue::LoadFolder(resources, kFolder, "HeroHatController", kIconFolder);
}

// Yields a template path, not a loaded hat, or nothing when Find rejects the id.
std::optional<std::string> HeroHatController::Load(engine::Resources& resources, std::string_view id) {
    return HeroItemCatalogue::Find(resources, kFolder, id);
}
