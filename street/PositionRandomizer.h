#pragma once

#include "engine/scene/Component.h"

namespace engine {
template <class T> class FieldSet;
}

// Moves a room object sideways by up to randomPositionX when it first starts, kept within 6 m of
// the street's middle.
class PositionRandomizer : public engine::Component {
public:
    static constexpr float kMinRange = 0.1f;
    static constexpr float kLimitX = 6.0f;

    float randomPositionX = 0.0f;
    bool useSeedIfDefined = true;

    static void DeclareFields(engine::FieldSet<PositionRandomizer>& fields);

    void Start() override;
};
