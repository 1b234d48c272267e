#pragma once

#include "engine/assets/FieldSet.h"
#include "engine/scene/Component.h"
#include "meta/HeroItemData.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Resources;
}

// Marks the root of a hero head template ("Characters/Heads/" + id); the object's name is the item's id.
class HeroHeadController : public engine::Component {
public:
    static constexpr const char* kFolder = "Characters/Heads";
    static constexpr const char* kIconFolder = "Sprites/Hero/Heads/";

    static void DeclareFields(engine::FieldSet<HeroHeadController>&) {}

    [[nodiscard]] const std::string& id() const;
    [[nodiscard]] static std::string GetDefault() { return "01-HeadSnowman"; }
    [[nodiscard]] static std::string LoadSprite(std::string_view id);
    // The catalogue, in resource order.
    [[nodiscard]] static std::vector<HeroItemData> LoadHeads(engine::Resources& resources);
    // The template's path, or none when there is no such item.
    [[nodiscard]] static std::optional<std::string> Load(engine::Resources& resources, std::string_view id);
};
