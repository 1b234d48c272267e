/*
 * Links a component to one agent of the navigation crowd. The component keeps its own settings and
 * an id into the backend; Crowd checks both links, and the setters, goals and queries go through
 * it, falling back to a neutral answer outside the crowd. Enabling registers with Navigation and
 * then tries to join, while Navigation itself calls Join again when a surface arrives later.
 */
#include "engine/components/NavMeshAgent.h"

#include "engine/components/Navigation.h"
#include "engine/nav/NavWorld.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"

#include <algorithm>

namespace engine {

namespace {
// How far from its object an enabled agent looks for the surface to stand on.
constexpr glm::vec3 kPlacementExtents{2.0f, 4.0f, 2.0f};
} // namespace

void NavMeshAgent::DeclareFields(FieldSet<NavMeshAgent>& fields) {
    fields.Add("speed", &NavMeshAgent::mSpeed)
        .Add("acceleration", &NavMeshAgent::mAcceleration)
        .Add("radius", &NavMeshAgent::mRadius)
        .Add("height", &NavMeshAgent::mHeight)
        .Add("stoppingDistance", &NavMeshAgent::mStoppingDistance);
}

// Clamps on the way out and leaves the fields as set: a radius of -1 stays -1 in the component but
// reaches the crowd as 0.01.
NavAgentParams NavMeshAgent::Params() const {
    return {std::max(0.01f, mRadius), std::max(0.01f, mHeight), std::max(0.0f, mSpeed), std::max(0.0f, mAcceleration),
            std::max(0.0f, mStoppingDistance)};
}

void NavMeshAgent::OnEnable() {
    mNav = GetWorld().Service<Navigation>();
    if (mNav == nullptr) return;
    // Registered even when no surface exists yet, since AttachSurface joins the agents on this
    // list.
    mNav->AddAgent(*this);
    Join();
}

void NavMeshAgent::OnDisable() {
    // Must come before mNav is cleared, because Leave finds the backend through it.
    Leave();
    if (mNav != nullptr) mNav->RemoveAgent(*this);
    mNav = nullptr;
}

NavWorld* NavMeshAgent::Crowd() const {
    NavWorld* backend = mNav != nullptr ? mNav->Backend() : nullptr;
    // An id means something only to the backend that gave it, which is why Navigation resets the
    // ids whenever it drops its backend.
    return mId != kNoNavAgent ? backend : nullptr;
}

void NavMeshAgent::Join() {
    NavWorld* backend = mNav != nullptr ? mNav->Backend() : nullptr;
    // The id check makes a second call harmless: an agent already in the crowd is not added twice.
    if (backend == nullptr || mId != kNoNavAgent) return;
    const glm::vec3 at = GetTransform().Position();
    glm::vec3 placed = at;
    // With no surface in reach the agent still joins, at its object's own position; the
    // reassignment discards anything the failed search wrote.
    if (!backend->SamplePosition(at, kPlacementExtents, placed)) placed = at;
    mId = backend->AddAgent(placed, Params());
}

void NavMeshAgent::Leave() {
    if (NavWorld* crowd = Crowd()) crowd->RemoveAgent(mId);
    mId = kNoNavAgent;
}

void NavMeshAgent::PushParams() {
    // Outside the crowd nothing is sent; the stored values go along with the next Join.
    if (NavWorld* crowd = Crowd()) crowd->SetAgentParams(mId, Params());
}

void NavMeshAgent::SetSpeed(float speed) {
    mSpeed = speed;
    PushParams();
}

void NavMeshAgent::SetAcceleration(float acceleration) {
    mAcceleration = acceleration;
    PushParams();
}

void NavMeshAgent::SetRadius(float radius) {
    mRadius = radius;
    PushParams();
}

void NavMeshAgent::SetStoppingDistance(float distance) {
    mStoppingDistance = distance;
    PushParams();
}

bool NavMeshAgent::SetDestination(const glm::vec3& goal) {
    NavWorld* crowd = Crowd();
    return crowd != nullptr && crowd->SetDestination(mId, goal);
}

void NavMeshAgent::ResetPath() {
    if (NavWorld* crowd = Crowd()) crowd->ClearPath(mId);
}

glm::vec3 NavMeshAgent::NextPosition() const {
    const NavWorld* crowd = Crowd();
    return crowd != nullptr ? crowd->NextPosition(mId) : GetTransform().Position();
}

glm::vec3 NavMeshAgent::Velocity() const {
    const NavWorld* crowd = Crowd();
    return crowd != nullptr ? crowd->Velocity(mId) : glm::vec3(0.0f);
}

float NavMeshAgent::RemainingDistance() const {
    const NavWorld* crowd = Crowd();
    return crowd != nullptr ? crowd->RemainingDistance(mId) : 0.0f;
}

bool NavMeshAgent::IsOnOffMeshLink() const {
    const NavWorld* crowd = Crowd();
    return crowd != nullptr && crowd->IsOnLink(mId);
}

bool NavMeshAgent::IsOnNavMesh() const {
    const NavWorld* crowd = Crowd();
    return crowd != nullptr && crowd->IsOnSurface(mId);
}

} // namespace engine
