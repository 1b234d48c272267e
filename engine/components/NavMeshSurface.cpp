/*
 * Holds the settings of the navigation surface and passes its lifecycle and build requests to the
 * world's Navigation. Enabling attaches it, which creates a backend from Settings but asks for no
 * build; that takes UpdateNavMesh or BuildNavMesh. While it is disabled or the service is absent,
 * both requests do nothing.
 */
#include "engine/components/NavMeshSurface.h"

#include "engine/components/Navigation.h"
#include "engine/scene/World.h"

#include <algorithm>

namespace engine {

void NavMeshSurface::DeclareFields(FieldSet<NavMeshSurface>& fields) {
    fields.Add("layerMask", &NavMeshSurface::mLayerMask)
        .Add("cellSize", &NavMeshSurface::mCellSize)
        .Add("cellHeight", &NavMeshSurface::mCellHeight)
        .Add("tileSize", &NavMeshSurface::mTileSize)
        .Add("agentRadius", &NavMeshSurface::mAgentRadius)
        .Add("agentHeight", &NavMeshSurface::mAgentHeight)
        .Add("agentClimb", &NavMeshSurface::mAgentClimb)
        .Add("agentSlope", &NavMeshSurface::mAgentSlope)
        .Add("maxAgents", &NavMeshSurface::mMaxAgents)
        .Add("adoptAfterFrames", &NavMeshSurface::mAdoptAfterFrames);
}

// Authored values are brought into range here, not when they are stored, so loaded fields and
// SetSettings get the same limits.
NavSurfaceSettings NavMeshSurface::Settings() const {
    NavSurfaceSettings s;
    s.CellSize = std::max(0.01f, mCellSize);
    s.CellHeight = std::max(0.01f, mCellHeight);
    s.TileSizeCells = std::clamp(mTileSize, 8, 1024);
    s.AgentRadius = std::max(0.0f, mAgentRadius);
    // Uses the clamped cell height, so that line must run first. With a cell height of 0.2 and an
    // agent height of 0.1, the result is 0.2: an agent is at least one cell tall.
    s.AgentHeight = std::max(s.CellHeight, mAgentHeight);
    s.AgentClimb = std::max(0.0f, mAgentClimb);
    s.AgentSlopeDegrees = std::clamp(mAgentSlope, 0.0f, 89.0f);
    s.MaxAgents = std::max(1, mMaxAgents);
    s.AdoptAfterFrames = std::max(1, mAdoptAfterFrames);
    return s;
}

void NavMeshSurface::SetSettings(const NavSurfaceSettings& s) {
    mCellSize = s.CellSize;
    mCellHeight = s.CellHeight;
    mTileSize = s.TileSizeCells;
    mAgentRadius = s.AgentRadius;
    mAgentHeight = s.AgentHeight;
    mAgentClimb = s.AgentClimb;
    mAgentSlope = s.AgentSlopeDegrees;
    mMaxAgents = s.MaxAgents;
    mAdoptAfterFrames = s.AdoptAfterFrames;
}

void NavMeshSurface::OnEnable() {
    mNav = GetWorld().Service<Navigation>();
    if (mNav != nullptr) mNav->AttachSurface(*this);
}

void NavMeshSurface::OnDisable() {
    if (mNav != nullptr) mNav->DetachSurface(*this);
    // Cuts the link so that later build requests are ignored until the surface is enabled again.
    mNav = nullptr;
}

void NavMeshSurface::UpdateNavMesh() {
    if (mNav != nullptr) mNav->RequestRebuild();
}

void NavMeshSurface::BuildNavMesh() {
    if (mNav != nullptr) mNav->BuildNow();
}

} // namespace engine
