/*
 * Places the object at a stored base position plus a fresh random offset; Awake has to record that
 * base before the first draw.
 */
#include "street/BodyPositionRandomizer.h"

#include "engine/assets/FieldSet.h"
#include "engine/scene/Transform.h"
#include "street/RandomPerAxis.h"

void BodyPositionRandomizer::DeclareFields(engine::FieldSet<BodyPositionRandomizer>& fields) {
    fields.Add("localPositionAddMin", &BodyPositionRandomizer::localPositionAddMin)
        .Add("localPositionAddMax", &BodyPositionRandomizer::localPositionAddMax)
        .Add("useSeedIfDefined", &BodyPositionRandomizer::useSeedIfDefined);
}

void BodyPositionRandomizer::Awake() {
    pos = GetTransform().LocalPosition();
    Randomize();
}

void BodyPositionRandomizer::OnEnable() { Randomize(); }

void BodyPositionRandomizer::Randomize() {
    // Starts from pos, not the current position, so offsets never add up: from 5, draws of 1 and
    // then -1 give 6 and 4.
    GetTransform().SetLocalPosition(pos + RandomPerAxis(localPositionAddMin, localPositionAddMax, useSeedIfDefined));
}
