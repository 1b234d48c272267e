#pragma once

#include "engine/render/DrawItem.h"
#include "engine/render/FogSettings.h"
#include "engine/render/LightSettings.h"
#include "engine/render/RenderCamera.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderIds.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

class Camera;
class Light;
class MeshRenderer;
class ParticleSystem;
class SkinnedMeshRenderer;
class Resources;
class World;

// The scene's fog and ambient light, as a scene sets them (SceneRenderSettings) or the game changes them.
struct RenderSettings {
    FogSettings Fog;
    glm::vec4 AmbientColor{0.45f, 0.45f, 0.5f, 1.0f};
};

// Turns the scene's cameras, renderers, lights and particles into one frame for the render device,
// once per frame in the world's Render phase. Owns the device and the loaded meshes and materials.
// Components register themselves while enabled, so nothing searches the scene per frame.
class RenderSystem {
public:
    RenderSystem(std::unique_ptr<RenderDevice> device, Resources& resources);
    ~RenderSystem();

    RenderDevice& Device() { return *mDevice; }
    RenderSettings& Settings() { return mSettings; }

    // "Primitive/Box", "Primitive/Sphere", "Primitive/Capsule", "Primitive/Cylinder", "Primitive/Plane",
    // "Primitive/Quad", or a mesh asset path; cached. Invalid id (logged once) when unknown.
    // segments splits a box or plane along its local axes (see BendSegments).
    MeshId LoadMesh(std::string_view path, const glm::ivec3& segments = glm::ivec3(1));
    // A material record ("Materials/Road"); cached and shared. The default material when empty or missing.
    MaterialId LoadMaterial(std::string_view path);
    MaterialId DefaultMaterial() const { return mDefaultMaterial; }
    MaterialId ParticleMaterial() const { return mParticleMaterial; }
    // A material whose "texture" is this name gets the engine's soft round sprite: white, opaque in
    // the middle and fading to nothing at the rim (particles and blob shadows use it).
    static constexpr const char* kSoftDiscTexture = "Builtin/SoftDisc";

    void Register(Camera& camera);
    void Unregister(Camera& camera);
    void Register(MeshRenderer& renderer);
    void Unregister(MeshRenderer& renderer);
    void Register(SkinnedMeshRenderer& renderer);
    void Unregister(SkinnedMeshRenderer& renderer);
    void Register(ParticleSystem& system);
    void Unregister(ParticleSystem& system);
    void Register(Light& light);
    void Unregister(Light& light);

    // The enabled camera tagged "MainCamera" with the lowest depth, or nullptr.
    Camera* MainCamera() const;
    const std::vector<Camera*>& Cameras() const { return mCameras; }

    // Builds and draws the frame. On a headless device with draw lists on demand, only the cameras
    // and their hooks run until something asks for draw lists.
    void Render();
    // This frame's draw list; asking for it builds it now if the frame skipped it, and turns draw
    // lists on for the frames after.
    const std::vector<DrawItem>& LastDrawItems();
    // Turns draw lists (culling, batching, statistics) on from the next frame, whatever the device.
    void RequestDrawLists();

private:
    template <class T> static void Remove(std::vector<T*>& list, T* item);

    std::unique_ptr<RenderDevice> mDevice;
    Resources& mResources;
    RenderSettings mSettings;
    // Looked up by the caller's view: a renderer waking on a warm frame (a body shown late) finds
    // its cached mesh and material without building a key.
    struct PathHash {
        using is_transparent = void;
        size_t operator()(std::string_view path) const { return std::hash<std::string_view>{}(path); }
    };
    std::unordered_map<std::string, MeshId, PathHash, std::equal_to<>> mMeshes;
    std::unordered_map<std::string, MaterialId, PathHash, std::equal_to<>> mMaterials;
    MaterialId mDefaultMaterial;
    MaterialId mParticleMaterial;
    MeshId mQuad;
    TextureId mSoftDisc;
    std::vector<Camera*> mCameras;
    std::vector<MeshRenderer*> mRenderers;
    std::vector<SkinnedMeshRenderer*> mSkinnedRenderers;
    std::vector<ParticleSystem*> mParticles;
    std::vector<Light*> mLights;
    std::vector<RenderCamera> mFrameCameras;
    std::vector<DrawItem> mItems;
    bool mItemsBuilt = false;

    void FillItems();
};

} // namespace engine
