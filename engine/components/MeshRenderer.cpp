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
    if (mSystem != nullptr) mMaterial = mSystem->LoadMaterial(material);
}

void MeshRenderer::OnEnable() {
    if (mSystem != nullptr) mSystem->Register(*this);
}

void MeshRenderer::OnDisable() {
    if (mSystem != nullptr) mSystem->Unregister(*this);
}

bool MeshRenderer::Fill(DrawItem& out) {
    MeshFilter* filter = mFilter.Get();
    if (filter == nullptr) {
        filter = GetComponent<MeshFilter>();
        mFilter.Reset(filter);
    }
    if (filter == nullptr || !filter->Mesh().IsValid()) return false;
    if (!mSystem->Device().GetMeshBounds(filter->Mesh())) return false;
    const Aabb bounds = filter->Bounds();
    out.Mesh = filter->Mesh();
    out.Material = mMaterial;
    out.World = GetTransform().LocalToWorldMatrix();
    out.HasColorOverride = color.has_value();
    if (color) out.ColorOverride = {color->r, color->g, color->b, color->a};
    out.Layer = static_cast<uint32_t>(GetGameObject().Layer());
    out.WorldBounds = bounds.Transformed(out.World);
    return true;
}

} // namespace engine
