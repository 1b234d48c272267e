/*
 * Keeps lists of the registered drawing components and turns them into one RenderFrame call per
 * frame. Render fills the frame's cameras first, then the draw items if the device wants them,
 * then the light, and hands the lot to the device. LastDrawItems can build the items after a frame
 * that skipped them, from the cameras that frame left behind. LoadMesh and LoadMaterial create
 * device resources on first request and answer later requests from maps keyed by path, failures
 * included. The component lists hold plain pointers, so a component must unregister before it is
 * destroyed.
 */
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
#include <cmath>
#include <vector>

namespace engine {

namespace {

// Alpha falls off smoothly from the middle to the rim: particles read as soft dots, not squares.
std::vector<uint8_t> SoftDiscPixels(int size) {
    // All four channels start at 255 and the loop changes only alpha, so the colour stays white
    // right out to the transparent rim.
    std::vector<uint8_t> rgba(static_cast<size_t>(size * size) * 4, 255);
    const float half = static_cast<float>(size) * 0.5f;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // The half pixel samples pixel centres, which keeps the disc symmetric: at size 64, x
            // = 0 gives -31.5 / 32 = -0.984 and x = 63 gives +0.984.
            const float dx = (static_cast<float>(x) + 0.5f - half) / half;
            const float dy = (static_cast<float>(y) + 0.5f - half) / half;
            // The corners lie outside the disc, at r of about 1.39 for size 64. Without the clamp
            // t would be -0.39 there and the smoothstep would give about 0.58, a visible corner
            // instead of an empty one.
            const float r = std::min(std::sqrt(dx * dx + dy * dy), 1.0f);
            const float t = 1.0f - r;
            const float alpha = t * t * (3.0f - 2.0f * t); // smoothstep from the rim inwards
            rgba[(static_cast<size_t>(y) * static_cast<size_t>(size) + static_cast<size_t>(x)) * 4 + 3] =
                static_cast<uint8_t>(std::lround(alpha * 255.0f));
        }
    }
    return rgba;
}

constexpr int kSoftDiscSize = 64;

} // namespace

RenderSystem::RenderSystem(std::unique_ptr<RenderDevice> device, Resources& resources)
    : mDevice(std::move(device)), mResources(resources) {
    mDefaultMaterial = mDevice->CreateMaterial(Material{});
    const std::vector<uint8_t> disc = SoftDiscPixels(kSoftDiscSize);
    // The disc texture has to exist before the particle material below takes its id, and
    // LoadMaterial later hands the same texture to records that name it.
    mSoftDisc = mDevice->CreateTexture(kSoftDiscSize, kSoftDiscSize, disc);
    Material particles;
    particles.IsLit = false;
    particles.IsTransparent = true;
    particles.IsDoubleSided = true;
    particles.Texture = mSoftDisc;
    mParticleMaterial = mDevice->CreateMaterial(particles);
    mQuad = mDevice->CreateMesh(MakeQuad());
    // Room for a typical scene, not a limit: the lists still grow beyond these counts.
    mCameras.reserve(8);
    mRenderers.reserve(4096);
    mParticles.reserve(256);
    mFrameCameras.reserve(8);
    mItems.reserve(8192);
}

RenderSystem::~RenderSystem() = default;

// Unsplit meshes are cached under the bare path and split ones under the path plus their counts,
// so "Primitive/Box" with segments (4, 1, 2) becomes "Primitive/Box#4x1x2" and the two never share
// an entry.
MeshId RenderSystem::LoadMesh(std::string_view path, const glm::ivec3& segments) {
    const bool isSplit = segments != glm::ivec3(1);
    // A mesh woken late in a run is found without building a key.
    if (!isSplit) {
        if (auto it = mMeshes.find(path); it != mMeshes.end()) return it->second;
    }
    std::string key(path);
    if (isSplit) {
        key += '#' + std::to_string(segments.x) + 'x' + std::to_string(segments.y) + 'x' + std::to_string(segments.z);
        if (auto it = mMeshes.find(key); it != mMeshes.end()) return it->second;
    }
    MeshId id;
    if (path == "Primitive/Quad") {
        // The quad made in the constructor is reused here whatever the segments, so quad renderers
        // and particle billboards share one mesh.
        id = mQuad;
    } else if (auto primitive = MakePrimitive(path, segments)) {
        id = mDevice->CreateMesh(*primitive);
    } else {
        LogError("Mesh not found: " + std::string(path));
    }
    // An unknown path is stored too, with its default id, so asking again finds the entry and
    // neither searches nor logs a second time.
    mMeshes[key] = id;
    return id;
}

// A missing record is cached as the default material, which also keeps its error to one line.
// Since results are cached by path, a record changed after its first load is not read again.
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
        // Material values are four-component vectors: a single float travels in x with the rest
        // zero.
        for (const auto& [name, value] : record->floats) material.SetValue(name, glm::vec4(value, 0.0f, 0.0f, 0.0f));
        for (const auto& [name, value] : record->colors) material.SetValue(name, {value.r, value.g, value.b, value.a});
        for (const auto& [name, value] : record->vectors) material.SetValue(name, value);
        if (record->texture == kSoftDiscTexture) {
            material.Texture = mSoftDisc;
        } else if (!record->texture.empty()) {
            auto file = mResources.Find(record->texture, ResourceKind::Sprite);
            auto image = file ? LoadImageRgba(*file) : std::nullopt;
            if (image) {
                material.Texture = mDevice->CreateTexture(image->Width, image->Height, image->Pixels);
            } else {
                // A missing texture costs only the texture: the material is still created with its
                // colour, flags and values, unlike a missing record, which falls back to the
                // default material.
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
        // The strict comparison lets the earliest registered camera win a tie: with depths 0, -1,
        // -1 the second one is returned.
        if (best == nullptr || camera->depth < best->depth) best = camera;
    }
    return best;
}

const std::vector<DrawItem>& RenderSystem::LastDrawItems() {
    RequestDrawLists();
    // After a skipped frame this builds from the components as they are now, with the cameras of
    // the last Render. The returned reference is to the shared list, which the next Render clears
    // or refills.
    if (!mItemsBuilt) FillItems();
    return mItems;
}

void RenderSystem::RequestDrawLists() { mDevice->RequestDrawLists(); }

void RenderSystem::Render() {
    // Cleared at the start of a frame rather than its end, because a later LastDrawItems still
    // needs these cameras for the billboards.
    mFrameCameras.clear();
    for (Camera* camera : mCameras) camera->Fill(mFrameCameras.emplace_back());

    if (mDevice->WantsDrawLists()) {
        FillItems();
    } else {
        // RenderFrame gets the list either way, so items from an earlier frame must not linger;
        // the flag tells LastDrawItems that it has to build.
        mItems.clear();
        mItemsBuilt = false;
    }

    LightSettings light;
    light.AmbientColor = mSettings.AmbientColor;
    // Only the light registered first lights the frame. With none registered, direction, colour
    // and intensity keep the LightSettings defaults, while the ambient colour still comes from the
    // settings.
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

// Expects mFrameCameras to be filled already. The order of the list is mesh renderers, then
// skinned ones, then particles, each in registration order.
void RenderSystem::FillItems() {
    mItemsBuilt = true;
    mItems.clear();
    for (MeshRenderer* renderer : mRenderers) {
        DrawItem item;
        // Fill may decline by returning false, and the renderer then adds nothing to the frame.
        if (renderer->Fill(item)) mItems.push_back(item);
    }
    for (SkinnedMeshRenderer* renderer : mSkinnedRenderers) renderer->Fill(mItems);
    // With no camera in the frame there is nothing for billboards to face, so particles are left
    // out altogether.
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
