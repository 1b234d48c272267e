/*
 * Describes a capsule to the physics code from a radius, a height and the axis it runs along; the
 * setters store a value and report it through ShapeChanged.
 */
#include "engine/components/CapsuleCollider.h"

#include <algorithm>
#include <cmath>

namespace engine {

void CapsuleCollider::DeclareFields(FieldSet<CapsuleCollider>& fields) {
    fields.Add("radius", &CapsuleCollider::mRadius)
        .Add("height", &CapsuleCollider::mHeight)
        .Add("direction", &CapsuleCollider::mDirection)
        .Add("center", &CapsuleCollider::mCenter);
}

void CapsuleCollider::SetRadius(float radius) {
    mRadius = radius;
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
    mHeight = height;
    ShapeChanged();
}

void CapsuleCollider::SetDirection(int axis) {
    mDirection = std::clamp(axis, 0, 2);
    ShapeChanged();
}

void CapsuleCollider::SetCenter(const glm::vec3& center) {
    mCenter = center;
    ShapeChanged();
}

ShapeDesc CapsuleCollider::BuildShape(const glm::vec3& lossyScale) const {
    const glm::vec3 s = glm::abs(lossyScale);
    // Clamped again because the declared field reaches mDirection without SetDirection, and the
    // index into s must stay within 0 to 2.
    const int axis = std::clamp(mDirection, 0, 2);
    float across = 0.0f;
    for (int i = 0; i < 3; ++i) {
        // The larger scale across the axis sets the radius. With axis 1, radius 0.5, height 2 and
        // scale (2, 1, 3), the radius is 1.5 and the height rises from 2 to 3.
        if (i != axis) across = std::max(across, s[i]);
    }
    ShapeDesc shape;
    shape.Type = ShapeType::Capsule;
    shape.Axis = axis;
    shape.Radius = std::abs(mRadius) * across;
    // A capsule is never shorter than its two caps.
    shape.Height = std::max(std::abs(mHeight) * s[axis], 2.0f * shape.Radius);
    shape.Center = mCenter * lossyScale;
    return shape;
}

} // namespace engine
