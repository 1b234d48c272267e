#pragma once

#include "engine/scene/Component.h"

namespace engine {
template <class T> class FieldSet;
}

// Scales a room object by a drawn factor in [1, randomSizeMultiplier] when it first starts and on
// every enable, on top of its current scale (so its first activation applies it twice).
class BodySizeMultiplierRandomizer : public engine::Component {
public:
    float randomSizeMultiplier = 1.0f;
    bool useSeedIfDefined = true;

    static void DeclareFields(engine::FieldSet<BodySizeMultiplierRandomizer>& fields);

    void Start() override;
    void OnEnable() override;

private:
    void Randomize();
};
