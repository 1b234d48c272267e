#include "run/BallRotation.h"

#include "core/AudioManager.h"
#include "core/GameEngine.h"
#include "core/MyRandom.h"
#include "engine/assets/FieldSet.h"
#include "engine/components/AudioSource.h"
#include "engine/components/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "run/RocketController.h"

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

void BallRotation::Start() {
    body.Reset(GetGameObject().GetComponentInParent<engine::Rigidbody>());
    const glm::vec3 local = pushDirection == glm::vec3(0.0f) ? glm::vec3(0.0f, 0.0f, -1.0f) : pushDirection;
    mWorldPush = GetTransform().Rotation() * local;
}

void BallRotation::Update() {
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
    if (sound->IsPlaying() && (!IsRunning() || velocity == 0.0f)) mFade.Begin(*sound);
    mFade.Advance(*sound, GetTime().deltaTime());
}

void BallRotation::FixedUpdate() {
    engine::Rigidbody* rolling = body.Get();
    if (rolling == nullptr || !(velocity > 0.0f) || !IsRunning() || rolling->Speed() >= velocity) return;
    rolling->AddForce(mWorldPush * kPushFactor * velocity * rolling->Mass() * rolling->Drag());
}
