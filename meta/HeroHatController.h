#pragma once

#include "engine/assets/FieldSet.h"
#include "meta/HeroTemplateItem.h"
#include "run/IHeroHatPart.h"

// Marks the root of a hero hat template ("Characters/Hats/" + id); the object's name is the item's
// id. A hat has a body and no joint, so it falls off a ragdoll.
class HeroHatController : public HeroTemplateItem<HeroHatController>, public IHeroHatPart {
public:
    static constexpr const char* kTypeName = "HeroHatController";
    static constexpr const char* kFolder = "Characters/Hats";
    static constexpr const char* kIconFolder = "Sprites/Hero/Hats/";

    static void DeclareFields(engine::FieldSet<HeroHatController>&) {}

    [[nodiscard]] static std::string GetDefault() { return "01-PainterCap"; }
    [[nodiscard]] static std::vector<HeroItemData> LoadHats(engine::Resources& resources) { return LoadCatalogue(resources); }
};
