/*
 * Plays a landing effect on the first contact with the ground layer; contacts with anything else
 * leave it waiting.
 */
#include "run/DropperObject.h"

#include "engine/assets/FieldSet.h"
#include "engine/components/Collision.h"
#include "engine/components/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "run/RocketController.h"

void DropperObject::DeclareFields(engine::FieldSet<DropperObject>& fields) {
    fields.Add("fxLanding", &DropperObject::fxLanding).Add("animPlayed", &DropperObject::animPlayed);
}

void DropperObject::OnCollisionEnter(const engine::Collision& collision) {
    if (animPlayed || collision.OtherObject == nullptr || collision.OtherObject->Layer() != RocketController::kLayerGround) return;
    // Later bounces stop at this flag. It is also a declared field, so a prop loaded with it set
    // never plays the effect.
    animPlayed = true;
    if (engine::ParticleSystem* effect = fxLanding.Get()) {
        effect->GetGameObject().SetActive(true);
        effect->Play();
    }
}
