/*
 * Owns the navigation backend for as long as a surface is attached and drives it from three frame
 * hooks: adopt, step, submit. Attaching a surface creates the backend and joins the waiting
 * agents; detaching clears their ids and destroys it. A rebuild copies colliders and links into a
 * snapshot, which the backend takes over with the current frame number. Agents stay listed across
 * surface changes, so they can rejoin.
 */
#include "engine/components/Navigation.h"

#include "engine/components/Collider.h"
#include "engine/components/NavMeshAgent.h"
#include "engine/components/NavMeshIgnore.h"
#include "engine/components/NavMeshLink.h"
#include "engine/components/NavMeshSurface.h"
#include "engine/components/Physics.h"
#include "engine/components/PhysicsScene.h"
#include "engine/components/Rigidbody.h"
#include "engine/nav/NavSourceShapes.h"
#include "engine/nav/NavWorld.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>

namespace engine {

namespace {

// Climbs from the collider's own object to the root, so one marker on a parent covers the whole
// subtree.
bool IsLeftOut(const Collider& collider) {
    for (const Transform* t = &collider.GetTransform(); t != nullptr; t = t->Parent()) {
        if (t->GetGameObject().GetComponent<NavMeshIgnore>() != nullptr) return true;
    }
    return false;
}

// Boxes, spheres and capsules become boxes (a ball or a post blocks its box); meshes their triangles.
void FillSource(NavSource& out, const Collider& collider) {
    const Transform& t = collider.GetTransform();
    // Leaves scale out because BuildShape already receives it; using the full local-to-world
    // matrix would apply it twice.
    const glm::mat4 place = glm::translate(glm::mat4(1.0f), t.Position()) * glm::mat4_cast(t.Rotation());
    const ShapeDesc shape = collider.BuildShape(t.LossyScale());
    switch (shape.Type) {
    case ShapeType::Box:
        FillBoxSource(out, place, shape.Center, shape.HalfExtents);
        return;
    case ShapeType::Sphere:
        FillBoxSource(out, place, shape.Center, glm::vec3(shape.Radius));
        return;
    case ShapeType::Capsule: {
        glm::vec3 half(shape.Radius);
        // The height counts the round ends, so half of it is the extent along the axis, never less
        // than the radius. Radius 0.5, height 2 and axis 1 give (0.5, 1, 0.5); a height of 0.6
        // gives 0.5 on all axes.
        half[std::clamp(shape.Axis, 0, 2)] = std::max(shape.Radius, shape.Height * 0.5f);
        FillBoxSource(out, place, shape.Center, half);
        return;
    }
    case ShapeType::Mesh:
        FillMeshSource(out, place, shape.Vertices, shape.Indices);
        return;
    }
}

} // namespace

Navigation::Navigation(World& world) : mWorld(world) {
    mLinkScratch.reserve(64);
    mAgents.reserve(64);
    world.SetService<Navigation>(this);
    world.AddPhaseHook(FramePhase::BeforeStarts, [this] {
        // The hooks stay installed while no surface is attached, hence the backend check in each.
        if (mBackend) mBackend->AdoptDue(mWorld.GetTime().frameCount());
    });
    world.AddPhaseHook(FramePhase::AfterLateUpdate, [this] {
        if (mBackend) mBackend->Step(mWorld.GetTime().deltaTime());
    });
    world.AddPhaseHook(FramePhase::EndOfFrame, [this] {
        if (mRebuildRequested) Submit();
    });
}

// Never touches the world, which may be gone; the surface and agents still registered (a world torn
// down after its navigation) let go of it.
Navigation::~Navigation() {
    if (mSurface != nullptr) mSurface->mNav = nullptr;
    for (NavMeshAgent* agent : mAgents) {
        agent->mNav = nullptr;
        agent->mId = kNoNavAgent;
    }
}

void Navigation::AttachSurface(NavMeshSurface& surface) {
    // A new surface replaces the current one, whose ids must be cleared first: Join skips an agent
    // that still holds an id.
    if (mSurface != nullptr) DetachSurface(*mSurface);
    mSurface = &surface;
    // Settings are read only here, so later changes to the surface wait for the next attach.
    mBackend = std::make_unique<NavWorld>(surface.Settings());
    for (NavMeshAgent* agent : mAgents) agent->Join();
}

void Navigation::DetachSurface(NavMeshSurface& surface) {
    // A surface that was already replaced may still be disabled later; it must not tear down its
    // successor's backend.
    if (mSurface != &surface) return;
    // Ids are dropped without removing agents one by one, since the whole crowd goes with the
    // backend.
    for (NavMeshAgent* agent : mAgents) agent->mId = kNoNavAgent;
    mBackend.reset();
    mSurface = nullptr;
    mRebuildRequested = false;
}

void Navigation::Submit() {
    // Cleared first, so a BuildNow in mid-frame also uses up a pending request and the end of the
    // frame does not build again.
    mRebuildRequested = false;
    if (!mBackend) return;
    NavWorld::Snapshot& snap = mBackend->BeginRebuild();
    const uint32_t mask = mSurface->LayerMask();
    if (Physics* physics = mWorld.Service<Physics>()) {
        for (const Collider* collider : physics->Scene().Colliders()) {
            if (collider->IsTrigger()) continue;
            const Rigidbody* body = collider->AttachedRigidbody();
            // Kinematic bodies count as solid ground; other bodies are skipped because physics can
            // move them.
            if (body != nullptr && !body->IsKinematic()) continue;
            const int layer = collider->GetGameObject().Layer();
            // The range test comes before the shift, which is undefined for a negative count or
            // one of 32 and up. Layer 3 tests mask bit 8.
            if (layer < 0 || layer > 31 || (mask & (1u << layer)) == 0) continue;
            if (IsLeftOut(*collider)) continue;
            FillSource(snap.AddSource(), *collider);
        }
    }
    mLinkScratch.clear();
    mWorld.FindObjectsOfType<NavMeshLink>(mLinkScratch);
    for (const NavMeshLink* link : mLinkScratch) {
        // The search result is filtered here, so an inactive or disabled link adds nothing to the
        // snapshot.
        if (link->IsActiveAndEnabled()) snap.Links.push_back(link->Desc());
    }
    mBackend->SubmitRebuild(mWorld.GetTime().frameCount());
}

void Navigation::BuildNow() {
    if (!mBackend) return;
    Submit();
    // Adopts at once instead of waiting for the frame hook.
    mBackend->AdoptAll();
}

bool Navigation::SamplePosition(const glm::vec3& centre, const glm::vec3& halfExtents, glm::vec3& out) const {
    return mBackend && mBackend->SamplePosition(centre, halfExtents, out);
}

void Navigation::AddAgent(NavMeshAgent& agent) {
    // Keeps the list free of duplicates when an agent is added twice.
    if (std::find(mAgents.begin(), mAgents.end(), &agent) == mAgents.end()) mAgents.push_back(&agent);
}

void Navigation::RemoveAgent(NavMeshAgent& agent) { std::erase(mAgents, &agent); }

} // namespace engine
