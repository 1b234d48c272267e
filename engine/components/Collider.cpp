/*
 * Puts a collider into the physics scene on enable and out on disable, and passes changes on to
 * the physics backend in between. A non-null mScene means the collider is in the simulation and
 * mId may be used; while it is null the setters only store their value.
 */
#include "engine/components/Collider.h"

#include "engine/components/Physics.h"
#include "engine/components/PhysicsScene.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/World.h"

namespace engine {

void Collider::DeclareFields(FieldSet<Collider>& fields) {
    fields.Add("isTrigger", &Collider::mIsTrigger).Add("material", &Collider::mMaterial);
}

void Collider::OnEnable() {
    if (Physics* physics = GetWorld().Service<Physics>()) physics->Scene().AddCollider(*this);
}

void Collider::OnDisable() {
    if (mScene != nullptr) mScene->RemoveCollider(*this);
}

void Collider::SetIsTrigger(bool trigger) {
    mIsTrigger = trigger;
    if (mScene != nullptr) mScene->Backend().SetTrigger(mId, trigger);
}

void Collider::SetMaterial(const PhysicMaterial& material) {
    mMaterial = material;
    if (mScene != nullptr) mScene->Backend().SetMaterial(mId, material.ToData());
}

// mBody counts only while the collider is in a scene.
Rigidbody* Collider::AttachedRigidbody() const { return mScene != nullptr ? mBody : nullptr; }

Bounds Collider::GetBounds() const { return mScene != nullptr ? mScene->Backend().ColliderBounds(mId) : Bounds{}; }

void Collider::ShapeChanged() {
    if (mScene != nullptr) mScene->RefreshShape(*this);
}

} // namespace engine
