/*
 * Describes a box to the physics code; the setters store a value and report it through
 * ShapeChanged.
 */
#include "engine/components/BoxCollider.h"

#include <cmath>

namespace engine {

void BoxCollider::DeclareFields(FieldSet<BoxCollider>& fields) {
    fields.Add("size", &BoxCollider::mSize).Add("center", &BoxCollider::mCenter);
}

void BoxCollider::SetSize(const glm::vec3& size) {
    mSize = size;
    ShapeChanged();
}

void BoxCollider::SetCenter(const glm::vec3& center) {
    mCenter = center;
    ShapeChanged();
}

ShapeDesc BoxCollider::BuildShape(const glm::vec3& lossyScale) const {
    ShapeDesc shape;
    shape.Type = ShapeType::Box;
    // Halved and made positive, so mirroring keeps a valid box: size 2 at scale -3 gives 3. The
    // centre keeps its sign and moves to the mirrored side.
    shape.HalfExtents = 0.5f * glm::abs(mSize * lossyScale);
    shape.Center = mCenter * lossyScale;
    return shape;
}

} // namespace engine
