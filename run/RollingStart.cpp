/*
 * Wakes a rolling prop when the runner comes near and manages its sound from then on. It keeps no
 * state of its own: the caller passes its flag, speed and fade, which are updated in place.
 */
#include "run/RollingStart.h"

#include "core/AudioManager.h"
#include "core/GameEngine.h"
#include "core/MyRandom.h"
#include "core/SoundFadeOut.h"
#include "engine/components/AudioSource.h"
#include "engine/scene/Transform.h"
#include "run/RocketController.h"

void RollingStart::Update(const engine::Transform& self, const Settings& settings, engine::AudioSource* sound,
                          bool& spawned, float& velocity, SoundFadeOut& fade, float frameSeconds) {
    const RocketController* runner = RocketController::instance;
    // A prop at z = 100 with startDistance 30 wakes at runner z = 70; spawned then stops a second
    // draw.
    if (!spawned && runner != nullptr &&
        runner->GetTransform().Position().z >= self.Position().z - settings.startDistance) {
        spawned = true;
        if (sound != nullptr && !sound->IsPlaying() && settings.velocityMax > 0.0f && AudioManager::instance != nullptr) {
            AudioManager::instance->PlaySfx(sound);
        }
        velocity = settings.velocityMin < settings.velocityMax ? MyRandom::Range(settings.velocityMin, settings.velocityMax)
                                                               : settings.velocityMin;
    }
    if (sound == nullptr) return;
    const bool running = GameEngine::instance != nullptr && GameEngine::instance->isRunning();
    // Must follow the wake block, or a sound started this frame would be judged by the velocity
    // from before the draw.
    if (sound->IsPlaying() && (!running || velocity == 0.0f)) fade.Begin(*sound);
    fade.Advance(*sound, frameSeconds);
}

glm::vec3 RollingStart::WorldPush(const engine::Transform& self, const glm::vec3& localPush) {
    // The fallback is rotated too, so it follows the prop's facing.
    const glm::vec3 local = localPush == glm::vec3(0.0f) ? glm::vec3(0.0f, 0.0f, -1.0f) : localPush;
    return self.Rotation() * local;
}
