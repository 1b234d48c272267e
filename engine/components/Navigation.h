#pragma once

#include "engine/nav/NavTypes.h"

#include <glm/glm.hpp>

#include <memory>
#include <vector>

namespace engine {

class NavMeshAgent;
class NavMeshLink;
class NavMeshSurface;
class NavWorld;
class World;

// The navigation of one game world, reached as GetWorld().Service<Navigation>(): binds the scene's
// surface, links and agents to the backend. Each frame it adopts the rebuilds due (first thing),
// steps the crowd on game time (after updates, routines and late updates) and, at the end of the
// frame, hands the frame's rebuild request, if any, to the worker with a snapshot of the scene.
class Navigation {
public:
    // Registers itself with the world as its Navigation service and hooks into the frame. Must
    // be alive while the world runs frames.
    explicit Navigation(World& world);
    ~Navigation();
    Navigation(const Navigation&) = delete;
    Navigation& operator=(const Navigation&) = delete;

    // Nullptr while no surface is enabled.
    NavWorld* Backend() const { return mBackend.get(); }

    void AttachSurface(NavMeshSurface& surface);
    void DetachSurface(NavMeshSurface& surface);
    void RequestRebuild() { mRebuildRequested = mSurface != nullptr; }
    void BuildNow();

    // The nearest surface point within the box around centre.
    [[nodiscard]] bool SamplePosition(const glm::vec3& centre, const glm::vec3& halfExtents, glm::vec3& out) const;

    void AddAgent(NavMeshAgent& agent);
    void RemoveAgent(NavMeshAgent& agent);

private:
    void Submit();

    World& mWorld;
    NavMeshSurface* mSurface = nullptr;
    std::unique_ptr<NavWorld> mBackend;
    std::vector<NavMeshAgent*> mAgents;
    std::vector<NavMeshLink*> mLinkScratch;
    bool mRebuildRequested = false;
};

} // namespace engine
