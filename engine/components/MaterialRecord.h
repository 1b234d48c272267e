#pragma once

#include "engine/assets/Color.h"
#include "engine/assets/FieldSet.h"

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include <map>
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
    // "_MainTex" tiling and offset: an atlas material shows one cell.
    glm::vec2 textureScale{1.0f, 1.0f};
    glm::vec2 textureOffset{0.0f, 0.0f};
    // Named shader values, copied with the material: floats, colours ("#rrggbb[aa]") and vectors.
    std::map<std::string, float> floats;
    std::map<std::string, Color> colors;
    std::map<std::string, glm::vec4> vectors;

    static void DeclareFields(FieldSet<MaterialRecord>& f) {
        f.Add("color", &MaterialRecord::color)
            .Add("texture", &MaterialRecord::texture)
            .Add("lit", &MaterialRecord::lit)
            .Add("transparent", &MaterialRecord::transparent)
            .Add("worldBent", &MaterialRecord::worldBent)
            .Add("doubleSided", &MaterialRecord::doubleSided)
            .Add("textureScale", &MaterialRecord::textureScale)
            .Add("textureOffset", &MaterialRecord::textureOffset)
            .Add("floats", &MaterialRecord::floats)
            .Add("colors", &MaterialRecord::colors)
            .Add("vectors", &MaterialRecord::vectors);
    }
};

} // namespace engine
