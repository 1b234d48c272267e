#pragma once

#include "engine/components/Collider.h"

namespace engine {

// A capsule collider. Fields: "radius" (0.5), "height" (2, full length with both caps),
// "direction" (axis: 0 = x, 1 = y, 2 = z; 1), "center" ((0, 0, 0)).
class CapsuleCollider : public Collider {
public:
    static constexpr const char* kTypeName = "CapsuleCollider";
    static void DeclareFields(FieldSet<CapsuleCollider>& fields);

    float Radius() const { return mRadius; }
    void SetRadius(float radius);
    float Height() const { return mHeight; }
    void SetHeight(float height);
    int Direction() const { return mDirection; }
    void SetDirection(int axis);
    glm::vec3 Center() const { return mCenter; }
    void SetCenter(const glm::vec3& center);

    ShapeDesc BuildShape(const glm::vec3& lossyScale) const override;

private:
    float mRadius = 0.5f;
    float mHeight = 2.0f;
    int mDirection = 1;
    glm::vec3 mCenter{0.0f};
};

} // namespace engine
