/*
 * Gives game code a component-level view of the physics simulation. PhysicsWorld holds the
 * simulation and answers queries with raw ids; PhysicsScene ties those ids to components and runs
 * the step. The single-hit casts call their "All" counterparts and take the first result, and
 * those pass the backend's hits through ToHits, which swaps ids for colliders and bodies. Casts
 * share one scratch list that the next cast overwrites, so results are copied into the caller's
 * list before returning.
 */
#include "engine/components/Physics.h"

#include "engine/components/Collider.h"
#include "engine/components/PhysicsScene.h"
#include "engine/components/Rigidbody.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"

namespace engine {

Transform& RaycastHit::GetTransform() const {
    return Body != nullptr ? Body->GetTransform() : HitCollider->GetTransform();
}

// The scene keeps a reference to the backend, so the backend must be built first and destroyed
// last. The order in which the two members are declared ensures both.
Physics::Physics(World& world)
    : mWorld(world), mBackend(std::make_unique<PhysicsWorld>()), mScene(std::make_unique<PhysicsScene>(world, *mBackend)) {
    mCastScratch.reserve(64);
    mOverlapScratch.reserve(64);
    mBackend->ReserveColliders(kReservedColliders);
    mBackend->ReserveBodies(kReservedBodies);
    world.SetService<Physics>(this);
    // The hook captures this object's address and reads the fixed step length anew on each call,
    // so a changed step length takes effect at the next step.
    world.AddPhaseHook(FramePhase::PhysicsStep, [this] { Step(mWorld.GetTime().fixedDeltaTime()); });
}

// The world may already be gone (the engine frees it first), so nothing here touches it.
Physics::~Physics() = default;

void Physics::Step(float seconds) { mScene->Step(seconds); }

void Physics::SetGravity(const glm::vec3& gravity) { mBackend->SetGravity(gravity); }
glm::vec3 Physics::Gravity() const { return mBackend->Gravity(); }
void Physics::IgnoreLayerCollision(int a, int b, bool ignore) { mBackend->IgnoreLayerCollision(a, b, ignore); }
bool Physics::GetIgnoreLayerCollision(int a, int b) const { return mBackend->GetIgnoreLayerCollision(a, b); }
void Physics::SetSolverIterations(int iterations) { mBackend->SetSolverIterations(iterations); }

// Keeps the backend's order but drops hits whose collider component can no longer be found, so the
// count returned can be lower than the number of raw hits. The output list is emptied first, even
// when nothing was hit.
int Physics::ToHits(const std::vector<CastHit>& found, std::vector<RaycastHit>& out) const {
    out.clear();
    for (const CastHit& f : found) {
        Collider* collider = mScene->ColliderOf(f.Collider);
        if (collider == nullptr) continue;
        out.push_back({collider, collider->AttachedRigidbody(), f.Point, f.Normal, f.Distance});
    }
    return static_cast<int>(out.size());
}

bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit, float maxDistance,
                      uint32_t layerMask, QueryTriggers triggers) const {
    // The list outlives the call and keeps its room, so after the first cast on a thread it seldom
    // has to allocate. On a miss the caller's hit is left as it was.
    thread_local std::vector<RaycastHit> hits;
    if (hits.capacity() == 0) hits.reserve(kReservedHits);
    if (RaycastAll(origin, direction, hits, maxDistance, layerMask, triggers) == 0) return false;
    // Hits arrive nearest first, so the front one is the closest whose collider still resolves.
    hit = hits.front();
    return true;
}

int Physics::RaycastAll(const glm::vec3& origin, const glm::vec3& direction, std::vector<RaycastHit>& out,
                        float maxDistance, uint32_t layerMask, QueryTriggers triggers) const {
    mBackend->RaycastAll(origin, direction, maxDistance, {layerMask, triggers}, mCastScratch);
    return ToHits(mCastScratch, out);
}

void Physics::GatherRayCandidates(const glm::vec3& boxMin, const glm::vec3& boxMax, RayCandidates& out,
                                  uint32_t layerMask, QueryTriggers triggers) const {
    mBackend->GatherRayCandidates(boxMin, boxMax, {layerMask, triggers}, out);
}

bool Physics::Raycast(const RayCandidates& candidates, const glm::vec3& origin, const glm::vec3& direction,
                      RaycastHit& hit, float maxDistance) const {
    thread_local std::vector<RaycastHit> hits;
    if (hits.capacity() == 0) hits.reserve(kReservedHits);
    if (RaycastAll(candidates, origin, direction, hits, maxDistance) == 0) return false;
    hit = hits.front();
    return true;
}

int Physics::RaycastAll(const RayCandidates& candidates, const glm::vec3& origin, const glm::vec3& direction,
                        std::vector<RaycastHit>& out, float maxDistance) const {
    // There is no layer mask or trigger setting here: both were applied when the candidates were
    // gathered.
    mBackend->RaycastAll(candidates, origin, direction, maxDistance, mCastScratch);
    return ToHits(mCastScratch, out);
}

bool Physics::SphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction, RaycastHit& hit,
                         float maxDistance, uint32_t layerMask, QueryTriggers triggers) const {
    thread_local std::vector<RaycastHit> hits;
    if (hits.capacity() == 0) hits.reserve(kReservedHits);
    if (SphereCastAll(origin, radius, direction, hits, maxDistance, layerMask, triggers) == 0) return false;
    hit = hits.front();
    return true;
}

int Physics::SphereCastAll(const glm::vec3& origin, float radius, const glm::vec3& direction,
                           std::vector<RaycastHit>& out, float maxDistance, uint32_t layerMask,
                           QueryTriggers triggers) const {
    mBackend->SphereCastAll(origin, radius, direction, maxDistance, {layerMask, triggers}, mCastScratch);
    return ToHits(mCastScratch, out);
}

int Physics::OverlapSphere(const glm::vec3& centre, float radius, std::vector<Collider*>& out, uint32_t layerMask,
                           QueryTriggers triggers) const {
    // Emptied before the query, so a reused list never keeps colliders from an earlier call.
    out.clear();
    mBackend->OverlapSphere(centre, radius, {layerMask, triggers}, mOverlapScratch);
    for (const OverlapHit& h : mOverlapScratch) {
        if (Collider* c = mScene->ColliderOf(h.Collider)) out.push_back(c);
    }
    return static_cast<int>(out.size());
}

int Physics::OverlapBox(const glm::vec3& centre, const glm::vec3& halfExtents, std::span<Collider*> buffer,
                        const glm::quat& rotation, uint32_t layerMask, QueryTriggers triggers) const {
    thread_local std::vector<OverlapHit> hits;
    // The size given to the backend is the caller's buffer size, which bounds the number of hits
    // it can write.
    hits.resize(buffer.size());
    const int found = mBackend->OverlapBox(centre, halfExtents, rotation, {layerMask, triggers}, hits);
    int written = 0;
    for (int i = 0; i < found; ++i) {
        // Colliders that resolve are packed to the front. With a buffer of 8, 5 hits and one that
        // no longer resolves, entries 0 to 3 are written, 4 is returned, and the rest of the
        // buffer keeps its old contents.
        if (Collider* c = mScene->ColliderOf(hits[static_cast<size_t>(i)].Collider)) buffer[static_cast<size_t>(written++)] = c;
    }
    return written;
}

} // namespace engine
