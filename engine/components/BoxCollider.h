#pragma once

#include "engine/components/Collider.h"

namespace engine {

// A box collider. Fields: "size" ((1, 1, 1), full lengths in the object's frame), "center" ((0, 0, 0)).
class BoxCollider : public Collider {
public:
    static constexpr const char* kTypeName = "BoxCollider";
    static void DeclareFields(FieldSet<BoxCollider>& fields);

    glm::vec3 Size() const { return mSize; }
    void SetSize(const glm::vec3& size);
    glm::vec3 Center() const { return mCenter; }
    void SetCenter(const glm::vec3& center);

    ShapeDesc BuildShape(const glm::vec3& lossyScale) const override;

private:
    glm::vec3 mSize{1.0f};
    glm::vec3 mCenter{0.0f};
};

} // namespace engine
