#pragma once

#include "engine/components/Collider.h"

#include <vector>

namespace engine {

// A triangle-mesh collider, in the object's frame. Static (no body) it is exact; on a body it
// collides as the convex hull of its vertices. Fields: "vertices" (list of [x, y, z]),
// "indices" (three per triangle).
class MeshCollider : public Collider {
public:
    static constexpr const char* kTypeName = "MeshCollider";
    static void DeclareFields(FieldSet<MeshCollider>& fields);

    void SetMesh(std::vector<glm::vec3> vertices, std::vector<uint32_t> indices);
    const std::vector<glm::vec3>& Vertices() const { return mVertices; }
    const std::vector<uint32_t>& Indices() const { return mIndices; }

    ShapeDesc BuildShape(const glm::vec3& lossyScale) const override;

private:
    std::vector<glm::vec3> mVertices;
    std::vector<uint32_t> mIndices;
};

} // namespace engine
