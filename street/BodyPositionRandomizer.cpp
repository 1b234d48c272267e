#include "street/BodyPositionRandomizer.h"

#include "core/MyRandom.h"
#include "engine/assets/FieldSet.h"
#include "engine/scene/Transform.h"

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
    glm::vec3 offset;
    offset.x = MyRandom::RangeLevelRandomizer(localPositionAddMin.x, localPositionAddMax.x, useSeedIfDefined);
    offset.y = MyRandom::RangeLevelRandomizer(localPositionAddMin.y, localPositionAddMax.y, useSeedIfDefined);
    offset.z = MyRandom::RangeLevelRandomizer(localPositionAddMin.z, localPositionAddMax.z, useSeedIfDefined);
    GetTransform().SetLocalPosition(pos + offset);
}
