/*
 * Turns a list of draw items into sorted, instanced batches for one camera. Both Build overloads
 * pass their material lookup to BuildWith, which culls, gives each survivor a 64-bit sort key,
 * orders the survivors and merges neighbours that share mesh and material. Batches refer to ranges
 * of the instance array by index, and the next Build overwrites both.
 */
#include "engine/render/DrawBatcher.h"

#include <algorithm>
#include <bit>

#include "engine/render/RenderCamera.h"
#include "engine/render/Frustum.h"

namespace engine {

namespace {

// Transparent items sort after opaque ones, by descending view depth; the float's bits order like
// the float for non-negative values, so depth goes into the key directly.
uint64_t TransparentKey(float depth) {
    const float clamped = std::max(depth, 0.0f);
    // Bit 63 puts these keys after the opaque ones, and inverting the depth bits puts far items
    // first. Depth 2 has bits 0x40000000 and inverts to 0xBFFFFFFF, below the 0xC07FFFFF of depth
    // 1. Depths behind the camera count as 0.
    return (1ull << 63) | (~static_cast<uint64_t>(std::bit_cast<uint32_t>(clamped)) & 0xFFFFFFFFull) << 16;
}

} // namespace

void DrawBatcher::Reserve(size_t items) {
    mVisible.reserve(items);
    mLastGathered.reserve(items);
    mLastSorted.reserve(items);
    mBatches.reserve(items);
    mInstances.reserve(items);
}

void DrawBatcher::Build(const RenderCamera& camera, float aspect, const WorldBend& bend, std::span<const DrawItem> items,
                        const MaterialLookup& materials) {
    BuildWith(camera, aspect, bend, items,
              [&materials](MaterialId id) -> const Material* { return materials ? materials(id) : nullptr; });
}

void DrawBatcher::Build(const RenderCamera& camera, float aspect, const WorldBend& bend, std::span<const DrawItem> items,
                        const ResourcePool<Material>& materials) {
    BuildWith(camera, aspect, bend, items, [&materials](MaterialId id) { return materials.Get(id.Value); });
}

template <class Lookup>
void DrawBatcher::BuildWith(const RenderCamera& camera, float aspect, const WorldBend& bend,
                            std::span<const DrawItem> items, Lookup&& materials) {
    mVisible.clear();
    mBatches.clear();
    mInstances.clear();
    mStats = DrawStats{};
    mStats.Submitted = static_cast<uint32_t>(items.size());

    const glm::mat4 view = CameraView(camera);
    const Frustum frustum(CameraProjection(camera, aspect) * view);
    const glm::vec3 forward = CameraForward(camera);
    for (uint32_t i = 0; i < items.size(); ++i) {
        const DrawItem& item = items[i];
        const Material* material = materials(item.Material);
        // The layer range is tested before the shift, since shifting a 32-bit value by 32 or more
        // is undefined.
        if (material == nullptr || !item.Mesh.IsValid() || item.Layer > 31 ||
            (camera.CullingMask & (1u << item.Layer)) == 0) {
            ++mStats.Culled;
            continue;
        }
        // A bent material is drawn away from its flat position, so culling and the depth key both
        // use the bent bounds.
        const Aabb bounds = material->IsWorldBent ? BendBounds(item.WorldBounds, camera.Position, bend) : item.WorldBounds;
        if (!frustum.IsVisible(bounds)) {
            ++mStats.Culled;
            continue;
        }
        uint64_t key;
        if (material->IsTransparent) {
            key = TransparentKey(glm::dot(bounds.Center() - camera.Position, forward));
        } else {
            // Material, then mesh: state changes follow the material.
            key = (static_cast<uint64_t>(item.Material.Value & 0x7FFFFFFFu) << 32) | item.Mesh.Value;
        }
        mVisible.push_back({key, i, material});
    }
    mStats.Visible = static_cast<uint32_t>(mVisible.size());

    // The item index breaks ties, so the order is total and reproducible; std::sort works in place
    // where std::stable_sort would allocate a buffer each frame.
    const bool unchanged = mVisible.size() == mLastGathered.size() &&
                           std::equal(mVisible.begin(), mVisible.end(), mLastGathered.begin(),
                                      [](const Visible& a, const Visible& b) {
                                          // The material pointer is compared too, because the
                                          // reused list supplies v.Mat to the loop below, and an
                                          // old pointer there would give the wrong colour.
                                          return a.Key == b.Key && a.Item == b.Item && a.Mat == b.Mat;
                                      });
    if (unchanged) {
        mVisible.assign(mLastSorted.begin(), mLastSorted.end());
    } else {
        mLastGathered.assign(mVisible.begin(), mVisible.end());
        std::sort(mVisible.begin(), mVisible.end(), [](const Visible& a, const Visible& b) {
            return a.Key != b.Key ? a.Key < b.Key : a.Item < b.Item;
        });
        mLastSorted.assign(mVisible.begin(), mVisible.end());
    }

    for (const Visible& v : mVisible) {
        // World matrix and colour are read afresh from the items, so they are current even when
        // the sorted order was reused.
        const DrawItem& item = items[v.Item];
        const glm::vec4 color = item.HasColorOverride ? item.ColorOverride : v.Mat->Color;
        // Only neighbours in sorted order merge: transparent items using materials A, B, A give
        // three batches. FirstInstance is taken before the instance is added, so it is that
        // instance's own index.
        if (mBatches.empty() || mBatches.back().Mesh != item.Mesh || mBatches.back().Material != item.Material) {
            mBatches.push_back({item.Mesh, item.Material, static_cast<uint32_t>(mInstances.size()), 0, v.Mat->IsTransparent});
        }
        mInstances.push_back({item.World, color});
        ++mBatches.back().InstanceCount;
    }
    mStats.Batches = static_cast<uint32_t>(mBatches.size());
}

} // namespace engine
