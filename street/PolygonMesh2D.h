#pragma once

#include "engine/assets/FieldSet.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

#include <glm/vec2.hpp>

#include <vector>

namespace engine {
class MeshFilter;
}

// Turns a flat 2D outline into a mesh at a fixed depth: decals and signs drawn from an outline.
// The outline's paths live on this component (the engine has no 2D physics to hold them).
class PolygonMesh2D : public engine::Component {
public:
    // Closed outlines in the xy plane; pathIndex picks the one to build.
    std::vector<std::vector<glm::vec2>> polygon;
    // This object's filter when not set.
    engine::Ref<engine::MeshFilter> meshFilter;
    int pathIndex = 0;
    float zPosition = 0.0f;

    static void DeclareFields(engine::FieldSet<PolygonMesh2D>& fields);

    // Builds the mesh of the chosen path and gives it to the filter; false (nothing changed) when the
    // path or the filter is missing or the mesh is refused.
    bool UpdateMesh();
};
