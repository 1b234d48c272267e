#pragma once

#include "engine/scene/Component.h"

#include <glm/vec3.hpp>

namespace engine {
template <class T> class FieldSet;
}

// Gives a room object a drawn local scale per axis when it first starts and on every enable.
class BodySizeRandomizer : public engine::Component {
public:
    glm::vec3 scaleMin{1.0f};
    glm::vec3 scaleMax{1.0f};
    bool useSeedIfDefined = true;

    static void DeclareFields(engine::FieldSet<BodySizeRandomizer>& fields);

    void Start() override;
    void OnEnable() override;

private:
    void Randomize();
};
