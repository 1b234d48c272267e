#pragma once

#include "engine/assets/Color.h"
#include "engine/assets/FieldSet.h"
#include "engine/scene/Component.h"

#include <glm/vec2.hpp>

namespace engine {

// Draws its object's text a second time around the letters, in effectColor, effectDistance
// (local units) away: the outlined look of captions over the street.
class Outline : public Component {
public:
    static constexpr const char* kTypeName = "Outline";

    Color effectColor{0.0f, 0.0f, 0.0f, 1.0f};
    glm::vec2 effectDistance{3.0f, 3.0f};

    static void DeclareFields(FieldSet<Outline>& fields) {
        fields.Add("effectColor", &Outline::effectColor).Add("effectDistance", &Outline::effectDistance);
    }
};

} // namespace engine
