#include "street/ExtendMeshBounds.h"

#include "engine/components/MeshFilter.h"
#include "engine/scene/GameObject.h"

#include <vector>

void ExtendMeshBounds::DeclareFields(engine::FieldSet<ExtendMeshBounds>& fields) {
    fields.Add("multiplier", &ExtendMeshBounds::multiplier);
}

void ExtendMeshBounds::Start() { UpdateBounds(); }

engine::Aabb ExtendMeshBounds::Expanded(const engine::Aabb& box, float amount) {
    const glm::vec3 half(amount * 0.5f);
    return {box.Min - half, box.Max + half};
}

void ExtendMeshBounds::UpdateBounds() {
    std::vector<engine::MeshFilter*> filters;
    GetGameObject().GetComponentsInChildren<engine::MeshFilter>(filters, true);
    // Bounds are read before any is changed, so a mesh shared by two filters is recorded as it was.
    for (const engine::MeshFilter* filter : filters) {
        if (!filter->Mesh().IsValid()) {
            (void)filter->Bounds(); // binds a filter that has never been active
        }
        if (!filter->Mesh().IsValid()) continue;
        bounds.try_emplace(filter->Mesh().Value, filter->Bounds());
    }
    for (engine::MeshFilter* filter : filters) {
        const auto it = bounds.find(filter->Mesh().Value);
        if (it == bounds.end()) continue;
        (void)filter->SetBounds(enableBoundsExtend ? Expanded(it->second, multiplier) : it->second);
    }
}
