/*
 * Enlarges mesh bounds in two passes over the filters below the object: the first records each
 * distinct mesh's box, the second sets the bounds from that record. Because the growth starts from
 * the recorded box, calling UpdateBounds again does not add it twice.
 */
#include "street/ExtendMeshBounds.h"

#include "engine/components/MeshFilter.h"
#include "engine/scene/GameObject.h"

#include <algorithm>

void ExtendMeshBounds::DeclareFields(engine::FieldSet<ExtendMeshBounds>& fields) {
    fields.Add("multiplier", &ExtendMeshBounds::multiplier);
}

void ExtendMeshBounds::Start() { UpdateBounds(); }

engine::Aabb ExtendMeshBounds::Expanded(const engine::Aabb& box, float amount) {
    const glm::vec3 half(amount * 0.5f);
    // The amount is added, half on each side, not multiplied: with 1.0 an extent of -1 to 1
    // becomes -1.5 to 1.5.
    return {box.Min - half, box.Max + half};
}

void ExtendMeshBounds::UpdateBounds() {
    const auto recorded = [this](uint32_t mesh) {
        return std::find_if(bounds.begin(), bounds.end(), [mesh](const auto& entry) { return entry.first == mesh; });
    };
    // Bounds are read before any is changed, so a mesh shared by two filters is recorded as it was.
    GetGameObject().ForEachComponentInChildren<engine::MeshFilter>(
        [&](const engine::MeshFilter& filter) {
            if (!filter.Mesh().IsValid()) {
                (void)filter.Bounds(); // binds a filter that has never been active
            }
            if (!filter.Mesh().IsValid()) return;
            // The first record of a mesh is kept, since on a later call the filter may already
            // report enlarged bounds.
            if (recorded(filter.Mesh().Value) == bounds.end()) bounds.emplace_back(filter.Mesh().Value, filter.Bounds());
        },
        true);
    GetGameObject().ForEachComponentInChildren<engine::MeshFilter>(
        [&](engine::MeshFilter& filter) {
            const auto it = recorded(filter.Mesh().Value);
            // A filter that had no valid mesh in the first pass has no record and is left alone.
            if (it == bounds.end()) return;
            (void)filter.SetBounds(enableBoundsExtend ? Expanded(it->second, multiplier) : it->second);
        },
        true);
}
