/*
 * Decides which contacts break an explosive prop and carries out the break. OnCollisionEnter sorts
 * a contact through ContactOutcome and hands a break to StartBreak, which OnExplode also reaches
 * for other causes. StartBreak marks the prop as broken and starts BreakRoutine, which pushes
 * nearby bodies, plays the effect and the sound, reports the destruction and swaps the models
 * after a short wait. `state` is the gate: both callers here test it first, and no code here sets
 * it back to Normal.
 */
#include "run/Explosive.h"

#include "core/AudioManager.h"
#include "core/ParticleySystemPoolManager.h"
#include "engine/assets/FieldSet.h"
#include "engine/components/AudioSource.h"
#include "engine/components/Collider.h"
#include "engine/components/Collision.h"
#include "engine/components/ParticleSystem.h"
#include "engine/components/Physics.h"
#include "engine/components/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "run/CameraShake.h"
#include "run/IRivalHit.h"
#include "run/IRoomCulling.h"
#include "run/IRunCamera.h"
#include "run/KickableObject.h"
#include "run/RocketController.h"

void Explosive::DeclareFields(engine::FieldSet<Explosive>& fields) {
    fields.Add("particlesDestroy", &Explosive::particlesDestroy)
        .Add("modelNormal", &Explosive::modelNormal)
        .Add("modelExploded", &Explosive::modelExploded)
        .Add("canExplode", &Explosive::canExplode)
        .Add("sfxExplosion", &Explosive::sfxExplosion)
        .Add("radius", &Explosive::radius)
        .Add("power", &Explosive::power)
        .Add("upwardsModifier", &Explosive::upwardsModifier)
        .Add("state", &Explosive::state);
}

void Explosive::Start() {
    rigidBody.Reset(GetComponent<engine::Rigidbody>());
    // A starting capacity, not a limit. Breaks clear the vector rather than replace it, so its
    // storage is kept.
    mInRange.reserve(16);
}

Explosive::Contact Explosive::ContactOutcome(const engine::Collision& collision) const {
    // The null test has to come before the dereference below.
    if (state != State::Normal || !canExplode || collision.OtherObject == nullptr) return Contact::Ignored;
    const engine::GameObject& other = *collision.OtherObject;
    const engine::GameObject& body = collision.Other();
    if (other.Layer() == kRunnerLayer) return Contact::Break;
    if (other.Layer() == kDebrisLayer || other.CompareTag(kSpikeballTag)) {
        // An object without a KickableObject, such as a plain spikeball, sets it off with force;
        // one that has the component must have been kicked, so a kickable prop merely resting
        // against it does nothing. StartBreak moves a broken explosive to layer 10, so its touch
        // can set off the next one by this same case.
        const KickableObject* kickable = body.GetComponent<KickableObject>();
        return kickable == nullptr || kickable->isKicked ? Contact::BreakWithForce : Contact::Ignored;
    }
    if (other.Layer() == kRivalLayer) {
        // A missing component means the opposite here: without IRivalHit the contact is ignored,
        // and a rival still on its feet does not count either.
        const IRivalHit* rival = body.GetComponent<IRivalHit>();
        return rival != nullptr && rival->isHit() ? Contact::BreakWithForce : Contact::Ignored;
    }
    return Contact::Ignored;
}

void Explosive::OnCollisionEnter(const engine::Collision& collision) {
    switch (ContactOutcome(collision)) {
        case Contact::Break: StartBreak(false); break;
        case Contact::BreakWithForce: StartBreak(true); break;
        case Contact::Ignored: break;
    }
}

void Explosive::OnExplode() {
    // canExplode is not asked here, so a prop that ignores contacts can still be broken this way,
    // without force.
    if (state != State::Broke) StartBreak(false);
}

// Does not test `state` itself, so a subclass that calls it must do so first, or the break would
// run twice.
void Explosive::StartBreak(bool withForce) {
    // Set before the routine's first suspension, so a second contact in the same step is ignored.
    state = State::Broke;
    // Layer 10 is in kPushMask (1280 = 256 + 1024, bits 8 and 10), and the change comes before the
    // routine starts, so the prop's own collider can be among those found.
    GetGameObject().SetLayer(kDebrisLayer);
    StartRoutine(BreakRoutine(withForce));
}

engine::Routine Explosive::BreakRoutine(bool withForce) {
    const glm::vec3 centre = GetTransform().Position();
    if (withForce && canExplode) {
        if (auto* physics = GetWorld().Service<engine::Physics>()) {
            mInRange.clear();
            (void)physics->OverlapSphere(centre, radius, mInRange, kPushMask);
            for (engine::Collider* collider : mInRange) {
                engine::Rigidbody* body = collider->AttachedRigidbody();
                // A collider without a rigidbody has nothing to push, so OnPushed is not called
                // for it.
                if (body == nullptr) continue;
                body->AddExplosionForce(power, centre, radius, upwardsModifier);
                OnPushed(*collider, *body);
            }
            // Runs even when no body was in range, but not when the world has no physics service.
            AfterPushes();
        }
    }
    // An empty pool leaves the break without its effect.
    if (ParticleySystemPoolManager::instance != nullptr && particlesDestroy) {
        engine::Transform* parent = &particlesDestroy->GetTransform();
        if (engine::GameObject* effect = ParticleySystemPoolManager::instance->Instantiate(kExplosionEffect, parent)) {
            engine::Transform& transform = effect->GetTransform();
            // A pooled effect may still carry the pose of its last use, so its local position,
            // scale and rotation are all set again under the new parent.
            transform.SetParent(parent, false);
            transform.SetLocalPosition(glm::vec3(0.0f));
            transform.SetLocalScale(glm::vec3(kExplosionScale));
            transform.SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
            effect->SetActive(true);
            engine::PlayAllParticles(*effect);
        }
    }
    const IRoomCulling* street = IRoomCulling::current;
    // A culled break skips the sound, the shake and RaiseDestroyed, while the pushes, the effect
    // and the model swap still happen. With no culling object the prop counts as in view.
    if (street == nullptr || !street->IsObjectCulled(GetTransform())) {
        if (AudioManager::instance != nullptr) AudioManager::instance->PlaySfx(sfxExplosion.Get());
        if (RocketController::instance != nullptr) {
            if (IRunCamera* camera = RocketController::instance->cameraShake()) {
                camera->Shake(CameraShake::kSmallDuration, CameraShake::kPresetMagnitude, true);
            }
        }
        RaiseDestroyed();
    }
    co_await engine::WaitForSeconds(kModelSwapSeconds);
    if (modelNormal) modelNormal->SetActive(false);
    if (modelExploded) modelExploded->SetActive(true);
    // Called even when one or both models are not set.
    OnModelsSwapped();
}
