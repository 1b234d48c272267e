/*
 * Launches props: a kick marks the prop as kicked, hands it to the street's parent and pushes its
 * body. PlayerKick is the runner's route, which shapes the direction, makes the prop lethal and
 * announces the kick, while Kick serves callers that bring their own direction and leaves the
 * lethal flag alone. IsLethal judges contacts by that flag and the impulse.
 */
#include "run/KickableObject.h"

#include "core/AudioManager.h"
#include "engine/assets/FieldSet.h"
#include "engine/components/AudioSource.h"
#include "engine/components/Collision.h"
#include "engine/components/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "run/KickableParent.h"

#include <glm/geometric.hpp>

void KickableObject::DeclareFields(engine::FieldSet<KickableObject>& fields) {
    fields.Add("sfxKick", &KickableObject::sfxKick)
        .Add("playerKickForceScale", &KickableObject::playerKickForceScale)
        .Add("lowKickObject", &KickableObject::lowKickObject)
        .Add("yForceScale", &KickableObject::yForceScale)
        .Add("switchParentOnStart", &KickableObject::switchParentOnStart);
}

void KickableObject::Start() {
    rigidBody.Reset(GetComponent<engine::Rigidbody>());
    if (switchParentOnStart) MoveUnderKickableParent();
}

void KickableObject::MoveUnderKickableParent() {
    if (engine::Transform* parent = KickableParent::Get()) GetTransform().SetParent(parent, true);
}

void KickableObject::SetKicked() {
    isKicked = true;
    // With switchParentOnStart the move was already made in Start.
    if (!switchParentOnStart) MoveUnderKickableParent();
}

void KickableObject::Kick(const glm::vec3& direction, float scale) {
    if (!IsActiveAndEnabled()) return;
    SetKicked();
    if (engine::Rigidbody* body = rigidBody.Get()) {
        // The mass factor cancels out in an impulse, so light and heavy props gain the same speed.
        body->AddForce(direction * kKickImpulse * scale * body->Mass(), engine::ForceMode::Impulse);
    }
    if (sfxKick && AudioManager::instance != nullptr) AudioManager::instance->PlaySfx(sfxKick.Get());
}

// Only y of the forward axis is replaced and the result is not normalised. With the default force
// scale of 1.2 a turbo kick has scale 1.5 x 1.2 = 1.8, and it ignores yForceScale.
KickableObject::KickShape KickableObject::PlayerKickShape(const glm::vec3& kickerForward, bool isTurbo) const {
    glm::vec3 direction = kickerForward;
    if (isTurbo) {
        direction.y = lowKickObject ? kTurboLowKickY : kTurboKickY;
        return {direction, kTurboScale * playerKickForceScale};
    }
    direction.y = kKickY * yForceScale;
    return {direction, playerKickForceScale};
}

void KickableObject::PlayerKick(engine::Rigidbody& kicker, bool isTurbo) {
    lethal = true;
    const KickShape shape = PlayerKickShape(kicker.GetTransform().Forward(), isTurbo);
    Kick(shape.direction, shape.scale);
    OnKick.Raise(*this);
    GetGameObject().SendMessage("DoBumbAnimation");
}

bool KickableObject::IsLethal(const engine::Collision& contact) const {
    // The limit itself does not count: an impulse of (3, 4, 0) has length 5 and is not lethal.
    return lethal && glm::length(contact.Impulse) > kLethalImpulse;
}
