/*
 * Hands the start distance, speed choice and sound to RollingStart every frame, and turns the
 * resulting velocity into force on the rigid body in the physics step.
 */
#include "run/CylinderRotation.h"

#include "engine/assets/FieldSet.h"
#include "engine/components/AudioSource.h"
#include "engine/components/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "run/RollingStart.h"

#include <cmath>

void CylinderRotation::DeclareFields(engine::FieldSet<CylinderRotation>& fields) {
    fields.Add("velocityMin", &CylinderRotation::velocityMin)
        .Add("velocityMax", &CylinderRotation::velocityMax)
        .Add("startDistance", &CylinderRotation::startDistance)
        .Add("pushDirection", &CylinderRotation::pushDirection)
        .Add("sfxRolling", &CylinderRotation::sfxRolling);
}

void CylinderRotation::Start() {
    rigidBody.Reset(GetComponent<engine::Rigidbody>());
    if (rigidBody) rigidBody->SetMaxAngularVelocity(kMaxAngularSpeed);
    // Converted once, because the object's own axes turn as it rolls and would swing the push
    // round with them.
    mWorldPush = RollingStart::WorldPush(GetTransform(), pushDirection);
}

void CylinderRotation::Update() {
    RollingStart::Update(GetTransform(), {velocityMin, velocityMax, startDistance}, sfxRolling.Get(), spawned, velocity,
                         mFade, GetTime().deltaTime());
}

void CylinderRotation::FixedUpdate() {
    engine::Rigidbody* body = rigidBody.Get();
    // A body already at or above the target speed is not pushed, but nothing here slows it down
    // either.
    if (body == nullptr || velocity == 0.0f || body->Speed() >= std::abs(velocity)) return;
    // A velocity of 8 gives a force of 104 (8 * 13) along a unit push direction.
    body->AddForce(mWorldPush * kPushFactor * velocity);
}
