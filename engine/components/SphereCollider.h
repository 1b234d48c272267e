#pragma once

#include "engine/components/Collider.h"

namespace engine {

// A sphere collider; the largest axis of the object's scale scales the radius.
// Fields: "radius" (0.5), "center" ((0, 0, 0)).
class SphereCollider : public Collider {
public:
    static constexpr const char* kTypeName = "SphereCollider";
    static void DeclareFields(FieldSet<SphereCollider>& fields);

    float Radius() const { return mRadius; }
    void SetRadius(float radius);
    glm::vec3 Center() const { return mCenter; }
    void SetCenter(const glm::vec3& center);

    ShapeDesc BuildShape(const glm::vec3& lossyScale) const override;

private:
    float mRadius = 0.5f;
    glm::vec3 mCenter{0.0f};
};

} // namespace engine
