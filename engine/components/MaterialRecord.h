#pragma once

#include "engine/assets/Color.h"
#include "engine/assets/FieldSet.h"

#include <string>

namespace engine {

// A material as authored under assets/Materials: colour, optional texture, and how it is drawn.
struct MaterialRecord {
    static constexpr const char* kTypeName = "Material";
    Color color{1.0f, 1.0f, 1.0f, 1.0f};
    std::string texture; // a PNG resource path, or empty
    bool lit = true;
    bool transparent = false;
    // Follows the world bend; every material of the street and its scenery sets it.
    bool worldBent = true;
    bool doubleSided = false;

    static void DeclareFields(FieldSet<MaterialRecord>& f) {
        f.Add("color", &MaterialRecord::color)
            .Add("texture", &MaterialRecord::texture)
            .Add("lit", &MaterialRecord::lit)
            .Add("transparent", &MaterialRecord::transparent)
            .Add("worldBent", &MaterialRecord::worldBent)
            .Add("doubleSided", &MaterialRecord::doubleSided);
    }
};

} // namespace engine
