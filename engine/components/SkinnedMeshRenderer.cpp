/*
 * Draws a figure as rigid parts that follow bones. Awake finds the render system and material,
 * enabling and disabling register and unregister the renderer, and Fill turns the parts into draw
 * items. Meshes, bones and offsets are bound once, on first need; part matrices are computed from
 * the live bones at each call, while the local bounds are kept after the first query.
 */
#include "engine/components/SkinnedMeshRenderer.h"

#include "engine/components/RenderSystem.h"
#include "engine/render/DrawItem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

void SkinnedMeshRenderer::Awake() {
    mSystem = GetWorld().Service<RenderSystem>();
    if (mSystem != nullptr) mMaterial = mSystem->LoadMaterial(material);
    // Both values are needed. With one missing, LocalBounds measures the parts unless
    // SetLocalBounds has supplied a box.
    if (boundsCenter && boundsExtents) mLocalBounds = Aabb::FromCenterExtents(*boundsCenter, *boundsExtents);
}

void SkinnedMeshRenderer::OnEnable() {
    if (mSystem != nullptr) mSystem->Register(*this);
}

void SkinnedMeshRenderer::OnDisable() {
    if (mSystem != nullptr) mSystem->Unregister(*this);
}

// Tries the authored bone, then the parent, then the renderer's own transform, so the result is
// never null.
Transform* SkinnedMeshRenderer::Root() {
    if (GameObject* root = rootBone.Get()) return &root->GetTransform();
    Transform* parent = GetTransform().Parent();
    return parent != nullptr ? parent : &GetTransform();
}

// Bones and meshes are looked up once; a template's torsos are all bound even while inactive.
void SkinnedMeshRenderer::Bind() {
    // An inactive renderer has not woken yet; its bounds may still be asked for.
    if (mSystem == nullptr) mSystem = GetWorld().Service<RenderSystem>();
    mBound = true;
    Transform* root = Root();
    // The three arrays share their index with parts and are sized only here, so the part list must
    // not grow after binding.
    mMeshes.assign(parts.size(), MeshId{});
    mBones.assign(parts.size(), Ref<GameObject>{});
    mOffsets.assign(parts.size(), glm::mat4(1.0f));
    for (size_t i = 0; i < parts.size(); ++i) {
        const SkinnedMeshPart& part = parts[i];
        if (mSystem != nullptr) mMeshes[i] = mSystem->LoadMesh(part.mesh);
        // A path that finds no bone leaves the reference empty, and the part is then left out of
        // drawing and bounds.
        Transform* bone = part.bone.empty() ? root : root->Find(part.bone);
        if (bone != nullptr) mBones[i].Reset(&bone->GetGameObject());
        // Scale applies first, then rotation, then translation. Unrotated, a unit box with scale
        // (1, 2, 1) and position (0, 1, 0) spans y from 0 to 2 in bone space.
        mOffsets[i] = glm::translate(glm::mat4(1.0f), part.position) *
                      glm::mat4_cast(Transform::EulerToQuat(part.rotation)) *
                      glm::scale(glm::mat4(1.0f), part.scale);
    }
}

Transform* SkinnedMeshRenderer::PartBone(int index) {
    if (!mBound) Bind();
    if (index < 0 || index >= static_cast<int>(mBones.size())) return nullptr;
    GameObject* bone = mBones[static_cast<size_t>(index)].Get();
    return bone != nullptr ? &bone->GetTransform() : nullptr;
}

glm::mat4 SkinnedMeshRenderer::PartWorldMatrix(int index) {
    Transform* bone = PartBone(index);
    // A null bone also covers an index out of range, so the read of mOffsets below stays inside
    // the array.
    if (bone == nullptr) return glm::mat4(1.0f);
    return bone->LocalToWorldMatrix() * mOffsets[static_cast<size_t>(index)];
}

Aabb SkinnedMeshRenderer::LocalBounds() {
    if (mLocalBounds) return *mLocalBounds;
    if (!mBound) Bind();
    // The parts' unit meshes, in the pose of this moment, seen from the renderer object.
    const glm::mat4 toLocal = glm::inverse(GetTransform().LocalToWorldMatrix());
    Aabb bounds;
    bool any = false;
    for (int i = 0; i < PartCount(); ++i) {
        if (PartBone(i) == nullptr) continue;
        const Aabb unit{glm::vec3(-0.5f), glm::vec3(0.5f)};
        const Aabb part = unit.Transformed(toLocal * PartWorldMatrix(i));
        // The first part replaces the default box, so whatever that box holds cannot widen the
        // result.
        if (!any) {
            bounds = part;
            any = true;
        } else {
            bounds.Encapsulate(part.Min);
            bounds.Encapsulate(part.Max);
        }
    }
    // Room for the limbs to swing without the figure popping at the screen's edges.
    mLocalBounds = any ? bounds.Scaled(1.5f) : Aabb{};
    return *mLocalBounds;
}

void SkinnedMeshRenderer::SetLocalBounds(const Aabb& bounds) {
    mLocalBounds = bounds;
}

int SkinnedMeshRenderer::Fill(std::vector<DrawItem>& out) {
    if (mSystem == nullptr) return 0;
    if (!mBound) Bind();
    const Aabb worldBounds = LocalBounds().Transformed(GetTransform().LocalToWorldMatrix());
    const uint32_t layer = static_cast<uint32_t>(GetGameObject().Layer());
    int added = 0;
    for (int i = 0; i < PartCount(); ++i) {
        const size_t index = static_cast<size_t>(i);
        if (!mMeshes[index].IsValid() || PartBone(i) == nullptr) continue;
        DrawItem& item = out.emplace_back();
        item.Mesh = mMeshes[index];
        item.Material = mMaterial;
        item.World = PartWorldMatrix(i);
        const Color& color = parts[index].color;
        item.ColorOverride = {color.r, color.g, color.b, color.a};
        item.HasColorOverride = true;
        item.Layer = layer;
        // Each item carries the whole figure's box, so culling treats all parts alike.
        item.WorldBounds = worldBounds;
        ++added;
    }
    return added;
}

} // namespace engine
