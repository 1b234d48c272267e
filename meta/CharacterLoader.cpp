/*
 * Dresses a hero model in the worn head, hat and torso and hands its animator, face, ragdoll and
 * renderers to the run and the stage. Prepare runs once, finding the parts and recording the item
 * scales; Reload then swaps whatever differs from the worn ids and afterwards rebuilds the
 * renderer list and the ragdoll's bodies. Heads and hats are instantiated from templates and
 * replace the old object, while torsos are already children of the model and are only switched on
 * and off. The last photo pose is shared by all loaders, so two models avoid repeating each
 * other's pose.
 */
#include "meta/CharacterLoader.h"

#include "core/MyRandom.h"
#include "core/PlayerData.h"
#include "engine/assets/Resources.h"
#include "engine/components/Animator.h"
#include "engine/components/MeshRenderer.h"
#include "engine/components/RenderSystem.h"
#include "engine/components/SkinnedMeshRenderer.h"
#include "engine/log/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TemplateLoader.h"
#include "engine/scene/World.h"
#include "meta/DataFacePoses.h"
#include "meta/FacialAnimator.h"
#include "meta/HeroHatController.h"
#include "meta/HeroHeadController.h"
#include "meta/HeroShaderController.h"
#include "meta/HeroTorsoController.h"
#include "engine/components/Collider.h"
#include "engine/components/Rigidbody.h"
#include "run/RagdollController.h"

namespace {

// The draw in SetSnapshotPose gives 0 to 9, and 0, 1, 2, 3 and 4 pass: five of ten.
constexpr int kPoseChanceMax = 4; // of 0..9: about half the photos pose

// Entries may point to an item that Replace has just given up for destruction, so a missing or
// dying component is passed over.
void SetRenderer(engine::Component* component, bool enabled) {
    if (component != nullptr && !component->IsDestroying()) component->SetEnabled(enabled);
}

} // namespace

void CharacterLoader::DeclareFields(engine::FieldSet<CharacterLoader>& fields) {
    fields.Add("model", &CharacterLoader::model)
        .Add("headController", &CharacterLoader::headController)
        .Add("hatController", &CharacterLoader::hatController)
        .Add("torsoController", &CharacterLoader::torsoController)
        .Add("tubeController", &CharacterLoader::tubeController)
        .Add("facePoses", &CharacterLoader::facePoses);
}

// An unset model means the loader's own object, which the layer and face lookups then use as the
// root.
void CharacterLoader::Awake() {
    if (!model) model.Reset(&GetGameObject());
    renderers.reserve(32);
}

void CharacterLoader::Start() {
    Prepare();
    Reload();
}

engine::Resources* CharacterLoader::resources() const {
    return GetWorld().Service<engine::Resources>();
}

// Runs its body once, whoever asks first. The getters call it too, so they work before Start has
// run. The flag is set at the top, so a part that was not found is not searched for again here.
void CharacterLoader::Prepare() {
    if (mPrepared) return;
    mPrepared = true;
    engine::GameObject* root = model.Get();
    if (root == nullptr) root = &GetGameObject();
    auto* anim = root->GetComponent<engine::Animator>();
    // The root's own animator is preferred; the children, inactive ones included, are searched
    // only when it has none.
    if (anim == nullptr) anim = root->GetComponentInChildren<engine::Animator>(true);
    animator.Reset(anim);
    auto* ragdoll = root->GetComponentInChildren<RagdollController>(true);
    // The ragdoll may sit below the model or above it, so the parents are tried when the children
    // have none.
    if (ragdoll == nullptr) ragdoll = root->GetComponentInParent<RagdollController>(true);
    ragdollController.Reset(ragdoll);
    if (!facePoses.empty()) {
        // With no path or no resource service mPoses stays null, and SetSnapshotPose then counts
        // zero poses.
        if (engine::Resources* res = resources()) mPoses = res->Load<DataFacePoses>(facePoses);
    }
    TakeFace();
    // The scales are taken from the items first found on the model, before any swap. Each
    // replacement gets the same recorded scale, whatever its template carries.
    if (HeroHeadController* head = headController.Get()) headScale = head->GetTransform().LocalScale();
    if (HeroHatController* hat = hatController.Get()) hatScale = hat->GetTransform().LocalScale();
    // Bones, items and torsos all take the model's layer (the runner's, or the stage's).
    root->SetLayerRecursively(root->Layer());
}

// Looks under the head first and falls back to the whole model. It must run again after a head
// swap, since the face found earlier may belong to the head being destroyed; the new face also
// needs the poses handed over.
void CharacterLoader::TakeFace() {
    FacialAnimator* face = nullptr;
    if (HeroHeadController* head = headController.Get()) face = head->GetGameObject().GetComponentInChildren<FacialAnimator>(true);
    if (face == nullptr) {
        if (engine::GameObject* root = model.Get()) face = root->GetComponentInChildren<FacialAnimator>();
    }
    faceAnimator.Reset(face);
    if (face != nullptr) face->poses = mPoses;
}

std::string CharacterLoader::WornHead() {
    return PlayerData::instance != nullptr ? PlayerData::instance->GetHeroHead() : std::string();
}

std::string CharacterLoader::WornHat() {
    return PlayerData::instance != nullptr ? PlayerData::instance->GetHeroHat() : std::string();
}

std::string CharacterLoader::WornTorso() {
    return PlayerData::instance != nullptr ? PlayerData::instance->GetHeroTorso() : std::string();
}

// Safe to repeat: items already worn are left as they are. The three loads come before
// RebuildRenderers because the list must hold the new items' renderers, not those of the objects
// just replaced.
void CharacterLoader::Reload() {
    Prepare();
    LoadHat();
    LoadHead();
    LoadTorso();
    RebuildRenderers();
    // A new hat brings its own body: the ragdoll collects the bodies again, whether or not the
    // runner's own hero-change handler ran before this reload.
    if (RagdollController* ragdoll = ragdollController.Get()) {
        // The state is read before the refresh and applied after it, so newly collected bodies end
        // up in the same state as the rest.
        const bool on = ragdoll->isRagdolled();
        ragdoll->RefreshBodies();
        ragdoll->SetRagdolled(on);
    }
}

// Every failure returns before the old item is destroyed, so on nullptr the caller still owns a
// usable one. Position and rotation come from the old item, the scale from the caller.
engine::GameObject* CharacterLoader::Replace(engine::GameObject& old, const std::string& path, const glm::vec3& scale) {
    auto* loader = GetWorld().Service<engine::TemplateLoader>();
    if (loader == nullptr) return nullptr;
    engine::Transform& oldTransform = old.GetTransform();
    engine::GameObject* made = loader->Instantiate(path, oldTransform.Parent(), false);
    if (made == nullptr) return nullptr;
    engine::Transform& t = made->GetTransform();
    t.SetLocalPosition(oldTransform.LocalPosition());
    t.SetLocalRotation(oldTransform.LocalRotation());
    t.SetLocalScale(scale);
    const engine::GameObject* root = model.Get();
    // The template brings its own layer, so the whole new subtree is moved to the model's.
    made->SetLayerRecursively(root != nullptr ? root->Layer() : GetGameObject().Layer());
    GetWorld().Destroy(old);
    return made;
}

// Heads and hats load alike: the worn id (the default when none is stored), else the default with
// the kind's log line; the current item stays when even the default is missing.
template <class Item>
engine::GameObject* CharacterLoader::LoadItem(engine::Ref<Item>& slot, const std::string& worn, const glm::vec3& scale,
                                              const char* missingLog) {
    Item* current = slot.Get();
    engine::Resources* res = resources();
    // An empty slot is not filled: the current item supplies the parent and pose for its
    // replacement.
    if (current == nullptr || res == nullptr) return nullptr;
    const std::string id = worn.empty() ? Item::GetDefault() : worn;
    // Nullptr here means nothing changed, which also spares LoadHead from looking for the face
    // again.
    if (current->id() == id) return nullptr;
    std::optional<std::string> path = Item::Load(*res, id);
    if (!path) {
        engine::LogWarning(missingLog);
        // When the worn id cannot be found and the default is already on, there is nothing to
        // swap.
        if (current->id() == Item::GetDefault()) return nullptr;
        path = Item::Load(*res, Item::GetDefault());
    }
    if (!path) {
        engine::LogError("Hero: the default item " + Item::GetDefault() + " is missing, the current one stays");
        return nullptr;
    }
    // The old item is hidden while its replacement is made and shown again if none comes, so a
    // failed load leaves the model as it was.
    current->GetGameObject().SetActive(false);
    engine::GameObject* made = Replace(current->GetGameObject(), *path, scale);
    if (made == nullptr) {
        current->GetGameObject().SetActive(true);
        return nullptr;
    }
    // The slot must move to the new item now, because Replace has already marked the old one for
    // destruction.
    slot.Reset(made->GetComponent<Item>());
    return made;
}

void CharacterLoader::LoadHat() {
    LoadItem(hatController, WornHat(), hatScale, "No hat found, use default");
}

// The hat sits on the head's bone beside the head, not inside it, so it survives the swap.
void CharacterLoader::LoadHead() {
    // Only a real swap brings a new face, so it is looked up again only then.
    if (LoadItem(headController, WornHead(), headScale, "No head found, use default") != nullptr) TakeFace();
}

// Picks among the torsos already under this object, inactive ones included, so no template is
// loaded. An unknown id falls back to the default torso, and if that is absent too the current one
// stays.
void CharacterLoader::LoadTorso() {
    std::string id = WornTorso();
    if (id.empty()) id = HeroTorsoController::GetDefault();
    HeroTorsoController* current = torsoController.Get();
    if (current != nullptr && current->id() == id) return;
    std::vector<HeroTorsoController*> torsos;
    GetGameObject().GetComponentsInChildren(torsos, true);
    HeroTorsoController* next = nullptr;
    for (HeroTorsoController* torso : torsos) {
        if (torso->id() == id) {
            next = torso;
            break;
        }
    }
    if (next == nullptr) {
        engine::LogWarning("No torso found, use default");
        for (HeroTorsoController* torso : torsos) {
            if (torso->id() == HeroTorsoController::GetDefault()) {
                next = torso;
                break;
            }
        }
    }
    // Also covers a fallback that lands on the torso already shown, which must not be switched
    // off.
    if (next == nullptr || next == current) return;
    if (current != nullptr) current->GetGameObject().SetActive(false);
    const engine::GameObject* root = model.Get();
    next->GetGameObject().SetLayerRecursively(root != nullptr ? root->Layer() : GetGameObject().Layer());
    next->GetGameObject().SetActive(true);
    torsoController.Reset(next);
}

// Starts from an empty list, so it can follow every swap without keeping stale entries. The torso
// goes in first, then head, hat and tube.
void CharacterLoader::RebuildRenderers() {
    renderers.clear();
    std::vector<engine::MeshRenderer*> meshes;
    if (HeroTorsoController* torso = torsoController.Get()) {
        if (engine::SkinnedMeshRenderer* skinned = torso->GetRenderer()) {
            renderers.emplace_back(skinned);
            auto* system = GetWorld().Service<engine::RenderSystem>();
            // The copy is made once, from the first skinned torso met, and reused for later
            // torsos, so repeated reloads do not pile up materials.
            if (system != nullptr && !mTorsoMaterial.IsValid()) mTorsoMaterial = system->Device().CopyMaterial(skinned->SharedMaterial());
            if (mTorsoMaterial.IsValid()) skinned->SetSharedMaterial(mTorsoMaterial);
            // The shader controller must get the material actually on the mesh, which is the copy
            // when one could be made.
            if (auto* shader = GetComponent<HeroShaderController>()) shader->SetMaterial(skinned->SharedMaterial());
        }
    }
    if (HeroHeadController* head = headController.Get()) head->GetGameObject().GetComponentsInChildren(meshes, true);
    if (HeroHatController* hat = hatController.Get()) hat->GetGameObject().GetComponentsInChildren(meshes, true);
    if (engine::GameObject* tube = tubeController.Get()) tube->GetComponentsInChildren(meshes, true);
    for (engine::MeshRenderer* mesh : meshes) renderers.emplace_back(mesh);
}

IRunnerRagdoll* CharacterLoader::GetRagdoll() {
    Prepare();
    return ragdollController.Get();
}

void CharacterLoader::SetRenderersEnabled(bool enabled) {
    for (const engine::Ref<engine::Component>& renderer : renderers) SetRenderer(renderer.Get(), enabled);
}

void CharacterLoader::SetPowerupShading(bool enabled) {
    auto* shader = GetComponent<HeroShaderController>();
    if (shader == nullptr) return;
    if (enabled) {
        shader->StartPowerup();
    } else {
        shader->StopPowerup();
    }
}

engine::Animator* CharacterLoader::GetAnimator() {
    Prepare();
    return animator.Get();
}

IHeroFace* CharacterLoader::GetFace() {
    Prepare();
    return faceAnimator.Get();
}

// A head marked for destruction counts as no head, so callers do not attach to a transform about
// to vanish.
engine::Transform* CharacterLoader::GetHead() {
    HeroHeadController* head = headController.Get();
    return head != nullptr && !head->IsDestroying() ? &head->GetTransform() : nullptr;
}

// Switching on triggers the body pose and draws an eye pose; switching off returns to idle and
// ends the face's pose but keeps the index, so the next photo still knows the last one.
void CharacterLoader::SetSnapshotPose(bool enable) {
    Prepare();
    engine::Animator* anim = animator.Get();
    FacialAnimator* face = faceAnimator.Get();
    if (!enable) {
        if (anim != nullptr) anim->SetTrigger("idle");
        if (face != nullptr) face->StopPhotoPose();
        return;
    }
    if (anim != nullptr) anim->SetTrigger("snapshot_pose");
    const int r = MyRandom::Range(0, 10);
    const int count = mPoses != nullptr ? static_cast<int>(mPoses->facePoses.size()) : 0;
    // -1 stands for no eye pose. It is stored as well, so after such a photo no pose is excluded
    // from the next draw.
    int index = -1;
    if (r <= kPoseChanceMax && count > 0) {
        if (count == 1) {
            index = 0;
        } else {
            // Any other pose than the last: draw among count - 1 and step over the last one.
            index = MyRandom::Range(0, count - 1);
            // With 4 poses and 1 used last, the draw gives 0, 1 or 2: 0 stays, 1 becomes 2 and 2
            // becomes 3, so 1 cannot come up again.
            if (facePoseIndex >= 0 && index >= facePoseIndex) ++index;
        }
    }
    facePoseIndex = index;
    if (face != nullptr) face->StartPhotoPose(index);
}
