#include "street/BodySizeRandomizer.h"

#include "core/MyRandom.h"
#include "engine/assets/FieldSet.h"
#include "engine/scene/Transform.h"

void BodySizeRandomizer::DeclareFields(engine::FieldSet<BodySizeRandomizer>& fields) {
    fields.Add("scaleMin", &BodySizeRandomizer::scaleMin)
        .Add("scaleMax", &BodySizeRandomizer::scaleMax)
        .Add("useSeedIfDefined", &BodySizeRandomizer::useSeedIfDefined);
}

void BodySizeRandomizer::Start() { Randomize(); }

void BodySizeRandomizer::OnEnable() { Randomize(); }

void BodySizeRandomizer::Randomize() {
    glm::vec3 scale;
    scale.x = MyRandom::RangeLevelRandomizer(scaleMin.x, scaleMax.x, useSeedIfDefined);
    scale.y = MyRandom::RangeLevelRandomizer(scaleMin.y, scaleMax.y, useSeedIfDefined);
    scale.z = MyRandom::RangeLevelRandomizer(scaleMin.z, scaleMax.z, useSeedIfDefined);
    GetTransform().SetLocalScale(scale);
}
