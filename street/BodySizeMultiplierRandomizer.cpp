/*
 * Multiplies the object's scale by a random factor on Start and on each enable.
 */
#include "street/BodySizeMultiplierRandomizer.h"

#include "core/MyRandom.h"
#include "engine/assets/FieldSet.h"
#include "engine/scene/Transform.h"

void BodySizeMultiplierRandomizer::DeclareFields(engine::FieldSet<BodySizeMultiplierRandomizer>& fields) {
    fields.Add("randomSizeMultiplier", &BodySizeMultiplierRandomizer::randomSizeMultiplier)
        .Add("useSeedIfDefined", &BodySizeMultiplierRandomizer::useSeedIfDefined);
}

void BodySizeMultiplierRandomizer::Start() { Randomize(); }

void BodySizeMultiplierRandomizer::OnEnable() { Randomize(); }

void BodySizeMultiplierRandomizer::Randomize() {
    const float factor = MyRandom::RangeLevelRandomizer(1.0f, randomSizeMultiplier, useSeedIfDefined);
    // No base scale is kept, so factors build up: from scale 1, draws of 1.2 and 1.5 give 1.8.
    GetTransform().SetLocalScale(GetTransform().LocalScale() * factor);
}
