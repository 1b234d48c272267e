#pragma once

#include "engine/assets/Color.h"
#include "engine/assets/FieldSet.h"
#include "engine/render/Aabb.h"
#include "engine/render/RenderIds.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

#include <glm/vec3.hpp>

#include <optional>
#include <string>
#include <vector>

namespace engine {

class RenderSystem;
class Transform;
struct DrawItem;

// One rigid piece of a skinned mesh: a mesh that follows one bone, at an offset, in its own colour.
struct SkinnedMeshPart {
    std::string mesh = "Primitive/Box";
    // Path of the bone below the renderer's root bone ("Pelvis/LegL"); empty is the root bone itself.
    std::string bone;
    glm::vec3 position{0.0f};
    glm::vec3 rotation{0.0f}; // Euler degrees
    glm::vec3 scale{1.0f};
    Color color{1.0f, 1.0f, 1.0f, 1.0f};

    static void DeclareFields(FieldSet<SkinnedMeshPart>& f) {
        f.Add("mesh", &SkinnedMeshPart::mesh)
            .Add("bone", &SkinnedMeshPart::bone)
            .Add("position", &SkinnedMeshPart::position)
            .Add("rotation", &SkinnedMeshPart::rotation)
            .Add("scale", &SkinnedMeshPart::scale)
            .Add("color", &SkinnedMeshPart::color);
    }
};

// A mesh bent by a skeleton, built from our own rigid meshes: every part follows one bone of the
// skeleton under `rootBone` (the renderer's parent when not set) and has its own colour; all parts
// share one material. The whole figure is culled as one by its local bounds, in the renderer
// object's space; a figure whose bones swing far out can have them enlarged.
class SkinnedMeshRenderer : public Component {
public:
    static constexpr const char* kTypeName = "SkinnedMeshRenderer";

    std::string material;
    Ref<GameObject> rootBone;
    std::vector<SkinnedMeshPart> parts;
    // When not authored, the bounds are those of the parts in the pose they have when first drawn.
    std::optional<glm::vec3> boundsCenter;
    std::optional<glm::vec3> boundsExtents;

    static void DeclareFields(FieldSet<SkinnedMeshRenderer>& f) {
        f.Add("material", &SkinnedMeshRenderer::material)
            .Add("rootBone", &SkinnedMeshRenderer::rootBone)
            .Add("parts", &SkinnedMeshRenderer::parts)
            .Add("boundsCenter", &SkinnedMeshRenderer::boundsCenter)
            .Add("boundsExtents", &SkinnedMeshRenderer::boundsExtents);
    }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    [[nodiscard]] MaterialId SharedMaterial() const { return mMaterial; }
    void SetSharedMaterial(MaterialId material) { mMaterial = material; }

    // Local-space culling bounds, read and set.
    [[nodiscard]] Aabb LocalBounds();
    void SetLocalBounds(const Aabb& bounds);

    [[nodiscard]] int PartCount() const { return static_cast<int>(parts.size()); }
    // The world matrix a part is drawn with this frame (identity for a part without its bone).
    [[nodiscard]] glm::mat4 PartWorldMatrix(int index);
    // The bone a part follows, or nullptr when the bone is missing.
    [[nodiscard]] Transform* PartBone(int index);

    // Appends one draw item per part that has a mesh and a bone; returns how many.
    int Fill(std::vector<DrawItem>& out);

private:
    void Bind();
    Transform* Root();

    RenderSystem* mSystem = nullptr;
    MaterialId mMaterial;
    std::vector<MeshId> mMeshes;
    std::vector<Ref<GameObject>> mBones;
    std::vector<glm::mat4> mOffsets;
    std::optional<Aabb> mLocalBounds;
    bool mBound = false;
};

} // namespace engine
