#pragma once

#include <cstdint>
#include <optional>
#include <array>
#include <span>
#include <string_view>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/render/Aabb.h"
#include "engine/render/ColorGradingLut.h"
#include "engine/render/DrawBatcher.h"
#include "engine/render/FogSettings.h"
#include "engine/render/GlobalShaderValues.h"
#include "engine/render/LightSettings.h"
#include "engine/render/Material.h"
#include "engine/render/MeshData.h"
#include "engine/render/RenderIds.h"
#include "engine/render/ResourcePool.h"
#include "engine/render/UiDrawList.h"
#include "engine/render/WorldBend.h"

namespace engine {

struct RenderCamera;
struct DrawItem;

struct TextureInfo {
    int Width = 0;
    int Height = 0;
    // Colour buffer of a render target: shown like any texture, filled by a camera.
    bool IsRenderTarget = false;
};

struct RenderTargetInfo {
    int Width = 0;
    int Height = 0;
    TextureId Color;
};

struct FrameStats {
    uint32_t Cameras = 0;
    // Summed over the cameras of the frame.
    DrawStats Draws;
};

// What a device needs to draw one camera, after culling and batching.
struct CameraDrawData {
    glm::mat4 View{1.0f};
    glm::mat4 Projection{1.0f};
    glm::ivec2 TargetSize{0};
    // Pixels, bottom-left origin.
    glm::ivec4 Viewport{0};
    FogSettings Fog; // already switched off when the camera or the frame has no fog
    LightSettings Light;
    WorldBend Bend;
    std::span<const DrawBatch> Batches;
    std::span<const DrawInstance> Instances;
};

// The drawing backend. Resource tables, culling, batching and camera order live here, so the GL
// device and the headless null device keep identical state and answer queries alike; subclasses
// only mirror resources on the GPU and draw. Ids from one device mean nothing to another.
class RenderDevice {
public:
    RenderDevice(const RenderDevice&) = delete;
    RenderDevice& operator=(const RenderDevice&) = delete;
    virtual ~RenderDevice();

    // Invalid id (and a log line) when the data fails MeshData::IsValid.
    [[nodiscard]] MeshId CreateMesh(const MeshData& mesh);
    // Replaces the contents (dynamic meshes: trails, generated shapes); reuses the stored capacity.
    [[nodiscard]] bool UpdateMesh(MeshId id, const MeshData& mesh);
    const MeshData* GetMesh(MeshId id) const;
    std::optional<Aabb> GetMeshBounds(MeshId id) const;
    // Bounds are only used for culling; the game enlarges them so the bent world does not pop.
    [[nodiscard]] bool SetMeshBounds(MeshId id, const Aabb& bounds);
    bool DestroyMesh(MeshId id);

    [[nodiscard]] MaterialId CreateMaterial(const Material& material);
    [[nodiscard]] bool SetMaterial(MaterialId id, const Material& material);
    const Material* GetMaterial(MaterialId id) const;
    // A new material with the same values; invalid id when the source is unknown.
    [[nodiscard]] MaterialId CopyMaterial(MaterialId id);
    bool DestroyMaterial(MaterialId id);
    // One named value of a material, changed in place (no allocation once the name exists); false
    // for an unknown material.
    bool SetMaterialValue(MaterialId id, std::string_view name, const glm::vec4& value);
    [[nodiscard]] std::optional<glm::vec4> GetMaterialValue(MaterialId id, std::string_view name) const;
    // The texture's xy scale and zw offset, changed in place.
    bool SetMaterialTextureScaleOffset(MaterialId id, const glm::vec4& scaleOffset);

    // RGBA8 rows from the top. Invalid id when the size and the buffer disagree.
    [[nodiscard]] TextureId CreateTexture(int width, int height, std::span<const uint8_t> rgba);
    // Replaces every pixel of a texture of the same size; false when the id or the size is wrong.
    [[nodiscard]] bool UpdateTexture(TextureId id, std::span<const uint8_t> rgba);
    const TextureInfo* GetTexture(TextureId id) const;
    bool DestroyTexture(TextureId id);

    // Colour (RGBA8) and depth; its colour texture is GetRenderTarget(id)->Color.
    [[nodiscard]] RenderTargetId CreateRenderTarget(int width, int height);
    const RenderTargetInfo* GetRenderTarget(RenderTargetId id) const;
    bool DestroyRenderTarget(RenderTargetId id);

    void SetGlobalFloat(std::string_view name, float value) { mGlobals.SetFloat(name, value); }
    void SetGlobalVector(std::string_view name, const glm::vec4& value) { mGlobals.SetVector(name, value); }
    float GetGlobalFloat(std::string_view name, float fallback = 0.0f) const { return mGlobals.GetFloat(name, fallback); }
    const GlobalShaderValues& Globals() const { return mGlobals; }
    // The bend the shaders apply now, from "_CurveStrengthX", "_CurveStrengthY" and "_CurveScale".
    WorldBend CurrentBend() const;

    // What the screen shows where no camera draws (before the first camera exists, between scenes).
    void SetClearColor(const glm::vec4& color) { mClearColor = color; }
    const glm::vec4& ClearColor() const { return mClearColor; }
    // Samples per pixel of the screen's drawing: 0 without multisampling (the null device, or a
    // context that refused it).
    virtual int Multisamples() const { return 0; }

    void SetColorGradingLut(const ColorGradingLut& lut);
    const ColorGradingLut& GetColorGradingLut() const { return mLut; }
    void SetColorGrading(const ColorGradingSettings& settings) { mGrading = settings; }
    const ColorGradingSettings& GetColorGrading() const { return mGrading; }

    // Draws the enabled cameras in ascending Depth (ties keep list order), each with its hooks.
    // Hooks may change the fog and light the following cameras get; items and cameras are read only.
    void RenderFrame(std::span<const RenderCamera> cameras, std::span<const DrawItem> items, const LightSettings& light,
                     const FogSettings& fog);
    // Asking for the statistics turns draw lists on for the frames after (see SetDrawListsOnDemand).
    const FrameStats& LastFrameStats() const {
        mDrawListsAsked = true;
        return mStats;
    }

    // A headless device may skip culling and batching, which nobody sees, until something asks
    // for the result: statistics, a pixel read-back or RequestDrawLists. Hooks and camera order
    // run as always. Ignored by a device that draws.
    void SetDrawListsOnDemand(bool onDemand) { mDrawListsOnDemand = onDemand; }
    void RequestDrawLists() { mDrawListsAsked = true; }
    bool WantsDrawLists() const { return !IsHeadless() || !mDrawListsOnDemand || mDrawListsAsked; }

    // The interface drawn over the cameras of the following frames until replaced; nullptr for none.
    // The list must outlive its use (the interface layer owns it).
    void SetOverlay(const UiDrawList* overlay) { mOverlay = overlay; }
    const UiDrawList* Overlay() const { return mOverlay; }

    // RGBA8, rows from the top, resized to width * height * 4 (capacity is reused). No target: the
    // screen as the last frame left it, grading included (a screenshot). False when the target is
    // unknown or no frame was drawn at the current screen size.
    [[nodiscard]] bool ReadPixels(RenderTargetId target, std::vector<uint8_t>& rgba, int& width, int& height);

    // A flat rectangle drawn over the finished frame (after grading), in pixels of the screen from
    // the bottom left: full-screen covers of the platform's simulated services.
    struct ScreenRect {
        int X = 0;
        int Y = 0;
        int Width = 0;
        int Height = 0;
        glm::vec3 Colour{0.0f};
    };
    static constexpr size_t kMaxScreenRects = 4;
    // Kept for every frame until changed; rectangles past kMaxScreenRects are dropped.
    void SetScreenRects(std::span<const ScreenRect> rects);
    std::span<const ScreenRect> ScreenRects() const { return {mScreenRects.data(), mScreenRectCount}; }

    // Pixels of the screen (the window's drawable size, or the null device's set size).
    virtual glm::ivec2 ScreenSize() const = 0;
    virtual bool IsHeadless() const = 0;

protected:
    RenderDevice();

    virtual void OnMeshChanged(MeshId, const MeshData&) {}
    virtual void OnMeshDestroyed(MeshId) {}
    virtual void OnTextureCreated(TextureId, const TextureInfo&, std::span<const uint8_t>) {}
    virtual void OnTextureUpdated(TextureId, const TextureInfo&, std::span<const uint8_t>) {}
    virtual void OnTextureDestroyed(TextureId) {}
    virtual void OnRenderTargetCreated(RenderTargetId, const RenderTargetInfo&) {}
    virtual void OnRenderTargetDestroyed(RenderTargetId) {}
    virtual void OnColorGradingLutChanged(const ColorGradingLut&) {}
    virtual void BeginFrame() {}
    virtual void DrawCamera(const RenderCamera& camera, const CameraDrawData& data) = 0;
    virtual void EndFrame() {}
    // Called with a target that exists (or none for the screen); fills rows from the top.
    virtual bool ReadTargetPixels(RenderTargetId target, std::vector<uint8_t>& rgba, int width, int height) = 0;

private:
    std::array<ScreenRect, kMaxScreenRects> mScreenRects{};
    size_t mScreenRectCount = 0;
    ResourcePool<MeshData> mMeshes;
    ResourcePool<Material> mMaterials;
    ResourcePool<TextureInfo> mTextures;
    ResourcePool<RenderTargetInfo> mTargets;
    GlobalShaderValues mGlobals;
    ColorGradingLut mLut = ColorGradingLut::Identity(16);
    ColorGradingSettings mGrading;
    // One per camera slot of the frame (in depth order), so each keeps its own last sort.
    std::vector<DrawBatcher> mBatchers;
    glm::vec4 mClearColor{0.0f, 0.0f, 0.0f, 1.0f};
    std::vector<uint32_t> mCameraOrder;
    FrameStats mStats;
    bool mDrawListsOnDemand = false;
    mutable bool mDrawListsAsked = false;
    const UiDrawList* mOverlay = nullptr;
};

} // namespace engine
