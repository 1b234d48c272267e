/*
 * Resolves a mesh path to a device mesh on first need, or uploads generated data that the filter
 * then owns and destroys. A null mSystem means not yet bound: once it is set, Bind returns at
 * once, so changing the path alone loads nothing new.
 */
#include "engine/components/MeshFilter.h"

#include "engine/components/RenderSystem.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/MeshPrimitives.h"
#include "engine/render/WorldBend.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"

namespace engine {

void MeshFilter::Awake() {
    // Forces Bind to run again even if a bounds query bound the mesh earlier, so the split follows
    // the scale at activation.
    mSystem = nullptr;
    Bind();
}

void MeshFilter::Bind() const {
    if (mSystem != nullptr) return;
    mSystem = GetWorld().Service<RenderSystem>();
    if (mSystem == nullptr || mesh.empty() || mOwnsMesh) return;
    // Split by the size the object has when it binds: the street's long pieces keep their scale.
    mMesh = mSystem->LoadMesh(mesh, BendSegments(mesh, GetTransform().LocalToWorldMatrix(), kMaxMeshEdgeAlongZ));
}

void MeshFilter::OnDestroy() {
    if (mSystem != nullptr && mOwnsMesh) (void)mSystem->Device().DestroyMesh(mMesh);
    mOwnsMesh = false;
    mMesh = {};
}

bool MeshFilter::SetMeshData(const MeshData& data) {
    if (mSystem == nullptr) mSystem = GetWorld().Service<RenderSystem>();
    if (mSystem == nullptr) return false;
    RenderDevice& device = mSystem->Device();
    mBounds.reset();
    // Only an owned mesh is updated in place; a shared one is left as it is and this filter
    // switches to a new mesh.
    if (mOwnsMesh && device.UpdateMesh(mMesh, data)) return true;
    const MeshId created = device.CreateMesh(data);
    if (!created.IsValid()) return false;
    mMesh = created;
    mOwnsMesh = true;
    return true;
}

Aabb MeshFilter::Bounds() const {
    if (mBounds) return *mBounds;
    Bind();
    if (mSystem == nullptr) return {};
    return mSystem->Device().GetMeshBounds(mMesh).value_or(Aabb{});
}

std::optional<Aabb> MeshFilter::Bounds(const RenderDevice& device) const {
    // Unlike the overload without a device, this never binds.
    const MeshData* data = device.GetMesh(mMesh);
    if (data == nullptr) return std::nullopt;
    return mBounds ? *mBounds : data->Bounds;
}

bool MeshFilter::SetBounds(const Aabb& bounds) {
    Bind();
    if (mSystem == nullptr || !mSystem->Device().GetMeshBounds(mMesh)) return false;
    mBounds = bounds;
    return true;
}

} // namespace engine
