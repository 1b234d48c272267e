/*
 * Start and OnEnable both end in Randomize, which overwrites the local scale with a fresh
 * RandomPerAxis result instead of multiplying the old one, so repeated enables do not compound.
 */
#include "street/BodySizeRandomizer.h"

#include "engine/assets/FieldSet.h"
#include "engine/scene/Transform.h"
#include "street/RandomPerAxis.h"

void BodySizeRandomizer::DeclareFields(engine::FieldSet<BodySizeRandomizer>& fields) {
    fields.Add("scaleMin", &BodySizeRandomizer::scaleMin)
        .Add("scaleMax", &BodySizeRandomizer::scaleMax)
        .Add("useSeedIfDefined", &BodySizeRandomizer::useSeedIfDefined);
}

void BodySizeRandomizer::Start() { Randomize(); }

void BodySizeRandomizer::OnEnable() { Randomize(); }

void BodySizeRandomizer::Randomize() { GetTransform().SetLocalScale(RandomPerAxis(scaleMin, scaleMax, useSeedIfDefined)); }
