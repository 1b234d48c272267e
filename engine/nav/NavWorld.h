#pragma once

#include "engine/nav/NavTileBuilder.h"
#include "engine/nav/NavTypes.h"

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

class dtNavMesh;
class dtNavMeshQuery;
class dtCrowd;
class dtQueryFilter;

namespace engine {

// The navigation of one game world: a tiled surface, its jump links and a crowd of agents. A
// rebuild request hands a snapshot of the sources to a worker thread, which rebuilds only the tiles
// whose sources changed; the main thread adopts the result at the frame the request named (waiting
// for the worker only if it is late), so a run never depends on how fast the worker was. Everything
// but the tile building happens on the caller's thread.
class NavWorld {
public:
    // Made with the world, so warm rebuilds allocate nothing until the scene holds more sources (or
    // more rebuilds are in flight) than this.
    static constexpr size_t kReservedSources = 1024;
    static constexpr size_t kReservedJobs = 4;

    explicit NavWorld(const NavSurfaceSettings& settings);
    ~NavWorld(); // stops the worker (a build in flight is finished and thrown away)
    NavWorld(const NavWorld&) = delete;
    NavWorld& operator=(const NavWorld&) = delete;

    const NavSurfaceSettings& Settings() const { return mSettings; }

    // Queues a rebuild from these sources and links, adopted by AdoptDue at frame + AdoptAfterFrames.
    void RequestRebuild(std::vector<NavSource> sources, std::vector<NavLinkDesc> links, int64_t frame);
    // The same without allocating once warm: fill the snapshot BeginRebuild hands out (its buffers
    // are reused from earlier rebuilds), then SubmitRebuild.
    struct Snapshot {
        std::vector<NavSource> Sources; // only the first SourceCount are used
        size_t SourceCount = 0;
        std::vector<NavLinkDesc> Links;
        // The next source to fill, its buffers kept.
        NavSource& AddSource();
    };
    Snapshot& BeginRebuild();
    void SubmitRebuild(int64_t frame);
    // Adopts every queued rebuild due by this frame, in order.
    void AdoptDue(int64_t frame);
    // Adopts every queued rebuild now (tests and loading).
    void AdoptAll();
    bool HasPendingRebuild() const { return !mPending.empty(); }
    int TileCount() const;

    // The nearest surface point within the box; false when none lies inside it.
    [[nodiscard]] bool SamplePosition(const glm::vec3& centre, const glm::vec3& halfExtents, glm::vec3& out) const;

    // A new agent at the nearest surface point, or kNoNavAgent when the crowd is full (logged).
    NavAgentId AddAgent(const glm::vec3& position, const NavAgentParams& params);
    void RemoveAgent(NavAgentId id);
    void SetAgentParams(NavAgentId id, const NavAgentParams& params);
    const NavAgentParams& AgentParams(NavAgentId id) const { return mAgents[static_cast<size_t>(id)].Params; }
    // Accepted when the goal lies on the surface and the agent stands on it.
    [[nodiscard]] bool SetDestination(NavAgentId id, const glm::vec3& goal);
    void ClearPath(NavAgentId id);
    bool HasPath(NavAgentId id) const { return mAgents[static_cast<size_t>(id)].HasTarget; }
    glm::vec3 NextPosition(NavAgentId id) const;
    glm::vec3 Velocity(NavAgentId id) const;
    // Along the path to the goal; 0 without a goal.
    float RemainingDistance(NavAgentId id) const;
    bool IsOnLink(NavAgentId id) const;
    bool IsOnSurface(NavAgentId id) const;
    int AgentCount() const;

    // Moves the crowd by seconds of game time.
    void Step(float seconds);

    // Diagnostics: the worker's time on the last adopted rebuild, and how long the main thread
    // waited for it.
    double LastBuildSeconds() const { return mLastBuildSeconds; }
    double LastWaitSeconds() const { return mLastWaitSeconds; }
    int LastTilesBuilt() const { return mLastTilesBuilt; }
    int RebuildsAdopted() const { return mRebuildsAdopted; }
    // Runs on the worker before each rebuild (tests slow it down with it).
    void SetWorkerHookForTests(std::function<void()> hook);

private:
    using TileKey = std::pair<int, int>;
    struct TileChange {
        TileKey Key;
        NavTileData Data; // empty: the tile goes
    };
    struct TileSource {
        TileKey Key;
        uint32_t Source = 0;
        bool operator<(const TileSource& o) const { return Key != o.Key ? Key < o.Key : Source < o.Source; }
    };
    struct TileHash {
        TileKey Key;
        uint64_t Hash = 0;
    };
    struct Job {
        int64_t DueFrame = 0;
        Snapshot Input;
        std::vector<TileChange> Changes;
        double BuildSeconds = 0.0;
        bool Done = false;
    };
    struct AgentSlot {
        bool Used = false;
        NavAgentParams Params;
        bool HasTarget = false;
        bool Stopped = false;
        glm::vec3 Target{0.0f};
    };

    void WorkerLoop();
    void RunJob(Job& job);
    void Adopt(Job& job);
    void ApplyParams(NavAgentId id);

    NavSurfaceSettings mSettings;
    NavTileBuilder mBuilder;
    std::unique_ptr<dtNavMesh, void (*)(dtNavMesh*)> mMesh;
    std::unique_ptr<dtNavMeshQuery, void (*)(dtNavMeshQuery*)> mQuery;
    std::unique_ptr<dtCrowd, void (*)(dtCrowd*)> mCrowd;
    std::unique_ptr<dtQueryFilter> mFilter;
    std::vector<AgentSlot> mAgents;

    Job* TakeFreeJob();

    // The worker's own record of what each tile was last built from (sorted by tile), and its
    // scratch, kept between rebuilds.
    std::vector<TileHash> mTileHashes;
    std::vector<TileHash> mNewHashes;
    std::vector<TileSource> mTileSources;
    std::vector<uint64_t> mSourceHashes;
    std::vector<const NavSource*> mTileInputs;

    std::mutex mMutex;
    std::condition_variable mWake;
    std::condition_variable mDone;
    // Jobs are made once and reused, so a warm rebuild allocates nothing on this thread.
    std::vector<std::unique_ptr<Job>> mJobs;
    std::vector<Job*> mFree;
    Job* mFilling = nullptr;
    std::vector<Job*> mPending; // oldest first; the worker takes them in order
    std::vector<Job*> mToBuild; // the worker's queue, a tail of mPending
    bool mStopping = false;
    std::function<void()> mWorkerHook;
    std::thread mWorker;

    double mLastBuildSeconds = 0.0;
    double mLastWaitSeconds = 0.0;
    int mLastTilesBuilt = 0;
    int mRebuildsAdopted = 0;
};

} // namespace engine
