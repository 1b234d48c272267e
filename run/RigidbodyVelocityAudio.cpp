/*
 * Watches a body's speed each frame and plays one sound when it crosses a threshold upwards. The
 * accelerating flag remembers the crossing, so the sound cannot repeat until the body has slowed
 * down again.
 */
#include "run/RigidbodyVelocityAudio.h"

#include "core/AudioManager.h"
#include "core/GameEngine.h"
#include "core/MyRandom.h"
#include "engine/assets/FieldSet.h"
#include "engine/components/AudioClipLoader.h"
#include "engine/components/AudioSource.h"
#include "engine/components/Rigidbody.h"

#include <glm/geometric.hpp>

void RigidbodyVelocityAudio::DeclareFields(engine::FieldSet<RigidbodyVelocityAudio>& fields) {
    fields.Add("body", &RigidbodyVelocityAudio::body)
        .Add("audioSource", &RigidbodyVelocityAudio::audioSource)
        .Add("audioClips", &RigidbodyVelocityAudio::audioClips)
        .Add("accelerating", &RigidbodyVelocityAudio::accelerating);
}

void RigidbodyVelocityAudio::Awake() {
    BaseObject::Awake();
    engine::AudioClipLoader::LoadAll(GetWorld(), audioClips, mClips);
}

void RigidbodyVelocityAudio::Update() {
    const engine::Rigidbody* rigidbody = body.Get();
    if (rigidbody == nullptr) return;
    const glm::vec3 velocity = rigidbody->Velocity();
    const float squaredSpeed = glm::dot(velocity, velocity);
    const bool running = GameEngine::instance != nullptr && GameEngine::instance->isRunning();
    // The comparison is on squared speed, so 3 stands for about 1.73 m/s. Outside a run the flag
    // stays unset, which means a body already moving fast sounds on the first frame of the run. A
    // value of exactly 3 changes nothing either way.
    if (squaredSpeed > kFastSquaredSpeed && !accelerating && running) {
        accelerating = true;
        engine::AudioSource* source = audioSource.Get();
        if (source != nullptr && !mClips.empty()) {
            source->SetClip(mClips[static_cast<size_t>(MyRandom::Range(0, static_cast<int>(mClips.size())))]);
        }
        if (AudioManager::instance != nullptr) AudioManager::instance->PlayOneShotSfx(source, 1.0f);
    } else if (squaredSpeed < kFastSquaredSpeed && accelerating) {
        accelerating = false;
    }
}
