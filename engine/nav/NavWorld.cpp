/*
 * Keeps a tiled Detour surface current from collider snapshots and moves a crowd over it. A
 * snapshot goes from BeginRebuild through SubmitRebuild to the worker thread, where RunJob turns
 * it into tile changes, and comes back through AdoptDue, which puts them into the mesh. The worker
 * never touches the mesh, query or crowd; mutex and Done flag hand each job from one thread to the
 * other. RunJob compares with the job built before it, so jobs have to be built and adopted in the
 * order they were submitted. Agents are crowd indices, with a matching slot in mAgents for what
 * the crowd does not remember.
 */
#include "engine/nav/NavWorld.h"

#include "engine/log/Log.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <span>

namespace engine {

namespace {

// 32-bit polygon references: tile and polygon bits share 22.
constexpr int kTileBits = 10;
// With 10 tile bits and 12 polygon bits, 10 of the 32 are left for the salt that marks a reused
// tile slot. Detour refuses to initialise with fewer than 10, so neither constant can grow.
constexpr int kPolyBits = 12;
constexpr int kQueryNodes = 2048;

// FNV-1a. Passing an earlier result as hash chains several blocks into one value, in which their
// order counts.
uint64_t Fnv(uint64_t hash, const void* bytes, size_t size) {
    const auto* p = static_cast<const unsigned char*>(bytes);
    for (size_t i = 0; i < size; ++i) {
        hash ^= p[i];
        hash *= 1099511628211ull;
    }
    return hash;
}

// The box is left out: vertices are in world space, so a collider that moves changes the hash
// through them.
uint64_t HashSource(const NavSource& s) {
    uint64_t h = 14695981039346656037ull;
    h = Fnv(h, s.Vertices.data(), s.Vertices.size() * sizeof(float));
    h = Fnv(h, s.Triangles.data(), s.Triangles.size() * sizeof(int));
    return h;
}

// Rounds down, not toward zero, so negative coordinates get tiles of their own: with width 20, -5
// gives -1 where a plain cast would give 0.
int FloorDiv(float v, float width) { return static_cast<int>(std::floor(v / width)); }

// Detour objects come from its own allocator, so the smart pointers must hand them back through
// these and not through delete.
void FreeMesh(dtNavMesh* m) { dtFreeNavMesh(m); }
void FreeQuery(dtNavMeshQuery* q) { dtFreeNavMeshQuery(q); }
void FreeCrowd(dtCrowd* c) { dtFreeCrowd(c); }

} // namespace

// The query and the crowd keep pointers to the mesh; the member order in the class destroys both
// before it.
NavWorld::NavWorld(const NavSurfaceSettings& settings)
    : mSettings(settings),
      mBuilder(settings),
      mMesh(dtAllocNavMesh(), FreeMesh),
      mQuery(dtAllocNavMeshQuery(), FreeQuery),
      mCrowd(dtAllocCrowd(), FreeCrowd),
      mFilter(std::make_unique<dtQueryFilter>()) {
    // A negative count would become a huge size in the resize below.
    mSettings.MaxAgents = std::max(1, mSettings.MaxAgents);
    dtNavMeshParams params{};
    // Tile (0, 0) starts at the world origin, which is what RunJob assumes when it divides world
    // coordinates by the tile width.
    params.orig[0] = params.orig[1] = params.orig[2] = 0.0f;
    params.tileWidth = mBuilder.TileWidth();
    params.tileHeight = mBuilder.TileWidth();
    params.maxTiles = 1 << kTileBits;
    params.maxPolys = 1 << kPolyBits;
    if (dtStatusFailed(mMesh->init(&params)) || dtStatusFailed(mQuery->init(mMesh.get(), kQueryNodes)) ||
        !mCrowd->init(mSettings.MaxAgents, mSettings.AgentRadius * 2.0f, mMesh.get())) {
        LogError("Navigation: the surface could not be set up");
    }
    // The crowd hands out indices below MaxAgents, so the slots never need to grow and an id
    // indexes them directly.
    mAgents.resize(static_cast<size_t>(mSettings.MaxAgents));
    for (size_t j = 0; j < kReservedJobs; ++j) {
        auto job = std::make_unique<Job>();
        job->Input.Sources.resize(kReservedSources);
        for (NavSource& src : job->Input.Sources) {
            // Room for a box: 8 corners of 3 floats and 12 triangles of 3 indices.
            src.Vertices.reserve(24);
            src.Triangles.reserve(36);
        }
        job->Input.Links.reserve(64);
        job->Changes.reserve(256);
        mFree.push_back(job.get());
        mJobs.push_back(std::move(job));
    }
    mPending.reserve(kReservedJobs);
    mToBuild.reserve(kReservedJobs);
    mTileHashes.reserve(kReservedSources);
    mNewHashes.reserve(kReservedSources);
    mTileSources.reserve(kReservedSources * 8);
    mSourceHashes.reserve(kReservedSources);
    mTileInputs.reserve(kReservedSources);
    // Started last, because the worker uses the buffers and queues set up above.
    mWorker = std::thread([this] { WorkerLoop(); });
}

// The flag is set under the lock so the worker cannot miss the wake between testing its condition
// and going to sleep. Joining here keeps the members alive until the worker has left RunJob.
NavWorld::~NavWorld() {
    {
        std::lock_guard lock(mMutex);
        mStopping = true;
    }
    mWake.notify_all();
    mWorker.join();
}

void NavWorld::SetWorkerHookForTests(std::function<void()> hook) {
    std::lock_guard lock(mMutex);
    mWorkerHook = std::move(hook);
}

// Clearing keeps the capacity. The box still holds its former values, so the caller has to write
// both corners. The reference lasts until the next AddSource, which may move the vector.
NavSource& NavWorld::Snapshot::AddSource() {
    if (SourceCount == Sources.size()) Sources.emplace_back();
    NavSource& s = Sources[SourceCount++];
    s.Vertices.clear();
    s.Triangles.clear();
    return s;
}

// Jobs are held by pointer, so growing the pool leaves the addresses in the queues valid. Both
// queues get room for every job here, and since a job is queued once at most, SubmitRebuild never
// reallocates them.
NavWorld::Job* NavWorld::TakeFreeJob() {
    std::lock_guard lock(mMutex);
    if (mFree.empty()) {
        mJobs.push_back(std::make_unique<Job>());
        mFree.push_back(mJobs.back().get());
        mPending.reserve(mJobs.size());
        mToBuild.reserve(mJobs.size());
    }
    Job* job = mFree.back();
    mFree.pop_back();
    return job;
}

// A second call before SubmitRebuild hands out the same job and drops what was filled in. After
// SubmitRebuild the snapshot belongs to the worker and must not be written.
NavWorld::Snapshot& NavWorld::BeginRebuild() {
    if (mFilling == nullptr) mFilling = TakeFreeJob();
    mFilling->Input.SourceCount = 0;
    mFilling->Input.Links.clear();
    return mFilling->Input;
}

// Does nothing without a BeginRebuild before it.
void NavWorld::SubmitRebuild(int64_t frame) {
    if (mFilling == nullptr) return;
    Job* job = mFilling;
    mFilling = nullptr;
    // At least one frame lies between request and adoption: frame 100 with a setting of 0 or 1 is
    // due at 101.
    job->DueFrame = frame + std::max(1, mSettings.AdoptAfterFrames);
    // A reused job still has Done set from its last round; left so, AdoptDue would take it before
    // it was built.
    job->Done = false;
    {
        std::lock_guard lock(mMutex);
        mToBuild.push_back(job);
        mPending.push_back(job);
    }
    mWake.notify_one();
}

// The moves replace the pooled buffers with the caller's.
void NavWorld::RequestRebuild(std::vector<NavSource> sources, std::vector<NavLinkDesc> links, int64_t frame) {
    Snapshot& snap = BeginRebuild();
    for (NavSource& src : sources) snap.AddSource() = std::move(src);
    snap.Links = std::move(links);
    SubmitRebuild(frame);
}

void NavWorld::WorkerLoop() {
    for (;;) {
        Job* job = nullptr;
        std::function<void()> hook;
        {
            std::unique_lock lock(mMutex);
            // The condition is tested again after each wake, so a spurious one does no harm.
            mWake.wait(lock, [this] { return mStopping || !mToBuild.empty(); });
            // Stopping wins over queued work: jobs not yet started are dropped.
            if (mStopping) return;
            job = mToBuild.front();
            mToBuild.erase(mToBuild.begin());
            hook = mWorkerHook;
        }
        // Hook and build run without the lock, so the caller can submit more rebuilds meanwhile.
        if (hook) hook();
        RunJob(*job);
        {
            std::lock_guard lock(mMutex);
            // Setting Done under the lock also makes the job's changes and build time visible to
            // the thread waiting in AdoptDue.
            job->Done = true;
        }
        mDone.notify_all();
    }
}

// On the worker: which tiles each source reaches (its border included), what each tile is built
// from, and the tiles whose inputs differ from their last build. Sorted vectors kept between
// rebuilds rather than maps, so a warm rebuild allocates nothing here either.
void NavWorld::RunJob(Job& job) {
    const auto start = std::chrono::steady_clock::now();
    const float width = mBuilder.TileWidth();
    // Geometry just outside a tile still affects its edge. With the default settings this is
    // ceil(0.5 / 0.3) + 3 = 5 cells, or 1.5 m.
    const float border = (std::ceil(mSettings.AgentRadius / mSettings.CellSize) + 3.0f) * mSettings.CellSize;
    const Snapshot& in = job.Input;
    job.Changes.clear();
    mTileSources.clear();
    mSourceHashes.clear();
    for (size_t i = 0; i < in.SourceCount; ++i) {
        const NavSource& src = in.Sources[i];
        mSourceHashes.push_back(HashSource(src));
        // With width 20 and a border of 1.5, a source from x = 21 to 25 reaches from 19.5 to 26.5
        // and so feeds tiles 0 and 1.
        const int x0 = FloorDiv(src.BoundsMin.x - border, width);
        const int x1 = FloorDiv(src.BoundsMax.x + border, width);
        const int z0 = FloorDiv(src.BoundsMin.z - border, width);
        const int z1 = FloorDiv(src.BoundsMax.z + border, width);
        for (int z = z0; z <= z1; ++z) {
            for (int x = x0; x <= x1; ++x) mTileSources.push_back({{x, z}, static_cast<uint32_t>(i)});
        }
    }
    // Brings each tile's sources together, in snapshot order within the tile. The same sources
    // submitted in another order therefore hash differently and rebuild the tile.
    std::sort(mTileSources.begin(), mTileSources.end());
    mNewHashes.clear();
    for (const TileSource& ts : mTileSources) {
        if (mNewHashes.empty() || mNewHashes.back().Key != ts.Key) mNewHashes.push_back({ts.Key, 14695981039346656037ull});
        // The source's hash goes in rather than its index, so removing an unrelated source does
        // not disturb this tile.
        mNewHashes.back().Hash = Fnv(mNewHashes.back().Hash, &mSourceHashes[ts.Source], sizeof(uint64_t));
    }
    const auto byKey = [](const TileHash& h, const TileKey& k) { return h.Key < k; };
    for (const NavLinkDesc& l : in.Links) {
        // A link counts toward the tile it starts in, and is skipped where no source reaches that
        // tile. Moving its far end still changes the start tile's hash.
        const TileKey key{FloorDiv(l.Start.x, width), FloorDiv(l.Start.z, width)};
        auto it = std::lower_bound(mNewHashes.begin(), mNewHashes.end(), key, byKey);
        if (it == mNewHashes.end() || it->Key != key) continue;
        // Copied into plain floats so that the struct's padding bytes stay out of the hash.
        const float data[8] = {l.Start.x, l.Start.y, l.Start.z, l.End.x, l.End.y, l.End.z, l.Radius,
                               l.Bidirectional ? 1.0f : 0.0f};
        it->Hash = Fnv(it->Hash, data, sizeof(data));
    }
    // A tile that no source reaches any more gets a change without data, which makes Adopt remove
    // it.
    for (const TileHash& old : mTileHashes) {
        auto it = std::lower_bound(mNewHashes.begin(), mNewHashes.end(), old.Key, byKey);
        if (it == mNewHashes.end() || it->Key != old.Key) job.Changes.push_back({old.Key, {}});
    }
    const std::span<const NavLinkDesc> links(in.Links);
    // Both lists are sorted by tile, so a single pass finds each tile's run of sources, from first
    // up to last.
    size_t first = 0;
    for (const TileHash& now : mNewHashes) {
        size_t last = first;
        while (last < mTileSources.size() && mTileSources[last].Key == now.Key) ++last;
        auto old = std::lower_bound(mTileHashes.begin(), mTileHashes.end(), now.Key, byKey);
        if (old == mTileHashes.end() || old->Key != now.Key || old->Hash != now.Hash) {
            mTileInputs.clear();
            for (size_t k = first; k < last; ++k) mTileInputs.push_back(&in.Sources[mTileSources[k].Source]);
            job.Changes.push_back({now.Key, mBuilder.Build(now.Key.first, now.Key.second, mTileInputs, links)});
        }
        first = last;
    }
    // The new hashes become the record for the next job and the old buffer its scratch. The record
    // follows what was built, not what was adopted, so skipping a job's adoption would leave its
    // tiles stale.
    mTileHashes.swap(mNewHashes);
    job.BuildSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Looks at the front only, so no rebuild overtakes an earlier one. Frames that were skipped are
// caught up in one call.
void NavWorld::AdoptDue(int64_t frame) {
    while (!mPending.empty() && mPending.front()->DueFrame <= frame) {
        Job* job = mPending.front();
        const auto start = std::chrono::steady_clock::now();
        {
            std::unique_lock lock(mMutex);
            mDone.wait(lock, [job] { return job->Done; });
        }
        mLastWaitSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        // Runs without the lock: once Done is set the worker no longer touches this job.
        Adopt(*job);
        std::lock_guard lock(mMutex);
        mPending.erase(mPending.begin());
        mFree.push_back(job);
    }
}

// Relies on frame numbers that do not go down between submissions, so the newest job's frame
// covers the older ones.
void NavWorld::AdoptAll() {
    if (!mPending.empty()) AdoptDue(mPending.back()->DueFrame);
}

void NavWorld::Adopt(Job& job) {
    mLastBuildSeconds = job.BuildSeconds;
    ++mRebuildsAdopted;
    mLastTilesBuilt = 0;
    for (TileChange& change : job.Changes) {
        const dtTileRef old = mMesh->getTileRefAt(change.Key.first, change.Key.second, 0);
        // The old tile goes first because Detour refuses a second one at the same place.
        if (old != 0) (void)mMesh->removeTile(old, nullptr, nullptr);
        if (!change.Data.Data) continue;
        ++mLastTilesBuilt;
        // With this flag the mesh frees the data itself, so ownership is released only on success;
        // after a failure the smart pointer still frees it.
        if (dtStatusSucceed(mMesh->addTile(change.Data.Data.get(), change.Data.Size, DT_TILE_FREE_DATA, 0, nullptr))) {
            (void)change.Data.Data.release();
        } else {
            LogErrorF("Navigation: tile ({}, {}) could not be added", change.Key.first, change.Key.second);
        }
    }
    job.Changes.clear();
}

int NavWorld::TileCount() const {
    int count = 0;
    // The const reference selects Detour's public getTile; the non-const overload is private.
    const dtNavMesh& mesh = *mMesh;
    for (int i = 0; i < mesh.getMaxTiles(); ++i) {
        const dtMeshTile* tile = mesh.getTile(i);
        if (tile != nullptr && tile->header != nullptr) ++count;
    }
    return count;
}

// Detour can report success with a zero reference when nothing lies in the box, hence both tests.
// On false, out is left as it was.
bool NavWorld::SamplePosition(const glm::vec3& centre, const glm::vec3& halfExtents, glm::vec3& out) const {
    dtPolyRef ref = 0;
    float nearest[3];
    const float c[3] = {centre.x, centre.y, centre.z};
    const float e[3] = {halfExtents.x, halfExtents.y, halfExtents.z};
    if (dtStatusFailed(mQuery->findNearestPoly(c, e, mFilter.get(), &ref, nearest)) || ref == 0) return false;
    out = {nearest[0], nearest[1], nearest[2]};
    return true;
}

// The crowd is asked first, with blank parameters, because ApplyParams needs the index it gives.
// An agent with no surface nearby still gets an id; IsOnSurface then says false.
NavAgentId NavWorld::AddAgent(const glm::vec3& position, const NavAgentParams& params) {
    dtCrowdAgentParams p{};
    const float pos[3] = {position.x, position.y, position.z};
    const int id = mCrowd->addAgent(pos, &p);
    if (id < 0) {
        LogErrorF("Navigation: the crowd is full ({} agents); the agent is left out", mSettings.MaxAgents);
        return kNoNavAgent;
    }
    AgentSlot& slot = mAgents[static_cast<size_t>(id)];
    slot = {};
    slot.Used = true;
    slot.Params = params;
    ApplyParams(id);
    return id;
}

// kNoNavAgent and an agent already removed are ignored.
void NavWorld::RemoveAgent(NavAgentId id) {
    if (id < 0 || !mAgents[static_cast<size_t>(id)].Used) return;
    mCrowd->removeAgent(id);
    mAgents[static_cast<size_t>(id)] = {};
}

void NavWorld::SetAgentParams(NavAgentId id, const NavAgentParams& params) {
    mAgents[static_cast<size_t>(id)].Params = params;
    ApplyParams(id);
}

void NavWorld::ApplyParams(NavAgentId id) {
    const NavAgentParams& a = mAgents[static_cast<size_t>(id)].Params;
    dtCrowdAgentParams p{};
    // The crowd was set up for agents up to this radius: with the default 0.5 m, an agent asking
    // for 1.5 m gets 1.0 m.
    p.radius = std::min(a.Radius, mSettings.AgentRadius * 2.0f);
    p.height = a.Height;
    p.maxAcceleration = a.Acceleration;
    p.maxSpeed = a.Speed;
    // A radius of 0.5 m looks for neighbours within 6 m and shortens its path up to 15 m ahead.
    p.collisionQueryRange = p.radius * 12.0f;
    p.pathOptimizationRange = p.radius * 30.0f;
    p.separationWeight = 2.0f;
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                    DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
    p.obstacleAvoidanceType = 3;
    mCrowd->updateAgentParameters(id, &p);
}

// Any refusal leaves the former goal in force, since the slot changes only after the crowd
// accepts.
bool NavWorld::SetDestination(NavAgentId id, const glm::vec3& goal) {
    AgentSlot& slot = mAgents[static_cast<size_t>(id)];
    const dtCrowdAgent* ag = mCrowd->getAgent(id);
    if (!slot.Used || ag == nullptr || ag->state == DT_CROWDAGENT_STATE_INVALID) return false;
    dtPolyRef ref = 0;
    float nearest[3];
    const float c[3] = {goal.x, goal.y, goal.z};
    // Half extents: by default the goal may lie 1 m off to each side and 2 m above or below.
    const float e[3] = {mSettings.AgentRadius * 2.0f, mSettings.AgentHeight, mSettings.AgentRadius * 2.0f};
    if (dtStatusFailed(mQuery->findNearestPoly(c, e, mFilter.get(), &ref, nearest)) || ref == 0) return false;
    if (!mCrowd->requestMoveTarget(id, ref, nearest)) return false;
    slot.HasTarget = true;
    slot.Stopped = false;
    // Keeps the snapped point, the one the agent walks to, so RemainingDistance can come down to
    // zero.
    slot.Target = {nearest[0], nearest[1], nearest[2]};
    return true;
}

void NavWorld::ClearPath(NavAgentId id) {
    AgentSlot& slot = mAgents[static_cast<size_t>(id)];
    if (!slot.Used) return;
    mCrowd->resetMoveTarget(id);
    slot.HasTarget = false;
    slot.Stopped = false;
}

glm::vec3 NavWorld::NextPosition(NavAgentId id) const {
    const float* p = mCrowd->getAgent(id)->npos;
    return {p[0], p[1], p[2]};
}

glm::vec3 NavWorld::Velocity(NavAgentId id) const {
    const float* v = mCrowd->getAgent(id)->vel;
    return {v[0], v[1], v[2]};
}

// Sums the crowd's upcoming corners. Halted, on a link or without corners, it falls back to the
// straight line to the goal.
float NavWorld::RemainingDistance(NavAgentId id) const {
    const AgentSlot& slot = mAgents[static_cast<size_t>(id)];
    if (!slot.HasTarget) return 0.0f;
    const dtCrowdAgent* ag = mCrowd->getAgent(id);
    glm::vec3 at(ag->npos[0], ag->npos[1], ag->npos[2]);
    if (slot.Stopped || ag->state != DT_CROWDAGENT_STATE_WALKING || ag->ncorners == 0) {
        return glm::distance(at, slot.Target);
    }
    float total = 0.0f;
    for (int i = 0; i < ag->ncorners; ++i) {
        const glm::vec3 corner(ag->cornerVerts[i * 3], ag->cornerVerts[i * 3 + 1], ag->cornerVerts[i * 3 + 2]);
        total += glm::distance(at, corner);
        at = corner;
    }
    // The crowd holds only the next few corners. If the last is not the path's end, the rest is
    // taken as a straight line: corners after 3 m and 4 m more, with the goal 10 m beyond, give 17
    // m.
    if ((ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END) == 0) total += glm::distance(at, slot.Target);
    return total;
}

bool NavWorld::IsOnLink(NavAgentId id) const { return mCrowd->getAgent(id)->state == DT_CROWDAGENT_STATE_OFFMESH; }

bool NavWorld::IsOnSurface(NavAgentId id) const { return mCrowd->getAgent(id)->state != DT_CROWDAGENT_STATE_INVALID; }

int NavWorld::AgentCount() const {
    return static_cast<int>(std::count_if(mAgents.begin(), mAgents.end(), [](const AgentSlot& s) { return s.Used; }));
}

// Moves first and then tests stopping distances against the new positions.
void NavWorld::Step(float seconds) {
    if (seconds <= 0.0f) return;
    mCrowd->update(seconds, nullptr);
    for (size_t i = 0; i < mAgents.size(); ++i) {
        AgentSlot& slot = mAgents[i];
        if (!slot.Used || !slot.HasTarget || slot.Stopped || slot.Params.StoppingDistance <= 0.0f) continue;
        const NavAgentId id = static_cast<NavAgentId>(i);
        // An agent on a link is left to finish crossing, not halted halfway.
        if (IsOnLink(id)) continue;
        if (RemainingDistance(id) <= slot.Params.StoppingDistance) {
            mCrowd->resetMoveTarget(id);
            // HasTarget stays set, so HasPath remains true after the halt; Stopped keeps the agent
            // from being halted again on later steps.
            slot.Stopped = true;
        }
    }
}

} // namespace engine
