#include "run/CylinderRotation.h"

#include "core/AudioManager.h"
#include "core/GameEngine.h"
#include "core/MyRandom.h"
#include "engine/assets/FieldSet.h"
#include "engine/components/AudioSource.h"
#include "engine/components/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "run/RocketController.h"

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
    const glm::vec3 local = pushDirection == glm::vec3(0.0f) ? glm::vec3(0.0f, 0.0f, -1.0f) : pushDirection;
    mWorldPush = GetTransform().Rotation() * local;
}

void CylinderRotation::Update() {
    engine::AudioSource* sound = sfxRolling.Get();
    const RocketController* runner = RocketController::instance;
    if (!spawned && runner != nullptr && runner->GetTransform().Position().z >= GetTransform().Position().z - startDistance) {
        spawned = true;
        if (sound != nullptr && !sound->IsPlaying() && velocityMax > 0.0f && AudioManager::instance != nullptr) {
            AudioManager::instance->PlaySfx(sound);
        }
        velocity = velocityMin < velocityMax ? MyRandom::Range(velocityMin, velocityMax) : velocityMin;
    }
    if (sound == nullptr) return;
    const bool running = GameEngine::instance != nullptr && GameEngine::instance->isRunning();
    if (sound->IsPlaying() && (!running || velocity == 0.0f)) mFade.Begin(*sound);
    mFade.Advance(*sound, GetTime().deltaTime());
}

void CylinderRotation::FixedUpdate() {
    engine::Rigidbody* body = rigidBody.Get();
    if (body == nullptr || velocity == 0.0f || body->Speed() >= std::abs(velocity)) return;
    body->AddForce(mWorldPush * kPushFactor * velocity);
}
