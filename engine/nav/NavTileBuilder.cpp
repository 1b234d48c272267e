/*
 * Bakes one square tile of walkable surface into the binary block that Detour loads. Build derives
 * cell counts from the settings, runs the sources through Recast's stages in a fixed order, adds
 * the links that start in the tile and hands everything to Detour's tile writer. An empty result
 * covers both a tile with no walkable ground and a stage that failed. Scratch buffers live in the
 * builder and are changed even by the const Build, so concurrent builds need separate builders.
 */
#include "engine/nav/NavTileBuilder.h"

#include <DetourAlloc.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace engine {

namespace {

// Detour's query filter passes a polygon only if its flags share a bit with the include mask, so
// flags of zero would make it impassable.
constexpr unsigned short kWalkFlag = 1;
// Six is the most vertices Detour stores per polygon; its tile writer rejects more.
constexpr int kVertsPerPoly = 6;

// Wraps a Recast free function as a deleter, so each early return in Build releases what was
// allocated up to then.
template <class T, void (*F)(T*)> struct RecastDeleter {
    void operator()(T* p) const { F(p); }
};
using HeightfieldPtr = std::unique_ptr<rcHeightfield, RecastDeleter<rcHeightfield, rcFreeHeightField>>;
using CompactPtr = std::unique_ptr<rcCompactHeightfield, RecastDeleter<rcCompactHeightfield, rcFreeCompactHeightfield>>;
using ContoursPtr = std::unique_ptr<rcContourSet, RecastDeleter<rcContourSet, rcFreeContourSet>>;
using PolyMeshPtr = std::unique_ptr<rcPolyMesh, RecastDeleter<rcPolyMesh, rcFreePolyMesh>>;
using DetailPtr = std::unique_ptr<rcPolyMeshDetail, RecastDeleter<rcPolyMeshDetail, rcFreePolyMeshDetail>>;

} // namespace

void NavTileData::Free::operator()(unsigned char* data) const { dtFree(data); }

NavTileBuilder::NavTileBuilder(const NavSurfaceSettings& settings) : mSettings(settings) {
    mAreas.reserve(4096);
    // 384 floats hold 64 links at six coordinates each, matching the 64 reserved for the other
    // link arrays.
    for (auto* v : {&mLinkVerts, &mLinkRadii}) v->reserve(384);
    mLinkDirs.reserve(64);
    mLinkAreas.reserve(64);
    mLinkFlags.reserve(64);
    mLinkIds.reserve(64);
}

float NavTileBuilder::TileWidth() const { return static_cast<float>(mSettings.TileSizeCells) * mSettings.CellSize; }

// Tile (0, 0) starts at the world origin and indices may be negative: with a width of 16, tile -1
// spans -16 to 0. The y values are placeholders, since Build takes the height range from the
// sources.
void NavTileBuilder::TileBounds(int tileX, int tileZ, glm::vec3& min, glm::vec3& max) const {
    const float w = TileWidth();
    min = {static_cast<float>(tileX) * w, 0.0f, static_cast<float>(tileZ) * w};
    max = {min.x + w, 0.0f, min.z + w};
}

NavTileData NavTileBuilder::Build(int tileX, int tileZ, std::span<const NavSource* const> sources,
                                  std::span<const NavLinkDesc> links) const {
    const NavSurfaceSettings& s = mSettings;
    rcConfig cfg{};
    cfg.cs = s.CellSize;
    cfg.ch = s.CellHeight;
    cfg.walkableSlopeAngle = s.AgentSlopeDegrees;
    // Height and radius round up and climb rounds down, so the grid never grants the agent more
    // than it has: height 1.9 over cells of 0.2 gives 10, climb 0.5 gives 2.
    cfg.walkableHeight = static_cast<int>(std::ceil(s.AgentHeight / s.CellHeight));
    cfg.walkableClimb = static_cast<int>(std::floor(s.AgentClimb / s.CellHeight));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.AgentRadius / s.CellSize));
    // Converts 12 world units into cells, for example 48 at a cell size of 0.25.
    cfg.maxEdgeLen = static_cast<int>(12.0f / s.CellSize);
    cfg.maxSimplificationError = 1.3f;
    cfg.minRegionArea = static_cast<int>(s.MinRegionArea);
    cfg.mergeRegionArea = 400;
    cfg.maxVertsPerPoly = kVertsPerPoly;
    cfg.tileSize = s.TileSizeCells;
    // The margin lets erosion and region building see geometry beyond the tile's edge, so
    // neighbouring tiles meet at the seam. With a radius of 2 cells the border is 5, and a 64-cell
    // tile is rasterised as 74.
    cfg.borderSize = cfg.walkableRadius + 3;
    cfg.width = cfg.tileSize + cfg.borderSize * 2;
    cfg.height = cfg.width;
    cfg.detailSampleDist = s.CellSize * 6.0f;
    cfg.detailSampleMaxError = s.CellHeight;

    glm::vec3 tileMin;
    glm::vec3 tileMax;
    TileBounds(tileX, tileZ, tileMin, tileMax);
    float yMin = std::numeric_limits<float>::max();
    float yMax = std::numeric_limits<float>::lowest();
    for (const NavSource* src : sources) {
        yMin = std::min(yMin, src->BoundsMin.y);
        yMax = std::max(yMax, src->BoundsMax.y);
    }
    // With no sources yMin and yMax still hold their inverted starting values, so this must come
    // before the bounds use them.
    if (sources.empty()) return {};
    const float border = static_cast<float>(cfg.borderSize) * cfg.cs;
    cfg.bmin[0] = tileMin.x - border;
    cfg.bmin[1] = yMin - 1.0f;
    cfg.bmin[2] = tileMin.z - border;
    cfg.bmax[0] = tileMax.x + border;
    cfg.bmax[1] = yMax + s.AgentHeight + 1.0f;
    cfg.bmax[2] = tileMax.z + border;

    // False turns off Recast's logging and timers.
    rcContext ctx(false);
    HeightfieldPtr solid(rcAllocHeightfield());
    if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) return {};
    std::vector<unsigned char>& areas = mAreas;
    for (const NavSource* src : sources) {
        const int nv = static_cast<int>(src->Vertices.size() / 3);
        const int nt = static_cast<int>(src->Triangles.size() / 3);
        if (nt == 0) continue;
        // rcMarkWalkableTriangles writes only the triangles that are flat enough, so marks left
        // from the previous source must be zeroed first.
        areas.assign(static_cast<size_t>(nt), 0);
        rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, src->Vertices.data(), nv, src->Triangles.data(), nt,
                                areas.data());
        if (!rcRasterizeTriangles(&ctx, src->Vertices.data(), nv, src->Triangles.data(), areas.data(), nt, *solid,
                                  cfg.walkableClimb)) {
            return {};
        }
    }
    // This pass makes low obstacles such as kerbs walkable again and would undo the ledge filter,
    // so it has to run before it.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

    CompactPtr chf(rcAllocCompactHeightfield());
    if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf)) return {};
    solid.reset();
    // Shrinks the surface by the agent's radius, so that paths can treat the agent as a point.
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) return {};
    // Monotone regions: several times cheaper than watershed ones, and a road's open rectangles
    // need nothing better.
    if (!rcBuildRegionsMonotone(&ctx, *chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea)) return {};
    ContoursPtr cset(rcAllocContourSet());
    if (!cset || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset)) return {};
    // No contours means no walkable ground was left in this tile.
    if (cset->nconts == 0) return {};
    PolyMeshPtr pmesh(rcAllocPolyMesh());
    if (!pmesh || !rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh)) return {};
    DetailPtr dmesh(rcAllocPolyMeshDetail());
    if (!dmesh || !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh)) {
        return {};
    }
    if (pmesh->npolys == 0) return {};
    // Recast leaves the flags for the caller to fill. Its own walkable area id is replaced by 0,
    // the same area the links get.
    for (int i = 0; i < pmesh->npolys; ++i) {
        pmesh->areas[i] = 0;
        pmesh->flags[i] = kWalkFlag;
    }

    // Links are kept by the tile holding their start. The surface lies a cell or two above the tops
    // it is built from (heights round up), while link ends are placed on those tops: lifted by a
    // cell, a link on a top falls inside the band Detour accepts around the tile's surface.
    const float lift = cfg.ch;
    std::vector<float>& linkVerts = mLinkVerts;
    std::vector<float>& linkRadii = mLinkRadii;
    std::vector<unsigned char>& linkDirs = mLinkDirs;
    std::vector<unsigned char>& linkAreas = mLinkAreas;
    std::vector<unsigned short>& linkFlags = mLinkFlags;
    std::vector<unsigned int>& linkIds = mLinkIds;
    for (auto* v : {&linkVerts, &linkRadii}) v->clear();
    for (auto* v : {&linkDirs, &linkAreas}) v->clear();
    linkFlags.clear();
    linkIds.clear();
    for (size_t i = 0; i < links.size(); ++i) {
        const NavLinkDesc& l = links[i];
        // Half-open limits give a start on a shared edge to exactly one tile: with a width of 16,
        // x = 16 belongs to tile 1, not tile 0. The end may lie in another tile.
        if (l.Start.x < tileMin.x || l.Start.x >= tileMax.x || l.Start.z < tileMin.z || l.Start.z >= tileMax.z) continue;
        linkVerts.insert(linkVerts.end(), {l.Start.x, l.Start.y + lift, l.Start.z, l.End.x, l.End.y + lift, l.End.z});
        linkRadii.push_back(l.Radius);
        linkDirs.push_back(l.Bidirectional ? DT_OFFMESH_CON_BIDIR : 0);
        linkAreas.push_back(0);
        linkFlags.push_back(kWalkFlag);
        // The id is the index in the links span as passed in, not among those kept, so a link
        // found in the mesh leads back to its description.
        linkIds.push_back(static_cast<unsigned int>(i));
    }

    // params only borrows these pointers: the meshes and scratch vectors must stay alive and
    // unresized until dtCreateNavMeshData has copied them.
    dtNavMeshCreateParams params{};
    params.verts = pmesh->verts;
    params.vertCount = pmesh->nverts;
    params.polys = pmesh->polys;
    params.polyAreas = pmesh->areas;
    params.polyFlags = pmesh->flags;
    params.polyCount = pmesh->npolys;
    params.nvp = pmesh->nvp;
    params.detailMeshes = dmesh->meshes;
    params.detailVerts = dmesh->verts;
    params.detailVertsCount = dmesh->nverts;
    params.detailTris = dmesh->tris;
    params.detailTriCount = dmesh->ntris;
    params.offMeshConVerts = linkVerts.data();
    params.offMeshConRad = linkRadii.data();
    params.offMeshConDir = linkDirs.data();
    params.offMeshConAreas = linkAreas.data();
    params.offMeshConFlags = linkFlags.data();
    params.offMeshConUserID = linkIds.data();
    params.offMeshConCount = static_cast<int>(linkRadii.size());
    // These three are in world units, unlike the cell counts of the same names in cfg.
    params.walkableHeight = s.AgentHeight;
    params.walkableRadius = s.AgentRadius;
    params.walkableClimb = s.AgentClimb;
    params.tileX = tileX;
    // Detour calls the second grid axis y; here it is world z.
    params.tileY = tileZ;
    params.tileLayer = 0;
    // The polygon mesh's bounds already exclude the border, and its vertices are stored relative
    // to them; cfg's bounds would shift the tile.
    rcVcopy(params.bmin, pmesh->bmin);
    rcVcopy(params.bmax, pmesh->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;

    unsigned char* data = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&params, &data, &size)) return {};
    NavTileData out;
    // Detour allocated this block, and from here NavTileData owns it and frees it through dtFree.
    out.Data.reset(data);
    out.Size = size;
    return out;
}

} // namespace engine
