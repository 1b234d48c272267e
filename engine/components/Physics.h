#pragma once

#include "engine/physics/PhysicsTypes.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstdint>
#include <limits>
#include <memory>
#include <span>
#include <vector>

namespace engine {

class Collider;
class PhysicsScene;
class PhysicsWorld;
class RayCandidates;
class Rigidbody;
class Transform;
class World;

// A query hit, as components see it.
struct RaycastHit {
    Collider* HitCollider = nullptr;
    Rigidbody* Body = nullptr; // the body the collider rides on, if any
    glm::vec3 Point{0.0f};
    glm::vec3 Normal{0.0f};
    float Distance = 0.0f;
    // The body's Transform when there is one, else the collider's.
    Transform& GetTransform() const;
};

// The physics of one game world, reached as GetWorld().Service<Physics>(): owns the simulation,
// steps it once per fixed step (after FixedUpdate, through the world's PhysicsStep hook) and
// answers the game's queries with components. Queries see the simulation as of the last step plus
// the changes made since (moved objects are pushed in at the next step unless a body is moved
// through its Rigidbody). Results come nearest first, ties in the colliders' creation order.
// maxDistance defaults to "as far as the world goes"; layerMask to every layer; triggers are
// reported unless told otherwise.
class Physics {
public:
    // Collider records made with the world, so colliders made while a run is warm (a pooled room
    // activated for the first time) find one ready; past this many, records are made as needed.
    static constexpr int kReservedColliders = 4096;
    // Body records made with the world likewise (dropped coins, ragdolls, props that fall). Kept
    // near what a run holds at once: each fixed step walks every record.
    static constexpr int kReservedBodies = 128;
    static constexpr size_t kReservedHits = 64;
    static constexpr uint32_t kAllLayers = 0xFFFFFFFFu;
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    // Registers itself with the world as its Physics service and hooks its step into the frame.
    // Must live as long as the world runs frames.
    explicit Physics(World& world);
    ~Physics();
    Physics(const Physics&) = delete;
    Physics& operator=(const Physics&) = delete;

    PhysicsWorld& Backend() { return *mBackend; }
    PhysicsScene& Scene() { return *mScene; }

    // One step of the given length; the world's hook calls it with the fixed step.
    void Step(float seconds);

    void SetGravity(const glm::vec3& gravity);
    glm::vec3 Gravity() const;
    void IgnoreLayerCollision(int a, int b, bool ignore = true);
    bool GetIgnoreLayerCollision(int a, int b) const;
    void SetSolverIterations(int iterations);

    [[nodiscard]] bool Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit,
                               float maxDistance = kInfinity, uint32_t layerMask = kAllLayers,
                               QueryTriggers triggers = QueryTriggers::Collide) const;
    int RaycastAll(const glm::vec3& origin, const glm::vec3& direction, std::vector<RaycastHit>& out,
                   float maxDistance = kInfinity, uint32_t layerMask = kAllLayers,
                   QueryTriggers triggers = QueryTriggers::Collide) const;
    // Many rays in one box (a row of lanes ahead): gather what they may hit once, then cast each
    // among those. Same hits as the calls above; good until the next physics step.
    void GatherRayCandidates(const glm::vec3& boxMin, const glm::vec3& boxMax, RayCandidates& out,
                             uint32_t layerMask = kAllLayers, QueryTriggers triggers = QueryTriggers::Collide) const;
    [[nodiscard]] bool Raycast(const RayCandidates& candidates, const glm::vec3& origin, const glm::vec3& direction,
                               RaycastHit& hit, float maxDistance = kInfinity) const;
    int RaycastAll(const RayCandidates& candidates, const glm::vec3& origin, const glm::vec3& direction,
                   std::vector<RaycastHit>& out, float maxDistance = kInfinity) const;
    // Includes what the sphere overlaps where it starts (distance 0, normal against the direction).
    [[nodiscard]] bool SphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction, RaycastHit& hit,
                                  float maxDistance = kInfinity, uint32_t layerMask = kAllLayers,
                                  QueryTriggers triggers = QueryTriggers::Collide) const;
    int SphereCastAll(const glm::vec3& origin, float radius, const glm::vec3& direction, std::vector<RaycastHit>& out,
                      float maxDistance = kInfinity, uint32_t layerMask = kAllLayers,
                      QueryTriggers triggers = QueryTriggers::Collide) const;
    int OverlapSphere(const glm::vec3& centre, float radius, std::vector<Collider*>& out, uint32_t layerMask = kAllLayers,
                      QueryTriggers triggers = QueryTriggers::Collide) const;
    // Fills at most buffer.size() colliders (the nearest) and returns how many.
    int OverlapBox(const glm::vec3& centre, const glm::vec3& halfExtents, std::span<Collider*> buffer,
                   const glm::quat& rotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f), uint32_t layerMask = kAllLayers,
                   QueryTriggers triggers = QueryTriggers::Collide) const;

private:
    int ToHits(const std::vector<CastHit>& found, std::vector<RaycastHit>& out) const;

    World& mWorld;
    std::unique_ptr<PhysicsWorld> mBackend;
    std::unique_ptr<PhysicsScene> mScene;
    mutable std::vector<CastHit> mCastScratch;
    mutable std::vector<OverlapHit> mOverlapScratch;
};

} // namespace engine
