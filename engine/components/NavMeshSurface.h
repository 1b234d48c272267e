#pragma once

#include "engine/assets/FieldSet.h"
#include "engine/nav/NavTypes.h"
#include "engine/scene/Component.h"

#include <cstdint>

namespace engine {

class Navigation;

// The scene's navigation surface: built from the solid colliders of active objects on its layers
// (triggers, colliders on moving bodies and objects marked NavMeshIgnore are left out). One per
// world; enabling it sets up the world's Navigation with its settings.
// Fields: "layerMask" (every layer), "cellSize", "cellHeight", "tileSize" (cells), "agentRadius",
// "agentHeight", "agentClimb", "agentSlope" (degrees), "maxAgents", "adoptAfterFrames"; defaults as
// NavSurfaceSettings.
class NavMeshSurface : public Component {
public:
    static constexpr const char* kTypeName = "NavMeshSurface";
    static void DeclareFields(FieldSet<NavMeshSurface>& fields);

    void OnEnable() override;
    void OnDisable() override;

    // Asks for a rebuild from the scene as it stands at the end of this frame; requests of one frame
    // make one rebuild, adopted AdoptAfterFrames later.
    void UpdateNavMesh();
    // Builds and adopts now (loading, tests).
    void BuildNavMesh();

    uint32_t LayerMask() const { return mLayerMask; }
    void SetLayerMask(uint32_t mask) { mLayerMask = mask; }
    NavSurfaceSettings Settings() const;
    // Takes effect the next time the surface is enabled.
    void SetSettings(const NavSurfaceSettings& settings);

private:
    friend class Navigation;
    Navigation* mNav = nullptr;
    uint32_t mLayerMask = 0xFFFFFFFFu;
    // The settings' fields one by one, as the template declares them.
    float mCellSize = NavSurfaceSettings{}.CellSize;
    float mCellHeight = NavSurfaceSettings{}.CellHeight;
    int mTileSize = NavSurfaceSettings{}.TileSizeCells;
    float mAgentRadius = NavSurfaceSettings{}.AgentRadius;
    float mAgentHeight = NavSurfaceSettings{}.AgentHeight;
    float mAgentClimb = NavSurfaceSettings{}.AgentClimb;
    float mAgentSlope = NavSurfaceSettings{}.AgentSlopeDegrees;
    int mMaxAgents = NavSurfaceSettings{}.MaxAgents;
    int mAdoptAfterFrames = NavSurfaceSettings{}.AdoptAfterFrames;
};

} // namespace engine
