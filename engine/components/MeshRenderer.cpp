/*
 * Turns an object's mesh, material, colour and transform into a draw item. Awake finds the
 * RenderSystem and loads the material, enabling registers the renderer there, and Fill then
 * gathers the item from the MeshFilter beside it.
 */
#include "engine/components/MeshRenderer.h"

#include "engine/components/MeshFilter.h"
#include "engine/components/RenderSystem.h"
#include "engine/render/DrawItem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace engine {

void MeshRenderer::Awake() {
    mSystem = GetWorld().Service<RenderSystem>();
    if (mSystem != nullptr) mMaterial = mSystem->LoadMaterial(material);
}

void MeshRenderer::SetMaterialPath(const std::string& path) {
    material = path;
    // Before Awake only the path is stored, and Awake loads it.
    if (mSystem != nullptr) mMaterial = mSystem->LoadMaterial(material);
}

void MeshRenderer::OnEnable() {
    if (mSystem != nullptr) mSystem->Register(*this);
}

void MeshRenderer::OnDisable() {
    if (mSystem != nullptr) mSystem->Unregister(*this);
}

// Needs the RenderSystem found in Awake. Every failing check comes before the first write, so a
// false result leaves the item untouched.
bool MeshRenderer::Fill(DrawItem& out) {
    MeshFilter* filter = mFilter.Get();
    if (filter == nullptr) {
        filter = GetComponent<MeshFilter>();
        mFilter.Reset(filter);
    }
    if (filter == nullptr || !filter->Mesh().IsValid()) return false;
    const std::optional<Aabb> bounds = filter->Bounds(mSystem->Device());
    if (!bounds) return false;
    const Transform& transform = GetTransform();
    out.Mesh = filter->Mesh();
    out.Material = mMaterial;
    out.World = transform.LocalToWorldMatrix();
    out.HasColorOverride = color.has_value();
    if (color) out.ColorOverride = {color->r, color->g, color->b, color->a};
    out.Layer = static_cast<uint32_t>(GetGameObject().Layer());
    const uint32_t version = transform.WorldVersion();
    // The local bounds are compared too, because SetBounds or new mesh data can change them while
    // the transform's version stays the same.
    if (version != mCachedWorldVersion || bounds->Min != mCachedLocalBounds.Min || bounds->Max != mCachedLocalBounds.Max) {
        mCachedWorldVersion = version;
        mCachedLocalBounds = *bounds;
        mCachedWorldBounds = bounds->Transformed(out.World);
    }
    out.WorldBounds = mCachedWorldBounds;
    return true;
}

} // namespace engine
