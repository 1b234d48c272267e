#pragma once

#include "engine/assets/FieldSet.h"
#include "engine/nav/NavTypes.h"
#include "engine/scene/Component.h"

#include <glm/glm.hpp>

namespace engine {

class Navigation;
class NavWorld;

// An agent of the navigation crowd. Enabled, it joins the crowd at the nearest surface point to its
// object; disabled, it leaves it, reports its object's position and refuses goals. The crowd moves
// it once a frame, after updates and routines; it never writes its object's Transform: its owner
// reads NextPosition and moves the object itself.
// Fields: "speed" (3.5), "acceleration" (8), "radius" (0.5), "height" (2), "stoppingDistance" (0).
class NavMeshAgent : public Component {
public:
    static constexpr const char* kTypeName = "NavMeshAgent";
    static void DeclareFields(FieldSet<NavMeshAgent>& fields);

    void OnEnable() override;
    void OnDisable() override;

    float Speed() const { return mSpeed; }
    void SetSpeed(float speed);
    void SetAcceleration(float acceleration);
    void SetRadius(float radius);
    float StoppingDistance() const { return mStoppingDistance; }
    void SetStoppingDistance(float distance);

    // True when the goal lies on the surface and the agent stands on it.
    [[nodiscard]] bool SetDestination(const glm::vec3& goal);
    void ResetPath();
    glm::vec3 NextPosition() const;
    glm::vec3 Velocity() const;
    // Along the path; 0 without one.
    float RemainingDistance() const;
    bool IsOnOffMeshLink() const;
    // In the crowd and standing on the surface.
    bool IsOnNavMesh() const;

private:
    friend class Navigation;
    void Join();
    void Leave();
    void PushParams();
    // The backend while this agent is in its crowd, else nullptr.
    NavWorld* Crowd() const;

    NavAgentParams Params() const;

    float mSpeed = NavAgentParams{}.Speed;
    float mAcceleration = NavAgentParams{}.Acceleration;
    float mRadius = NavAgentParams{}.Radius;
    float mHeight = NavAgentParams{}.Height;
    float mStoppingDistance = NavAgentParams{}.StoppingDistance;
    Navigation* mNav = nullptr;
    NavAgentId mId = kNoNavAgent;
};

} // namespace engine
