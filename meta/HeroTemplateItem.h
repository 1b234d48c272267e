#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "meta/HeroItemCatalogue.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// What the head and hat markers share: items that are templates of their own folder, named by
// their id, with an icon per id. Derived names kTypeName, kFolder and kIconFolder.
template <class Derived>
class HeroTemplateItem : public engine::Component {
public:
    [[nodiscard]] const std::string& id() const { return GetGameObject().Name(); }
    [[nodiscard]] static std::string LoadSprite(std::string_view id) { return HeroItemCatalogue::Icon(Derived::kIconFolder, id); }
    // The template's path, or none when there is no such item.
    [[nodiscard]] static std::optional<std::string> Load(engine::Resources& resources, std::string_view id) {
        return HeroItemCatalogue::Find(resources, Derived::kFolder, id);
    }

protected:
    // The catalogue, in resource order.
    [[nodiscard]] static std::vector<HeroItemData> LoadCatalogue(engine::Resources& resources) {
        return HeroItemCatalogue::LoadFolder(resources, Derived::kFolder, Derived::kTypeName, Derived::kIconFolder);
    }
};
