/*
 * Fits the hole's parts to the current level look at start, then offers each body that enters the
 * trigger the chance to fall in.
 */
#include "run/Hole.h"

#include "engine/assets/FieldSet.h"
#include "engine/components/Collider.h"
#include "engine/components/ParticleSystem.h"
#include "engine/components/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "run/HoleSensorBase.h"
#include "run/IHoleReceiver.h"
#include "run/ILevelLook.h"

void Hole::DeclareFields(engine::FieldSet<Hole>& fields) {
    fields.Add("psPoison", &Hole::psPoison).Add("bottomCollider", &Hole::bottomCollider).Add("sensorBase", &Hole::sensorBase);
}

void Hole::Start() {
    const ILevelLook* look = ILevelLook::current;
    // With no look, the parts keep the active state they already have.
    if (look == nullptr) return;
    if (engine::ParticleSystem* poison = psPoison.Get()) poison->GetGameObject().SetActive(look->hasPoisonBubbles());
    if (engine::Collider* bottom = bottomCollider.Get()) bottom->GetGameObject().SetActive(look->hasHoleBase());
    if (HoleSensorBase* sensor = sensorBase.Get()) sensor->GetGameObject().SetActive(look->hasHoleBase());
}

void Hole::OnTriggerEnter(engine::Collider& other) {
    // Goes through the rigidbody, so a collider on a child object still leads to the receiver
    // beside the body.
    engine::Rigidbody* body = other.AttachedRigidbody();
    if (body == nullptr) return;
    IHoleReceiver* receiver = body->GetGameObject().GetComponent<IHoleReceiver>();
    if (receiver == nullptr) return;
    // The receiver decides; a refusal leaves the body untouched.
    if (receiver->CanDrop(*this)) receiver->OnDropHoleEnter();
}
