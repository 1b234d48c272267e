/*
 * Turns the torsos found in the hero template into catalogue items, using each object's name both
 * as the id and as the key to its icon.
 */
#include "meta/HeroTorsoController.h"

#include "engine/components/SkinnedMeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TemplateCatalogue.h"
#include "meta/HeroItemCatalogue.h"

const std::string& HeroTorsoController::id() const {
    return GetGameObject().Name();
}

std::string HeroTorsoController::LoadSprite(std::string_view id) {
    return HeroItemCatalogue::Icon(kIconFolder, id);
}

std::vector<HeroItemData> HeroTorsoController::LoadTorsos(engine::Resources& resources) {
    std::vector<HeroItemData> items;
    // The component is looked up by the same string it is registered under in
    // RegisterMetaComponents, so the two must change together.
    for (const auto& entry : engine::TemplateCatalogue::ObjectsWithComponent(resources, kHeroTemplate,
                                                                             "HeroTorsoController")) {
        items.push_back({entry.Name, LoadSprite(entry.Name)});
    }
    return items;
}

engine::SkinnedMeshRenderer* HeroTorsoController::GetRenderer() const {
    return GetGameObject().GetComponentInChildren<engine::SkinnedMeshRenderer>(true);
}
