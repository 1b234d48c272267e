#include "engine/components/RenderSystem.h"

#include "engine/assets/Resources.h"
#include "engine/components/Camera.h"
#include "engine/components/Light.h"
#include "engine/components/MaterialRecord.h"
#include "engine/components/MeshRenderer.h"
#include "engine/components/ParticleSystem.h"
#include "engine/components/SkinnedMeshRenderer.h"
#include "engine/fx/ParticleDraw.h"
#include "engine/log/Log.h"
#include "engine/render/ImageFile.h"
#include "engine/render/MeshPrimitives.h"
#include "engine/scene/GameObject.h"

#include <algorithm>

namespace engine {

RenderSystem::RenderSystem(std::unique_ptr<RenderDevice> device, Resources& resources)
    : mDevice(std::move(device)), mResources(resources) {
    mDefaultMaterial = mDevice->CreateMaterial(Material{});
    Material particles;
    particles.IsLit = false;
    particles.IsTransparent = true;
    particles.IsDoubleSided = true;
    mParticleMaterial = mDevice->CreateMaterial(particles);
    mQuad = mDevice->CreateMesh(MakeQuad());
    mCameras.reserve(8);
    mRenderers.reserve(4096);
    mParticles.reserve(256);
    mFrameCameras.reserve(8);
    mItems.reserve(8192);
}

RenderSystem::~RenderSystem() = default;

MeshId RenderSystem::LoadMesh(std::string_view path) {
    if (auto it = mMeshes.find(path); it != mMeshes.end()) return it->second;
    const std::string key(path);
    MeshId id;
    if (path == "Primitive/Box") {
        id = mDevice->CreateMesh(MakeBox());
    } else if (path == "Primitive/Sphere") {
        id = mDevice->CreateMesh(MakeSphere());
    } else if (path == "Primitive/Capsule") {
        id = mDevice->CreateMesh(MakeCapsule());
    } else if (path == "Primitive/Cylinder") {
        id = mDevice->CreateMesh(MakeCylinder());
    } else if (path == "Primitive/Plane") {
        id = mDevice->CreateMesh(MakePlane());
    } else if (path == "Primitive/Quad") {
        id = mQuad;
    } else {
        LogError("Mesh not found: " + key);
    }
    mMeshes[key] = id;
    return id;
}

MaterialId RenderSystem::LoadMaterial(std::string_view path) {
    if (path.empty()) return mDefaultMaterial;
    if (auto it = mMaterials.find(path); it != mMaterials.end()) return it->second;
    const std::string key(path);
    MaterialId id = mDefaultMaterial;
    if (const MaterialRecord* record = mResources.Load<MaterialRecord>(path)) {
        Material material;
        material.Color = {record->color.r, record->color.g, record->color.b, record->color.a};
        material.IsLit = record->lit;
        material.IsTransparent = record->transparent;
        material.IsWorldBent = record->worldBent;
        material.IsDoubleSided = record->doubleSided;
        material.TextureScaleOffset = {record->textureScale, record->textureOffset};
        for (const auto& [name, value] : record->floats) material.SetValue(name, glm::vec4(value, 0.0f, 0.0f, 0.0f));
        for (const auto& [name, value] : record->colors) material.SetValue(name, {value.r, value.g, value.b, value.a});
        for (const auto& [name, value] : record->vectors) material.SetValue(name, value);
        if (!record->texture.empty()) {
            auto file = mResources.Find(record->texture, ResourceKind::Sprite);
            auto image = file ? LoadImageRgba(*file) : std::nullopt;
            if (image) {
                material.Texture = mDevice->CreateTexture(image->Width, image->Height, image->Pixels);
            } else {
                LogError("Texture not found: " + record->texture);
            }
        }
        id = mDevice->CreateMaterial(material);
    } else {
        LogError("Material not found: " + key);
    }
    mMaterials[key] = id;
    return id;
}

template <class T> void RenderSystem::Remove(std::vector<T*>& list, T* item) {
    // Order matters for cameras of equal depth and for reproducible batching, so no swap-and-pop.
    auto it = std::find(list.begin(), list.end(), item);
    if (it != list.end()) list.erase(it);
}

void RenderSystem::Register(Camera& camera) { mCameras.push_back(&camera); }
void RenderSystem::Unregister(Camera& camera) { Remove(mCameras, &camera); }
void RenderSystem::Register(MeshRenderer& renderer) { mRenderers.push_back(&renderer); }
void RenderSystem::Unregister(MeshRenderer& renderer) { Remove(mRenderers, &renderer); }
void RenderSystem::Register(SkinnedMeshRenderer& renderer) { mSkinnedRenderers.push_back(&renderer); }
void RenderSystem::Unregister(SkinnedMeshRenderer& renderer) { Remove(mSkinnedRenderers, &renderer); }
void RenderSystem::Register(ParticleSystem& system) { mParticles.push_back(&system); }
void RenderSystem::Unregister(ParticleSystem& system) { Remove(mParticles, &system); }
void RenderSystem::Register(Light& light) { mLights.push_back(&light); }
void RenderSystem::Unregister(Light& light) { Remove(mLights, &light); }

Camera* RenderSystem::MainCamera() const {
    Camera* best = nullptr;
    for (Camera* camera : mCameras) {
        if (!camera->GetGameObject().CompareTag("MainCamera")) continue;
        if (best == nullptr || camera->depth < best->depth) best = camera;
    }
    return best;
}

const std::vector<DrawItem>& RenderSystem::LastDrawItems() {
    RequestDrawLists();
    if (!mItemsBuilt) FillItems();
    return mItems;
}

void RenderSystem::RequestDrawLists() { mDevice->RequestDrawLists(); }

void RenderSystem::Render() {
    mFrameCameras.clear();
    for (Camera* camera : mCameras) camera->Fill(mFrameCameras.emplace_back());

    if (mDevice->WantsDrawLists()) {
        FillItems();
    } else {
        mItems.clear();
        mItemsBuilt = false;
    }

    LightSettings light;
    light.AmbientColor = mSettings.AmbientColor;
    if (!mLights.empty()) {
        const Light& sun = *mLights.front();
        light.Direction = sun.GetTransform().Forward();
        light.Color = {sun.color.r, sun.color.g, sun.color.b, sun.color.a};
        light.Intensity = sun.intensity;
    }
    mDevice->RenderFrame(mFrameCameras, mItems, light, mSettings.Fog);
    // The hooks captured component pointers; drop them before the components can go away.
    for (RenderCamera& camera : mFrameCameras) {
        camera.OnPreRender = nullptr;
        camera.OnPostRender = nullptr;
    }
}

void RenderSystem::FillItems() {
    mItemsBuilt = true;
    mItems.clear();
    for (MeshRenderer* renderer : mRenderers) {
        DrawItem item;
        if (renderer->Fill(item)) mItems.push_back(item);
    }
    for (SkinnedMeshRenderer* renderer : mSkinnedRenderers) renderer->Fill(mItems);
    if (!mParticles.empty() && !mFrameCameras.empty()) {
        // Billboards face the main camera (or the first one); other cameras see them at an angle.
        Camera* main = MainCamera();
        const glm::quat facing = main ? main->GetTransform().Rotation() : mFrameCameras.front().Rotation;
        for (ParticleSystem* system : mParticles) {
            if (const ParticleSystemState* state = system->State(); state != nullptr && state->IsAlive()) {
                AppendParticleBillboards(*state, facing, mQuad, mParticleMaterial,
                                         static_cast<uint32_t>(system->GetGameObject().Layer()), mItems);
            }
        }
    }
}

} // namespace engine
