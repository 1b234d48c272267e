/*
 * Plays the cone's hit sound at a random pitch between 1.0 and 1.2 on collision.
 */
#include "run/TrafficCone.h"

#include "core/AudioManager.h"
#include "core/MyRandom.h"
#include "engine/assets/FieldSet.h"
#include "engine/components/AudioSource.h"
#include "engine/components/Collision.h"
#include "engine/scene/GameObject.h"

void TrafficCone::DeclareFields(engine::FieldSet<TrafficCone>& fields) { fields.Add("hitSfx", &TrafficCone::hitSfx); }

void TrafficCone::OnCollisionEnter(const engine::Collision& collision) {
    engine::AudioSource* sound = hitSfx.Get();
    // Contact with the ground layer is filtered out, so a cone standing or rolling on the floor
    // does not sound from that contact.
    if (sound == nullptr || collision.OtherObject == nullptr || collision.OtherObject->Layer() == kGroundLayer) return;
    sound->SetPitch(MyRandom::Range(kPitchMin, kPitchMax));
    if (AudioManager::instance != nullptr) AudioManager::instance->PlaySfx(sound);
}
