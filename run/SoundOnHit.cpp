/*
 * Plays a hit sound for collisions with objects on the runner or rival layer. The cheap tests come
 * first, and a culled object stays silent before its source is even looked up.
 */
#include "run/SoundOnHit.h"

#include "core/AudioManager.h"
#include "core/MyRandom.h"
#include "engine/assets/FieldSet.h"
#include "engine/components/AudioSource.h"
#include "engine/components/Collision.h"
#include "engine/scene/GameObject.h"
#include "run/IRoomCulling.h"

void SoundOnHit::DeclareFields(engine::FieldSet<SoundOnHit>& fields) {
    fields.Add("hitSfx", &SoundOnHit::hitSfx).Add("pitchMin", &SoundOnHit::pitchMin).Add("pitchMax", &SoundOnHit::pitchMax);
}

// The result of BaseUpdate is dropped on purpose, as nothing follows it here.
void SoundOnHit::Update() { (void)BaseUpdate(); }

void SoundOnHit::OnCollisionEnter(const engine::Collision& collision) {
    if (collision.OtherObject == nullptr) return;
    const int layer = collision.OtherObject->Layer();
    if (layer != kRunnerLayer && layer != kRivalLayer) return;
    // Without a culling instance, the object counts as audible.
    if (IRoomCulling::current != nullptr && IRoomCulling::current->IsObjectCulled(GetTransform())) return;
    engine::AudioSource* source = hitSfx.Get();
    if (source == nullptr) return;
    // The pitch is set before playing so that this hit already uses it.
    source->SetPitch(MyRandom::Range(pitchMin, pitchMax));
    if (AudioManager::instance != nullptr) AudioManager::instance->PlaySfx(source);
}
