#pragma once

#include "engine/scene/Component.h"

#include <glm/vec2.hpp>

#include <vector>

namespace engine {
template <class T> class FieldSet;
}

// Puts a room object at one of a few local (x, z) places, drawn when it first starts.
class RandomVector2 : public engine::Component {
public:
    std::vector<glm::vec2> positions;
    bool useSeedIfDefined = true;

    static void DeclareFields(engine::FieldSet<RandomVector2>& fields);

    void Start() override;
};
