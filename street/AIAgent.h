#pragma once

#include "engine/assets/FieldSet.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

#include <string_view>

namespace engine {
class NavMeshAgent;
}

// The navigation part of a rival: keeps choosing a goal further down the street, wandering a
// little sideways, and moves the rival's Transform to its agent's next position itself (the agent
// never moves it).
class AIAgent : public engine::Component {
public:
    // A new goal is chosen this close to the current one.
    static constexpr float PATH_RESET_DISTANCE = 2.0f;
    // How far ahead each goal lies, and how far it may wander sideways from the last.
    static constexpr float kGoalStep = 80.0f;
    static constexpr float kWander = 3.0f;
    // Goals stay this far inside each street border.
    static constexpr float kBorderMargin = 1.0f;
    static constexpr std::string_view kFailedStart = "AIAgent: failed start";
    static constexpr std::string_view kFailedUpdate = "AIAgent: failed update";

    engine::Ref<engine::NavMeshAgent> agent;
    float dest = 80.0f;
    bool spawned = false;
    bool destinationSuccess = false;
    float destX = 0.0f;

    static void DeclareFields(engine::FieldSet<AIAgent>& fields);

    void Start() override;
    void Update() override;

    void SetSpeed(float speed);
    void StartRun();
    void StopRun();
    // On a jump link of the surface.
    bool isJumping() const;
    // The agent's speed in the ground plane.
    float velocity() const;

    // The next goal: kGoalStep further, capped at the end of the laid street; sideways by a draw.
    void UpdateDestination();

private:
    void SendToGoal();
};
