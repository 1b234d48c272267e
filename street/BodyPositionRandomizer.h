#pragma once

#include "engine/scene/Component.h"

#include <glm/vec3.hpp>

namespace engine {
template <class T> class FieldSet;
}

// Offsets a room object's local position by a draw per axis from where it was made, when it is
// made and again on every enable.
class BodyPositionRandomizer : public engine::Component {
public:
    glm::vec3 localPositionAddMin{0.0f};
    glm::vec3 localPositionAddMax{0.0f};
    glm::vec3 pos{0.0f};
    bool useSeedIfDefined = true;

    static void DeclareFields(engine::FieldSet<BodyPositionRandomizer>& fields);

    void Awake() override;
    void OnEnable() override;

private:
    void Randomize();
};
