#include "run/BaseObject.h"

#include "core/AudioManager.h"
#include "core/ParticleSystemPoolable.h"
#include "core/ParticleySystemPoolManager.h"
#include "engine/assets/FieldSet.h"
#include "engine/components/AudioSource.h"
#include "engine/components/Collider.h"
#include "engine/components/MeshRenderer.h"
#include "engine/components/ParticleSystem.h"
#include "engine/components/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/scene/World.h"
#include "engine/tween/TweenManager.h"
#include "run/IRoomCulling.h"
#include "run/IRunCamera.h"
#include "run/RocketController.h"

#include <vector>

void BaseObject::DeclareFields(engine::FieldSet<BaseObject>& fields) { fields.Add("exploded", &BaseObject::exploded); }

void BaseObject::DeclareMethods(engine::MethodSet<BaseObject>& methods) {
    methods.Add("OnExplode", &BaseObject::OnExplode);
}

void BaseObject::Awake() {
    if (extendMeshBounds) extendMeshBounds(GetGameObject(), kMeshBoundsMultiplier);
}

void BaseObject::OnDisable() {
    // The engine has no hook before a tree is torn down; a destroyed object is disabled first, so
    // this is the last moment the effect can still leave the tree.
    if (IsDestroying()) ReturnPooledEffects();
}

void BaseObject::ReturnPooledEffects() {
    // The effect is usually the last child; taking it out changes the child list, so look again
    // after each return.
    for (int guard = 0; guard < 8; ++guard) {
        ParticleSystemPoolable* effect = nullptr;
        for (engine::Transform* child : GetTransform().Children()) {
            effect = child->GetGameObject().GetComponentInChildren<ParticleSystemPoolable>(true);
            if (effect != nullptr) break;
        }
        if (effect == nullptr) return;
        engine::Transform* before = effect->GetTransform().Parent();
        effect->DoDestroy();
        // A pool that is gone leaves the effect where it is; it then goes with the object.
        if (effect->GetTransform().Parent() == before) return;
    }
}

void BaseObject::OnExplode() {
    if (exploded) return;
    exploded = true;
    DoExplode();
}

void BaseObject::DoExplode() {
    engine::GameObject& self = GetGameObject();
    std::vector<engine::MeshRenderer*> renderers;
    self.GetComponentsInChildren(renderers, true);
    for (engine::MeshRenderer* renderer : renderers) {
        // A model on the object itself is switched off alone: hiding the object would hide the
        // explosion that plays under it.
        if (&renderer->GetGameObject() == &self) {
            renderer->SetEnabled(false);
        } else {
            renderer->GetGameObject().SetActive(false);
        }
    }
    std::vector<engine::Collider*> colliders;
    self.GetComponentsInChildren(colliders, true);
    for (engine::Collider* collider : colliders) collider->SetEnabled(false);

    if (ParticleySystemPoolManager::instance != nullptr) {
        if (engine::GameObject* effect = ParticleySystemPoolManager::instance->Instantiate(kExplosionEffect, &GetTransform())) {
            engine::Transform& transform = effect->GetTransform();
            transform.SetParent(&GetTransform(), false);
            transform.SetLocalPosition(glm::vec3(0.0f));
            transform.SetLocalScale(glm::vec3(kExplosionScale));
            transform.SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
            effect->SetActive(true);
            engine::PlayAllParticles(*effect);
            if (AudioManager::instance != nullptr) {
                AudioManager::instance->PlaySfx(effect->GetComponentInChildren<engine::AudioSource>());
            }
        }
    }
    if (RocketController::instance != nullptr) {
        if (IRunCamera* camera = RocketController::instance->cameraShake()) camera->ShakeBig();
    }
}

bool BaseObject::BaseUpdate() {
    const glm::vec3 position = GetTransform().Position();
    bool behind = false;
    if (const IRoomCulling* culling = IRoomCulling::current) {
        behind = position.z < culling->CameraRigZ() - culling->DrawDistanceBack();
    }
    if (!behind && !(position.y < kFallenHeight)) return false;
    ReturnPooledEffects();
    GetWorld().Destroy(GetGameObject());
    return true;
}

void BaseObject::Pop() {
    engine::GameObject& self = GetGameObject();
    if (auto* body = self.GetComponentInChildren<engine::Rigidbody>(true)) body->SetIsKinematic(true);
    std::vector<engine::Collider*> colliders;
    self.GetComponentsInChildren(colliders, true);
    for (engine::Collider* collider : colliders) collider->SetEnabled(false);

    auto* tweens = GetWorld().Service<engine::TweenManager>();
    if (tweens == nullptr) {
        self.SetActive(false);
        return;
    }
    // The tween holds weak handles: the room may be released while the object shrinks.
    engine::Ref<engine::GameObject> target(&self);
    tweens->KillTarget(&self);
    tweens->To([target] { return target ? target->GetTransform().LocalScale() : glm::vec3(0.0f); },
               [target](const glm::vec3& scale) {
                   if (target) target->GetTransform().SetLocalScale(scale);
               },
               glm::vec3(0.0f), kPopSeconds)
        .SetEase(engine::Ease::OutExpo)
        .SetTarget(&self)
        .OnComplete([target] {
            if (target.Exists()) target->SetActive(false);
        });
}
