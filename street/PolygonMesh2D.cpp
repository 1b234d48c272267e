/*
 * Builds a mesh from one outline of polygon on request and hands it to a MeshFilter. All checks
 * come before any building, so a bad index or missing filter leaves the filter as it was.
 */
#include "street/PolygonMesh2D.h"

#include "engine/components/MeshFilter.h"
#include "engine/render/MeshData.h"
#include "engine/scene/GameObject.h"
#include "street/Triangulator.h"

void PolygonMesh2D::DeclareFields(engine::FieldSet<PolygonMesh2D>& fields) {
    fields.Add("polygon", &PolygonMesh2D::polygon)
        .Add("meshFilter", &PolygonMesh2D::meshFilter)
        .Add("pathIndex", &PolygonMesh2D::pathIndex)
        .Add("zPosition", &PolygonMesh2D::zPosition);
}

bool PolygonMesh2D::UpdateMesh() {
    if (!meshFilter.Exists()) meshFilter.Reset(GetComponent<engine::MeshFilter>());
    engine::MeshFilter* filter = meshFilter.Get();
    if (filter == nullptr || pathIndex < 0 || pathIndex >= static_cast<int>(polygon.size())) return false;
    const std::vector<glm::vec2>& path = polygon[static_cast<size_t>(pathIndex)];
    engine::MeshData mesh;
    mesh.Positions.reserve(path.size());
    mesh.Uvs.reserve(path.size());
    for (const glm::vec2& point : path) {
        // One vertex per outline point in path order, since the triangle indices refer to
        // positions in that same path.
        mesh.Positions.emplace_back(point.x, point.y, zPosition);
        // The texture coordinates are the outline's own x and y, so a larger outline covers more
        // of the texture.
        mesh.Uvs.push_back(point);
    }
    mesh.Indices = Triangulator(path).Triangulate();
    mesh.RecalculateNormals(engine::NormalMode::Smooth);
    mesh.RecalculateBounds();
    return filter->SetMeshData(mesh);
}
