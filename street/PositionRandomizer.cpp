/*
 * Adds one random sideways offset to the object's local x at start, then clamps the result.
 */
#include "street/PositionRandomizer.h"

#include "core/MyRandom.h"
#include "engine/assets/FieldSet.h"
#include "engine/scene/Transform.h"

#include <algorithm>

void PositionRandomizer::DeclareFields(engine::FieldSet<PositionRandomizer>& fields) {
    fields.Add("randomPositionX", &PositionRandomizer::randomPositionX).Add("useSeedIfDefined", &PositionRandomizer::useSeedIfDefined);
}

void PositionRandomizer::Start() {
    // A range of 0.1 or less draws nothing, so it takes no number from the random stream.
    if (!(randomPositionX > kMinRange)) return;
    engine::Transform& transform = GetTransform();
    glm::vec3 position = transform.LocalPosition();
    // From x 5, a draw of +3 gives 8, which is cut to 6.
    position.x = std::clamp(position.x + MyRandom::RangeLevelRandomizer(-randomPositionX, randomPositionX, useSeedIfDefined),
                            -kLimitX, kLimitX);
    transform.SetLocalPosition(position);
}
