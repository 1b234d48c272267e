/*
 * Shows a sprite in the world as a tinted quad, using the ordinary mesh components and one
 * material of its own. Awake adds whichever of those components are missing, and it and both
 * setters finish in Apply, which builds the whole material from the current sprite and colour.
 */
#include "engine/ui/SpriteRenderer.h"

#include "engine/components/MeshFilter.h"
#include "engine/components/MeshRenderer.h"
#include "engine/components/RenderSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/UiSystem.h"

namespace engine {

void SpriteRenderer::Awake() {
    // The quad is set only on a filter added here, so an existing filter keeps its mesh.
    if (GetComponent<MeshFilter>() == nullptr) GetGameObject().AddComponent<MeshFilter>()->mesh = "Primitive/Quad";
    if (GetComponent<MeshRenderer>() == nullptr) GetGameObject().AddComponent<MeshRenderer>();
    Apply();
}

void SpriteRenderer::OnDestroy() {
    RenderSystem* render = GetWorld().Service<RenderSystem>();
    // The material belongs to this component and is released only while the render system is still
    // available.
    if (render != nullptr && mMaterial.IsValid()) (void)render->Device().DestroyMaterial(mMaterial);
    mMaterial = {};
}

void SpriteRenderer::SetSprite(const std::string& path) {
    sprite = path;
    Apply();
}

void SpriteRenderer::SetColor(const Color& value) {
    color = value;
    Apply();
}

void SpriteRenderer::Apply() {
    RenderSystem* render = GetWorld().Service<RenderSystem>();
    UiSystem* ui = GetWorld().Service<UiSystem>();
    if (render == nullptr) return;
    Material material;
    material.Color = {color.r, color.g, color.b, color.a};
    material.IsLit = false;
    material.IsTransparent = true;
    material.IsDoubleSided = true;
    // With no interface system, path or loadable picture, the quad stays a plain rectangle of its
    // colour.
    if (ui != nullptr && !sprite.empty()) {
        if (const Sprite* picture = ui->Sprites().Get(sprite, kWorldRasterScale)) material.Texture = picture->Texture;
    }
    // Later calls update the same material, so its id stays valid for the renderer.
    if (!mMaterial.IsValid()) {
        mMaterial = render->Device().CreateMaterial(material);
    } else {
        (void)render->Device().SetMaterial(mMaterial, material);
    }
    if (MeshRenderer* renderer = GetComponent<MeshRenderer>()) renderer->SetSharedMaterial(mMaterial);
}

} // namespace engine
