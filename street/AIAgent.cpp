/*
 * Steers a rival by giving its navigation agent one goal after another and copying the agent's
 * next position to the Transform. Until StartRun raises spawned, Update just mirrors the agent's x
 * and z. After that, UpdateDestination picks dest and destX, SendToGoal submits them and records
 * the answer in destinationSuccess, and Update repeats the pair when the goal is near or was
 * refused.
 */
#include "street/AIAgent.h"

#include "engine/components/NavMeshAgent.h"
#include "engine/log/Log.h"
#include "engine/random/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "street/BorderManager.h"
#include "street/RoomGenerator.h"

#include <algorithm>
#include <cmath>

void AIAgent::DeclareFields(engine::FieldSet<AIAgent>& fields) {
    fields.Add("agent", &AIAgent::agent);
}

void AIAgent::Start() { destX = 0.0f; }

void AIAgent::SetSpeed(float speed) {
    if (engine::NavMeshAgent* a = agent.Get()) a->SetSpeed(speed);
}

void AIAgent::UpdateDestination() {
    dest += kGoalStep;
    // From z = 0 the goals are 80, then 160 once the rival reaches 78. When the cap holds dest at
    // the street's end, a rival within 2 of it picks again each frame until more street is laid.
    if (RoomGenerator* generator = RoomGenerator::instance) dest = std::min(dest, generator->farhtestRoomEndZ);
    auto* random = GetWorld().Service<engine::Random>();
    const float x = destX + (random != nullptr ? random->Range(-kWander, kWander) : 0.0f);
    // Without the borders the goal keeps its x.
    const BorderManager* borders = BorderManager::instance;
    if (borders == nullptr) return;
    const float minX = borders->GetLevelMinX(dest) + kBorderMargin;
    const float maxX = borders->GetLevelMaxX(dest) - kBorderMargin;
    // Clamped as min first, then max: a street narrower than both margins puts the goal at max.
    destX = x < minX ? minX : x;
    destX = destX > maxX ? maxX : destX;
}

void AIAgent::SendToGoal() {
    engine::NavMeshAgent* a = agent.Get();
    const float y = GetTransform().Position().y;
    destinationSuccess = a != nullptr && a->SetDestination({destX, y, dest});
}

void AIAgent::StartRun() {
    if (engine::NavMeshAgent* a = agent.Get()) a->SetEnabled(true);
    // Drops any goal left from before, so the first one is measured from where the rival stands
    // now.
    dest = GetTransform().Position().z;
    UpdateDestination();
    SendToGoal();
    if (!destinationSuccess) engine::LogInfo(kFailedStart);
    spawned = true;
}

void AIAgent::StopRun() {
    engine::NavMeshAgent* a = agent.Get();
    if (a == nullptr) return;
    if (destinationSuccess) a->ResetPath();
    // spawned stays true, so Update stops at its enabled check and no longer touches the
    // Transform.
    a->SetEnabled(false);
}

bool AIAgent::isJumping() const {
    const engine::NavMeshAgent* a = agent.Get();
    return a != nullptr && a->IsOnOffMeshLink();
}

float AIAgent::velocity() const {
    const engine::NavMeshAgent* a = agent.Get();
    if (a == nullptr) return 0.0f;
    const glm::vec3 v = a->Velocity();
    return std::sqrt(v.x * v.x + v.z * v.z);
}

void AIAgent::Update() {
    engine::NavMeshAgent* a = agent.Get();
    if (a == nullptr) return;
    engine::Transform& t = GetTransform();
    if (!spawned) {
        const glm::vec3 next = a->NextPosition();
        // Keeps the Transform's own height; only x and z come from the agent before the run.
        t.SetPosition({next.x, t.Position().y, next.z});
        return;
    }
    // Rolling, jumping or knocked out: the rival is moved by other means and picks no goal.
    if (!a->IsActiveAndEnabled()) return;
    if (t.Position().z >= dest - PATH_RESET_DISTANCE || !destinationSuccess) {
        UpdateDestination();
        a->ResetPath();
        SendToGoal();
        if (!destinationSuccess) engine::LogInfo(kFailedUpdate);
        t.SetPosition(a->NextPosition());
    }
    if (a->RemainingDistance() > a->StoppingDistance()) t.SetPosition(a->NextPosition());
}
