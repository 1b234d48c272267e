#pragma once

#include "engine/assets/FieldSet.h"
#include "engine/render/RenderIds.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "run/IHeroModel.h"
#include "run/IRunnerModel.h"

#include <glm/vec3.hpp>

#include <string>
#include <vector>

namespace engine {
class Animator;
class GameObject;
class Resources;
}

class FacialAnimator;
class HeroHatController;
class HeroHeadController;
class HeroShaderController;
class HeroTorsoController;
class RagdollController;
struct DataFacePoses;

// Builds a hero model (the runner, the stage hero, the photo hero) from the worn item ids: swaps
// in the worn head and hat templates and shows the worn torso. Sits on the model's root.
class CharacterLoader : public engine::Component, public IRunnerModel, public IHeroModel {
public:
    engine::Ref<engine::GameObject> model;
    engine::Ref<engine::Animator> animator;
    engine::Ref<FacialAnimator> faceAnimator;
    engine::Ref<RagdollController> ragdollController;
    engine::Ref<HeroHeadController> headController;
    engine::Ref<HeroHatController> hatController;
    engine::Ref<HeroTorsoController> torsoController;
    // The paint tube slot stays empty until the tube exists.
    engine::Ref<engine::GameObject> tubeController;
    std::string facePoses; // resource path of a DataFacePoses asset
    glm::vec3 headScale{1.0f};
    glm::vec3 hatScale{1.0f};
    // Torso mesh first, then the head's and the hat's renderers (MeshRenderer or SkinnedMeshRenderer).
    std::vector<engine::Ref<engine::Component>> renderers;
    static inline int facePoseIndex = -1;

    static void DeclareFields(engine::FieldSet<CharacterLoader>& fields);

    void Awake() override;
    void Start() override;

    void Reload() override;
    void LoadHat();
    void LoadHead();
    void LoadTorso();
    void SetSnapshotPose(bool enable);

    [[nodiscard]] const DataFacePoses* Poses() const { return mPoses; }

    // IRunnerModel
    [[nodiscard]] IRunnerRagdoll* GetRagdoll() override;
    void SetRenderersEnabled(bool enabled) override;
    void SetPowerupShading(bool enabled) override;

    // IHeroModel
    [[nodiscard]] engine::Animator* GetAnimator() override;
    [[nodiscard]] IHeroFace* GetFace() override;
    [[nodiscard]] engine::Transform* GetHead() override;

private:
    void Prepare();
    void RebuildRenderers();
    void TakeFace();
    engine::Resources* resources() const;
    // The worn id of a kind, or "" when nothing is stored.
    static std::string WornHead();
    static std::string WornHat();
    static std::string WornTorso();
    // Makes the template in place of the old item, as its sibling with the old pose; nullptr when it did not load.
    engine::GameObject* Replace(engine::GameObject& old, const std::string& path, const glm::vec3& scale);
    // The made item, or nullptr when nothing changed.
    template <class Item>
    engine::GameObject* LoadItem(engine::Ref<Item>& slot, const std::string& worn, const glm::vec3& scale,
                                 const char* missingLog);

    bool mPrepared = false;
    const DataFacePoses* mPoses = nullptr;
    engine::MaterialId mTorsoMaterial; // this model's own copy, so one model's power-up look stays its own
};
