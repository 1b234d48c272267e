#pragma once

#include "engine/assets/FieldSet.h"
#include "meta/HeroTemplateItem.h"

// Marks the root of a hero head template ("Characters/Heads/" + id); the object's name is the item's id.
class HeroHeadController : public HeroTemplateItem<HeroHeadController> {
public:
    static constexpr const char* kTypeName = "HeroHeadController";
    static constexpr const char* kFolder = "Characters/Heads";
    static constexpr const char* kIconFolder = "Sprites/Hero/Heads/";

    static void DeclareFields(engine::FieldSet<HeroHeadController>&) {}

    [[nodiscard]] static std::string GetDefault() { return "01-HeadSnowman"; }
    [[nodiscard]] static std::vector<HeroItemData> LoadHeads(engine::Resources& resources) { return LoadCatalogue(resources); }
};
