#pragma once

#include "engine/assets/FieldSet.h"
#include "engine/render/Aabb.h"
#include "engine/render/MeshData.h"
#include "engine/render/RenderIds.h"
#include "engine/scene/Component.h"

#include <optional>
#include <string>

namespace engine {

class RenderDevice;
class RenderSystem;

// Which mesh an object shows: a shared mesh by path ("Primitive/Box", or a mesh asset), or a mesh
// generated at run time that this filter owns.
class MeshFilter : public Component {
public:
    static constexpr const char* kTypeName = "MeshFilter";

    std::string mesh = "Primitive/Box";

    static void DeclareFields(FieldSet<MeshFilter>& f) { f.Add("mesh", &MeshFilter::mesh); }

    void Awake() override;
    void OnDestroy() override;

    MeshId Mesh() const { return mMesh; }
    // Replaces the mesh with generated data owned by this filter (uploaded again on each call).
    bool SetMeshData(const MeshData& data);
    // Local-space bounds used for culling; enlarging them keeps a bent mesh from popping at the edges.
    // Set bounds belong to this filter alone: a shared mesh stays shared (and instanced), and new
    // mesh data drops them. Both work on a filter that has never been active.
    Aabb Bounds() const;
    // The same, or nothing when the device does not know the mesh (one table look-up, for the draw list).
    std::optional<Aabb> Bounds(const RenderDevice& device) const;
    bool SetBounds(const Aabb& bounds);

private:
    // Pooled models are enumerated before their first activation, so the mesh is bound on demand.
    // Mutable: binding is a cache fill, invisible to callers of the const query.
    void Bind() const;

    mutable RenderSystem* mSystem = nullptr;
    mutable MeshId mMesh;
    bool mOwnsMesh = false;
    std::optional<Aabb> mBounds;
};

} // namespace engine
