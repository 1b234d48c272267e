/*
 * Keeps a list of the rigid bodies below its object and flips them between following the animation
 * (kinematic, colliders off) and being simulated. RefreshBodies fills that list, and the
 * switching, pushing and removing methods walk it, so it has to run again after the model's parts
 * change. The on or off state is not stored: it is read back from whether the main collider is
 * enabled. Entries that are gone or being destroyed are skipped on use.
 */
#include "run/RagdollController.h"

#include "core/MyRandom.h"
#include "engine/components/Animator.h"
#include "engine/components/Collider.h"
#include "engine/components/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "run/IHeroHatPart.h"
#include "run/IHeroModel.h"

namespace {

constexpr const char* kPelvisName = "Pelvis";
constexpr const char* kObjectsDumpTag = "ObjectsDump";
constexpr glm::vec3 kRandomPushForce{0.0f, 0.0f, 1000.0f};

// Depth-first search: a child is tested, then its whole subtree, before the next sibling. The root
// itself is not tested, and null means no match.
engine::Transform* FindByName(engine::Transform& root, std::string_view name) {
    for (engine::Transform* child : root.Children()) {
        if (child->GetGameObject().Name() == name) return child;
        if (engine::Transform* found = FindByName(*child, name)) return found;
    }
    return nullptr;
}

} // namespace

void RagdollController::DeclareFields(engine::FieldSet<RagdollController>& fields) {
    fields.Add("pelvis", &RagdollController::pelvis).Add("mainCollider", &RagdollController::mainCollider);
}

void RagdollController::Awake() {
    if (!mainCollider) mainCollider.Reset(GetComponent<engine::Collider>());
    mColliderScratch.reserve(8);
    mBodyScratch.reserve(32);
    bodies.reserve(32);
    RefreshBodies();
}

void RagdollController::FindPelvis() {
    if (pelvis) return;
    if (engine::Transform* found = FindByName(GetTransform(), kPelvisName)) pelvis.Reset(&found->GetGameObject());
}

engine::Animator* RagdollController::animator() const {
    auto* model = GetGameObject().GetComponentInChildren<IHeroModel>(true);
    return model != nullptr ? model->GetAnimator() : nullptr;
}

void RagdollController::RefreshBodies() {
    FindPelvis();
    bodies.clear();
    mBodyScratch.clear();
    GetGameObject().GetComponentsInChildren(mBodyScratch, true);
    for (engine::Rigidbody* body : mBodyScratch) {
        // The body on the controller's own object belongs to the runner's movement. Listing it
        // would let SetRagdolled change its kinematic flag along with the bones.
        if (&body->GetGameObject() == &GetGameObject() || body->IsDestroying()) continue;
        bodies.emplace_back(body);
    }
}

void RagdollController::SetRagdolled(bool enable) {
    // The main collider and the animator go the opposite way to the parts: enabling the ragdoll
    // turns these two off and the parts' colliders on.
    if (engine::Collider* main = mainCollider.Get()) main->SetEnabled(!enable);
    if (engine::Animator* anim = animator()) anim->SetEnabled(!enable);
    for (const engine::Ref<engine::Rigidbody>& ref : bodies) {
        engine::Rigidbody* body = ref.Get();
        if (body == nullptr || body->IsDestroying()) continue;
        body->SetIsKinematic(!enable);
        mColliderScratch.clear();
        body->GetGameObject().GetComponents(mColliderScratch);
        for (engine::Collider* collider : mColliderScratch) collider->SetEnabled(enable);
    }
    if (!enable) {
        // Simulation has carried the pelvis away from its parent, so it returns to the local
        // origin. Only its position is reset here.
        if (engine::GameObject* root = pelvis.Get()) root->GetTransform().SetLocalPosition(glm::vec3(0.0f));
    }
}

bool RagdollController::isRagdolled() const {
    // With no main collider the answer is false, even after SetRagdolled(true).
    const engine::Collider* main = mainCollider.Get();
    return main != nullptr && !main->Enabled();
}

engine::Rigidbody* RagdollController::Pelvis() const {
    engine::GameObject* root = pelvis.Get();
    return root != nullptr ? root->GetComponent<engine::Rigidbody>() : nullptr;
}

void RagdollController::GetBodies(std::vector<engine::Rigidbody*>& out) const {
    for (const engine::Ref<engine::Rigidbody>& ref : bodies) {
        // Appends without clearing, so a caller that reuses a vector must empty it first, as
        // RandomPush does.
        if (engine::Rigidbody* body = ref.Get(); body != nullptr && !body->IsDestroying()) out.push_back(body);
    }
}

void RagdollController::RandomPush() {
    mBodyScratch.clear();
    GetBodies(mBodyScratch);
    if (mBodyScratch.empty()) return;
    // The result is used directly as an index, so this relies on Range leaving out its upper
    // bound.
    const int index = MyRandom::Range(0, static_cast<int>(mBodyScratch.size()));
    mBodyScratch[static_cast<size_t>(index)]->AddForce(kRandomPushForce);
}

void RagdollController::RemoveFromSimulation() {
    for (const engine::Ref<engine::Rigidbody>& ref : bodies) {
        engine::Rigidbody* body = ref.Get();
        if (body == nullptr || body->IsDestroying()) continue;
        // Unlike SetRagdolled(false), this leaves the main collider and the animator alone, so
        // isRagdolled still answers true afterwards.
        body->SetIsKinematic(true);
        mColliderScratch.clear();
        body->GetGameObject().GetComponents(mColliderScratch);
        for (engine::Collider* collider : mColliderScratch) collider->SetEnabled(false);
    }
}

void RagdollController::DisconnectHat() {
    std::vector<IHeroHatPart*> hats;
    GetGameObject().GetComponentsInChildren(hats, true);
    if (hats.empty()) return;
    engine::GameObject* dump = GetWorld().FindWithTag(kObjectsDumpTag);
    for (IHeroHatPart* hat : hats) {
        auto* component = dynamic_cast<engine::Component*>(hat);
        if (component == nullptr) continue;
        engine::GameObject& hatObject = component->GetGameObject();
        if (auto* body = hatObject.GetComponentInChildren<engine::Rigidbody>(true)) {
            // Taken off the list before the hat moves away, so a later SetRagdolled no longer
            // touches its body.
            std::erase_if(bodies, [body](const engine::Ref<engine::Rigidbody>& ref) { return ref.Get() == body; });
        }
        hatObject.GetTransform().SetParent(dump != nullptr ? &dump->GetTransform() : nullptr, true);
    }
}
