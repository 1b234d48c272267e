/*
 * Draws one entry of positions at start and moves the object there, keeping its height.
 */
#include "street/RandomVector2.h"

#include "core/MyRandom.h"
#include "engine/assets/FieldSet.h"
#include "engine/scene/Transform.h"

void RandomVector2::DeclareFields(engine::FieldSet<RandomVector2>& fields) {
    fields.Add("positions", &RandomVector2::positions).Add("useSeedIfDefined", &RandomVector2::useSeedIfDefined);
}

void RandomVector2::Start() {
    // An empty list leaves the object where it is and draws no number.
    if (positions.empty()) return;
    const int index = MyRandom::RangeLevelRandomizer(0, static_cast<int>(positions.size()), useSeedIfDefined);
    const glm::vec2 chosen = positions[static_cast<size_t>(index)];
    engine::Transform& transform = GetTransform();
    // The entry's second component goes to z.
    transform.SetLocalPosition({chosen.x, transform.LocalPosition().y, chosen.y});
}
