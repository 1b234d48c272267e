/*
 * Turns the radius and centre fields into a sphere description scaled to the object. Both setters
 * report a change through ShapeChanged.
 */
#include "engine/components/SphereCollider.h"

#include <algorithm>
#include <cmath>

namespace engine {

void SphereCollider::DeclareFields(FieldSet<SphereCollider>& fields) {
    fields.Add("radius", &SphereCollider::mRadius).Add("center", &SphereCollider::mCenter);
}

void SphereCollider::SetRadius(float radius) {
    mRadius = radius;
    ShapeChanged();
}

void SphereCollider::SetCenter(const glm::vec3& center) {
    mCenter = center;
    ShapeChanged();
}

ShapeDesc SphereCollider::BuildShape(const glm::vec3& lossyScale) const {
    const glm::vec3 s = glm::abs(lossyScale);
    ShapeDesc shape;
    shape.Type = ShapeType::Sphere;
    // Signs are dropped for the radius but kept for the centre. Radius 0.5 at scale (1, -3, 2)
    // gives 1.5.
    shape.Radius = std::abs(mRadius) * std::max({s.x, s.y, s.z});
    shape.Center = mCenter * lossyScale;
    return shape;
}

} // namespace engine
