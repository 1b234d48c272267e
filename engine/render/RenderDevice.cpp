/*
 * Keeps the mesh, material, texture and target tables and runs the frame for any backend. Changes
 * to meshes, textures and targets are passed to the subclass through its On... methods; materials
 * have none, as the batchers get the material table itself. RenderFrame sorts the cameras by
 * depth, then for each one runs the pre-render hook, builds batches, hands a CameraDrawData to
 * DrawCamera and runs the post-render hook, all between BeginFrame and EndFrame. ReadPixels checks
 * the target and sizes the buffer before the subclass fills it.
 */
#include "engine/render/RenderDevice.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>

#include "engine/render/RenderCamera.h"
#include "engine/render/DrawItem.h"
#include "engine/render/RenderLog.h"

namespace engine {

namespace {

// Hooks are game code; a throw must not leave the frame, so it is logged and the frame goes on.
void RunHook(const CameraHook& hook, CameraRenderContext& context) {
    // An unset hook is normal. Calling an empty std::function would throw and log an error for
    // that camera each frame.
    if (!hook) {
        return;
    }
    // Fog or light changes made before a throw stay in the context, so following cameras still see
    // them.
    try {
        hook(context);
    } catch (const std::exception& e) {
        RenderLogError(std::string("camera hook threw: ") + e.what());
    } catch (...) {
        RenderLogError("camera hook threw");
    }
}

} // namespace

RenderDevice::RenderDevice() {
    // Zero strengths keep CurrentBend flat until the game sets the curve globals.
    mGlobals.SetFloat(kCurveStrengthXName, 0.0f);
    mGlobals.SetFloat(kCurveStrengthYName, 0.0f);
    mGlobals.SetFloat(kCurveScaleName, kDefaultCurveScale);
    mBatchers.reserve(16);
    mCameraOrder.reserve(16);
}

RenderDevice::~RenderDevice() = default;

MeshId RenderDevice::CreateMesh(const MeshData& mesh) {
    if (!mesh.IsValid()) {
        RenderLogError("CreateMesh: invalid mesh data (index or attribute counts)");
        return {};
    }
    const MeshId id{mMeshes.Add(mesh)};
    // A full pool gives id 0, which goes back to the caller without the subclass hearing of it.
    // The subclass gets the stored copy, not the caller's mesh.
    if (id.IsValid()) {
        OnMeshChanged(id, *mMeshes.Get(id.Value));
    }
    return id;
}

bool RenderDevice::UpdateMesh(MeshId id, const MeshData& mesh) {
    MeshData* stored = mMeshes.Get(id.Value);
    // Both checks come before the first assignment, so refused data leaves the old mesh whole.
    if (stored == nullptr || !mesh.IsValid()) {
        return false;
    }
    // Element-wise assignment keeps the stored vectors' capacity.
    stored->Positions.assign(mesh.Positions.begin(), mesh.Positions.end());
    stored->Normals.assign(mesh.Normals.begin(), mesh.Normals.end());
    stored->Uvs.assign(mesh.Uvs.begin(), mesh.Uvs.end());
    stored->Colors.assign(mesh.Colors.begin(), mesh.Colors.end());
    stored->Indices.assign(mesh.Indices.begin(), mesh.Indices.end());
    stored->Bounds = mesh.Bounds;
    OnMeshChanged(id, *stored);
    return true;
}

const MeshData* RenderDevice::GetMesh(MeshId id) const {
    return mMeshes.Get(id.Value);
}

std::optional<Aabb> RenderDevice::GetMeshBounds(MeshId id) const {
    const MeshData* mesh = mMeshes.Get(id.Value);
    if (mesh == nullptr) {
        return std::nullopt;
    }
    return mesh->Bounds;
}

bool RenderDevice::SetMeshBounds(MeshId id, const Aabb& bounds) {
    MeshData* mesh = mMeshes.Get(id.Value);
    if (mesh == nullptr) {
        return false;
    }
    // The subclass is not told, since no vertex data changes. A later UpdateMesh overwrites these
    // bounds with those of its own mesh, so enlarged bounds must be set again after it.
    mesh->Bounds = bounds;
    return true;
}

bool RenderDevice::DestroyMesh(MeshId id) {
    if (!mMeshes.Remove(id.Value)) {
        return false;
    }
    // The id is already dead here: GetMesh returns null inside OnMeshDestroyed, so a subclass must
    // find its own data by the id alone. Textures work the same way.
    OnMeshDestroyed(id);
    return true;
}

MaterialId RenderDevice::CreateMaterial(const Material& material) {
    return MaterialId{mMaterials.Add(material)};
}

bool RenderDevice::SetMaterial(MaterialId id, const Material& material) {
    Material* stored = mMaterials.Get(id.Value);
    if (stored == nullptr) {
        return false;
    }
    *stored = material;
    return true;
}

const Material* RenderDevice::GetMaterial(MaterialId id) const {
    return mMaterials.Get(id.Value);
}

MaterialId RenderDevice::CopyMaterial(MaterialId id) {
    const Material* source = mMaterials.Get(id.Value);
    if (source == nullptr) {
        return {};
    }
    const Material copy = *source; // Add may reallocate the table under source
    return MaterialId{mMaterials.Add(copy)};
}

bool RenderDevice::DestroyMaterial(MaterialId id) {
    return mMaterials.Remove(id.Value);
}

bool RenderDevice::SetMaterialValue(MaterialId id, std::string_view name, const glm::vec4& value) {
    Material* stored = mMaterials.Get(id.Value);
    if (stored == nullptr) {
        return false;
    }
    stored->SetValue(name, value);
    return true;
}

// An unknown material and an unknown name both give nullopt.
std::optional<glm::vec4> RenderDevice::GetMaterialValue(MaterialId id, std::string_view name) const {
    const Material* stored = mMaterials.Get(id.Value);
    const glm::vec4* value = stored != nullptr ? stored->FindValue(name) : nullptr;
    if (value == nullptr) {
        return std::nullopt;
    }
    return *value;
}

bool RenderDevice::SetMaterialTextureScaleOffset(MaterialId id, const glm::vec4& scaleOffset) {
    Material* stored = mMaterials.Get(id.Value);
    if (stored == nullptr) {
        return false;
    }
    stored->TextureScaleOffset = scaleOffset;
    return true;
}

TextureId RenderDevice::CreateTexture(int width, int height, std::span<const uint8_t> rgba) {
    // The sign checks come first because a negative side would become a huge size_t. The product
    // is taken in size_t, as a large image would overflow int. A 2x2 texture needs 2 * 2 * 4 = 16
    // bytes.
    if (width <= 0 || height <= 0 || rgba.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
        RenderLogError("CreateTexture: pixel buffer does not match " + std::to_string(width) + "x" +
                       std::to_string(height));
        return {};
    }
    const TextureInfo info{width, height, false};
    const TextureId id{mTextures.Add(info)};
    if (id.IsValid()) {
        OnTextureCreated(id, info, rgba);
    }
    return id;
}

bool RenderDevice::UpdateTexture(TextureId id, std::span<const uint8_t> rgba) {
    const TextureInfo* info = mTextures.Get(id.Value);
    if (info == nullptr || info->IsRenderTarget ||
        rgba.size() != static_cast<size_t>(info->Width) * static_cast<size_t>(info->Height) * 4) {
        return false;
    }
    OnTextureUpdated(id, *info, rgba);
    return true;
}

const TextureInfo* RenderDevice::GetTexture(TextureId id) const {
    return mTextures.Get(id.Value);
}

bool RenderDevice::DestroyTexture(TextureId id) {
    const TextureInfo* info = mTextures.Get(id.Value);
    // A target's colour buffer goes with its target.
    if (info == nullptr || info->IsRenderTarget) {
        return false;
    }
    mTextures.Remove(id.Value);
    OnTextureDestroyed(id);
    return true;
}

RenderTargetId RenderDevice::CreateRenderTarget(int width, int height) {
    constexpr int kMaxSide = 8192;
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) {
        RenderLogError("CreateRenderTarget: bad size " + std::to_string(width) + "x" + std::to_string(height));
        return {};
    }
    const TextureInfo textureInfo{width, height, true};
    // The colour buffer gets its own texture entry, so materials can use it by id. Its render
    // target flag makes UpdateTexture and DestroyTexture refuse it, and only OnRenderTargetCreated
    // is raised for the pair.
    const TextureId color{mTextures.Add(textureInfo)};
    const RenderTargetInfo info{width, height, color};
    const RenderTargetId id{mTargets.Add(info)};
    OnRenderTargetCreated(id, info);
    return id;
}

const RenderTargetInfo* RenderDevice::GetRenderTarget(RenderTargetId id) const {
    return mTargets.Get(id.Value);
}

bool RenderDevice::DestroyRenderTarget(RenderTargetId id) {
    const RenderTargetInfo* info = mTargets.Get(id.Value);
    if (info == nullptr) {
        return false;
    }
    const TextureId color = info->Color;
    // Called while both entries still exist, unlike the mesh and texture calls, so the subclass
    // can still look up the target and its colour texture.
    OnRenderTargetDestroyed(id);
    mTextures.Remove(color.Value);
    mTargets.Remove(id.Value);
    return true;
}

WorldBend RenderDevice::CurrentBend() const {
    return {mGlobals.GetFloat(kCurveStrengthXName), mGlobals.GetFloat(kCurveStrengthYName),
            mGlobals.GetFloat(kCurveScaleName, kDefaultCurveScale)};
}

void RenderDevice::SetColorGradingLut(const ColorGradingLut& lut) {
    mLut = lut;
    OnColorGradingLutChanged(mLut);
}

void RenderDevice::RenderFrame(std::span<const RenderCamera> cameras, std::span<const DrawItem> items,
                               const LightSettings& light, const FogSettings& fog) {
    mStats = FrameStats{};
    mCameraOrder.clear();
    for (uint32_t i = 0; i < cameras.size(); ++i) {
        mCameraOrder.push_back(i);
    }
    std::sort(mCameraOrder.begin(), mCameraOrder.end(), [&](uint32_t a, uint32_t b) {
        // std::sort is not stable, so the index breaks ties: depths 1, 0, 1 give the order 1, 0,
        // 2.
        return cameras[a].Depth != cameras[b].Depth ? cameras[a].Depth < cameras[b].Depth : a < b;
    });

    // Frame-wide copies the hooks may change.
    FogSettings frameFog = fog;
    LightSettings frameLight = light;
    // The bend and the draw list choice are read once, before any hook runs. A hook that sets a
    // curve global or asks for statistics therefore affects the next frame's values, and all
    // cameras of this frame share one bend.
    const WorldBend bend = CurrentBend();
    const bool drawLists = WantsDrawLists();
    while (mBatchers.size() < mCameraOrder.size()) mBatchers.emplace_back().Reserve(4096);
    BeginFrame();
    for (size_t slot = 0; slot < mCameraOrder.size(); ++slot) {
        const RenderCamera& camera = cameras[mCameraOrder[slot]];
        // The batchers were added before the loop, so this reference and the spans taken from it
        // are not disturbed by the vector growing mid-frame.
        DrawBatcher& batcher = mBatchers[slot];
        glm::ivec2 targetSize = ScreenSize();
        if (camera.Target.IsValid()) {
            const RenderTargetInfo* target = mTargets.Get(camera.Target.Value);
            // A camera whose target is gone is skipped with both its hooks and is not counted. It
            // still uses up its slot, so later cameras keep their own batchers.
            if (target == nullptr) {
                continue;
            }
            targetSize = {target->Width, target->Height};
        }
        CameraRenderContext context{camera, frameFog, frameLight};
        // Must run before the fog and light are copied into data, or the hook's changes would miss
        // its own camera.
        RunHook(camera.OnPreRender, context);
        CameraDrawData data;
        const glm::vec2 size(targetSize);
        // Fractions become whole pixels: on a 540x960 target, Y 0.5 and Height 0.5 give y 480 and
        // height 480, and with full width an aspect of 1.125. The minimum of 1 pixel keeps the
        // aspect division below from dividing by zero.
        data.Viewport = glm::ivec4(static_cast<int>(std::lround(camera.Viewport.X * size.x)),
                                   static_cast<int>(std::lround(camera.Viewport.Y * size.y)),
                                   std::max(1, static_cast<int>(std::lround(camera.Viewport.Width * size.x))),
                                   std::max(1, static_cast<int>(std::lround(camera.Viewport.Height * size.y))));
        const float aspect = static_cast<float>(data.Viewport.z) / static_cast<float>(data.Viewport.w);
        if (drawLists) {
            batcher.Build(camera, aspect, bend, items, mMaterials);
        } else {
            // Built with an empty list rather than skipped; without the call the batcher would
            // hand on the batches of an earlier frame.
            batcher.Build(camera, aspect, bend, {}, mMaterials);
        }
        data.View = CameraView(camera);
        data.Projection = CameraProjection(camera, aspect);
        data.TargetSize = targetSize;
        data.Fog = frameFog;
        // Only this camera's copy is switched off. frameFog keeps its flag, so a later camera with
        // fog enabled still gets it.
        data.Fog.IsEnabled = frameFog.IsEnabled && camera.IsFogEnabled;
        data.Light = frameLight;
        data.Bend = bend;
        data.Batches = batcher.Batches();
        data.Instances = batcher.Instances();
        DrawCamera(camera, data);

        const DrawStats& stats = batcher.Stats();
        ++mStats.Cameras;
        mStats.Draws.Submitted += stats.Submitted;
        mStats.Draws.Visible += stats.Visible;
        mStats.Draws.Culled += stats.Culled;
        mStats.Draws.Batches += stats.Batches;
        // The camera is already drawn, so fog and light restored here reach only the cameras after
        // it.
        RunHook(camera.OnPostRender, context);
    }
    EndFrame();
}

bool RenderDevice::ReadPixels(RenderTargetId target, std::vector<uint8_t>& rgba, int& width, int& height) {
    // Set before the checks, so even a failed read turns draw lists on for later frames.
    mDrawListsAsked = true;
    glm::ivec2 size = ScreenSize();
    if (target.IsValid()) {
        const RenderTargetInfo* info = mTargets.Get(target.Value);
        if (info == nullptr) {
            return false;
        }
        size = {info->Width, info->Height};
    }
    if (size.x <= 0 || size.y <= 0) {
        return false;
    }
    // An unknown target or empty size returns before this point and leaves all three outputs
    // untouched. A false from ReadTargetPixels comes after they have changed.
    width = size.x;
    height = size.y;
    rgba.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    return ReadTargetPixels(target, rgba, width, height);
}

} // namespace engine

namespace engine {

void RenderDevice::SetScreenRects(std::span<const ScreenRect> rects) {
    // Six rectangles keep the first four, and an empty span removes them all. The rectangles are
    // copied, so the caller's list may go away afterwards.
    mScreenRectCount = std::min(rects.size(), kMaxScreenRects);
    std::copy_n(rects.begin(), mScreenRectCount, mScreenRects.begin());
}

} // namespace engine
