#pragma once

#include "engine/assets/FieldSet.h"

#include <string>
#include <string_view>

namespace engine {
class Resources;
}

// A hero set of the surprise gift ("Characters/Sets/" + set id): one torso, head and hat.
struct DataHeroSet {
    static constexpr const char* kTypeName = "DataHeroSet";
    static constexpr const char* kFolder = "Characters/Sets/";
    std::string body;
    std::string head;
    std::string hat;

    static void DeclareFields(engine::FieldSet<DataHeroSet>& f) {
        f.Add("body", &DataHeroSet::body).Add("head", &DataHeroSet::head).Add("hat", &DataHeroSet::hat);
    }

    // The set, or nullptr (logged by the resources) when it does not load.
    [[nodiscard]] static const DataHeroSet* Load(engine::Resources& resources, std::string_view setId);
};
