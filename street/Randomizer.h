#pragma once

#include "engine/scene/Component.h"

namespace engine {
template <class T> class FieldSet;
}

// Varies a room object when it first starts: moves it sideways and along the street, scales it,
// switches it off by chance (more often kept further down the run with the difficulty multiplier)
// and turns it about the vertical, then keeps it inside the street's borders. Draws from the
// room-object stream (seeded in the daily challenge) unless told otherwise.
class Randomizer : public engine::Component {
public:
    static constexpr int kDifficultyDistance = 500;

    float randomPositionXMin = 0.0f;
    float randomPositionXMax = 0.0f;
    // Along z, the street plane's second axis.
    float randomPositionYMin = 0.0f;
    float randomPositionYMax = 0.0f;
    float randomSizeMultiplier = 1.0f;
    // Percent chance of staying active.
    int randomActive = 100;
    // Degrees either way about the vertical.
    float randomRotationY = 0.0f;
    bool useDifficultyMultiplier = false;
    bool useSeedIfDefined = true;

    static void DeclareFields(engine::FieldSet<Randomizer>& fields);

    void Start() override;
};
