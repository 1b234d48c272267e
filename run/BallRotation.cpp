/*
 * Pushes a ball up to its rolling speed while the run lasts. Update lets RollingStart work on
 * spawned, velocity and the sound fade; FixedUpdate reads velocity and applies the force.
 */
#include "run/BallRotation.h"

#include "core/GameEngine.h"
#include "engine/assets/FieldSet.h"
#include "engine/components/AudioSource.h"
#include "engine/components/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "run/RollingStart.h"

namespace {
bool IsRunning() { return GameEngine::instance != nullptr && GameEngine::instance->isRunning(); }
} // namespace

void BallRotation::DeclareFields(engine::FieldSet<BallRotation>& fields) {
    fields.Add("velocityMin", &BallRotation::velocityMin)
        .Add("velocityMax", &BallRotation::velocityMax)
        .Add("startDistance", &BallRotation::startDistance)
        .Add("pushDirection", &BallRotation::pushDirection)
        .Add("sfxRolling", &BallRotation::sfxRolling);
}

// The push direction is worked out once, so the ball's later spinning does not turn it.
void BallRotation::Start() {
    body.Reset(GetGameObject().GetComponentInParent<engine::Rigidbody>());
    mWorldPush = RollingStart::WorldPush(GetTransform(), pushDirection);
}

void BallRotation::Update() {
    RollingStart::Update(GetTransform(), {velocityMin, velocityMax, startDistance}, sfxRolling.Get(), spawned, velocity,
                         mFade, GetTime().deltaTime());
}

void BallRotation::FixedUpdate() {
    engine::Rigidbody* rolling = body.Get();
    if (rolling == nullptr || !(velocity > 0.0f) || !IsRunning() || rolling->Speed() >= velocity) return;
    // Three times the drag force at the target speed, so drag cannot stall the ball short of it:
    // velocity 8, mass 2 and drag 0.5 give 24 against 8.
    rolling->AddForce(mWorldPush * kPushFactor * velocity * rolling->Mass() * rolling->Drag());
}
