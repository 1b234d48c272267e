#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

#include "engine/render/DrawItem.h"
#include "engine/render/Material.h"
#include "engine/render/RenderIds.h"
#include "engine/render/ResourcePool.h"
#include "engine/render/WorldBend.h"

namespace engine {

struct RenderCamera;

// Per-instance data of an instanced draw; the layout the GL device uploads as is.
struct DrawInstance {
    glm::mat4 World{1.0f};
    glm::vec4 Color{1.0f};
};

// Consecutive instances sharing mesh and material: one instanced draw call.
struct DrawBatch {
    MeshId Mesh;
    MaterialId Material;
    uint32_t FirstInstance = 0;
    uint32_t InstanceCount = 0;
    bool IsTransparent = false;
};

struct DrawStats {
    uint32_t Submitted = 0;
    uint32_t Visible = 0;
    uint32_t Culled = 0;
    uint32_t Batches = 0;
};

// Culls one camera's draw list and groups it into instanced batches: opaque items by material then
// mesh, transparent ones far to near (runs of equal mesh and material still share a draw). Shared
// by every device, so the headless renderer does the same work and answers the same statistics.
// All storage is kept between frames: once warm, Build allocates nothing.
class DrawBatcher {
public:
    // Material of an id, or nullptr; items whose mesh or material is unknown are skipped.
    using MaterialLookup = std::function<const Material*(MaterialId)>;

    void Reserve(size_t items);
    void Build(const RenderCamera& camera, float aspect, const WorldBend& bend, std::span<const DrawItem> items,
               const MaterialLookup& materials);
    // The same, looking materials up in the device's table directly (no call through a function object).
    void Build(const RenderCamera& camera, float aspect, const WorldBend& bend, std::span<const DrawItem> items,
               const ResourcePool<Material>& materials);

    std::span<const DrawBatch> Batches() const { return mBatches; }
    std::span<const DrawInstance> Instances() const { return mInstances; }
    const DrawStats& Stats() const { return mStats; }

private:
    struct Visible {
        uint64_t Key = 0;
        uint32_t Item = 0;
        const Material* Mat = nullptr;
    };

    template <class Lookup>
    void BuildWith(const RenderCamera& camera, float aspect, const WorldBend& bend, std::span<const DrawItem> items,
                   Lookup&& materials);

    std::vector<Visible> mVisible;
    // Last build's visible list before and after sorting: when the same items come back with the
    // same keys (nothing moved or changed), the sorted order is reused instead of sorted again.
    std::vector<Visible> mLastGathered;
    std::vector<Visible> mLastSorted;
    std::vector<DrawBatch> mBatches;
    std::vector<DrawInstance> mInstances;
    DrawStats mStats;
};

} // namespace engine
