#pragma once

#include "engine/assets/FieldSet.h"
#include "engine/scene/Component.h"
#include "meta/HeroItemData.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Resources;
class SkinnedMeshRenderer;
}

// Marks one torso of the hero template "Characters/hero"; every hero model carries all of them and
// shows one. The object's name is the item's id.
class HeroTorsoController : public engine::Component {
public:
    static constexpr const char* kHeroTemplate = "Characters/hero";
    static constexpr const char* kIconFolder = "Sprites/Hero/Torso/";

    static void DeclareFields(engine::FieldSet<HeroTorsoController>&) {}

    [[nodiscard]] const std::string& id() const;
    [[nodiscard]] static std::string GetDefault() { return "01-body_default"; }
    [[nodiscard]] static std::string LoadSprite(std::string_view id);
    // Every torso of the hero template (inactive ones included), in template order.
    [[nodiscard]] static std::vector<HeroItemData> LoadTorsos(engine::Resources& resources);
    // The torso's skinned mesh, in its children; nullptr when it has none.
    [[nodiscard]] engine::SkinnedMeshRenderer* GetRenderer() const;
};
