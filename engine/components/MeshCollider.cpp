/*
 * Stores a triangle mesh in the object's frame and, on request, produces a shape description with
 * the scale applied.
 */
#include "engine/components/MeshCollider.h"

namespace engine {

void MeshCollider::DeclareFields(FieldSet<MeshCollider>& fields) {
    fields.Add("vertices", &MeshCollider::mVertices).Add("indices", &MeshCollider::mIndices);
}

void MeshCollider::SetMesh(std::vector<glm::vec3> vertices, std::vector<uint32_t> indices) {
    mVertices = std::move(vertices);
    mIndices = std::move(indices);
    ShapeChanged();
}

ShapeDesc MeshCollider::BuildShape(const glm::vec3& lossyScale) const {
    ShapeDesc shape;
    shape.Type = ShapeType::Mesh;
    shape.Vertices.reserve(mVertices.size());
    // Scale goes into the vertices here, so whoever places the shape adds only rotation and
    // position, as FillSource in Navigation does.
    for (const glm::vec3& v : mVertices) shape.Vertices.push_back(v * lossyScale);
    shape.Indices = mIndices;
    return shape;
}

} // namespace engine
