#pragma once

#include "engine/assets/FieldSet.h"
#include "engine/events/Event.h"
#include "engine/render/Aabb.h"
#include "engine/scene/Component.h"

#include <cstdint>
#include <utility>
#include <vector>

// Enlarges the culling bounds of every mesh under its object, so geometry that the world bend moves
// sideways or down is not culled while still on screen. Room objects add it with multiplier 1.1,
// the street scenery with the default to every pooled building and prop and every sidewalk.
class ExtendMeshBounds : public engine::Component {
public:
    // Off: the recorded bounds are put back instead.
    static inline bool enableBoundsExtend = true;
    // Never raised.
    static inline engine::Event<> OnBoundsModified;

    static constexpr size_t kReservedMeshes = 16;

    // Metres added to the bounds' size along each axis.
    float multiplier = 1.15f;
    // The bounds of each distinct mesh (by mesh id) when first seen. A few entries, found by a linear
    // look-up; room start-up (a warm frame) must not allocate.
    std::vector<std::pair<uint32_t, engine::Aabb>> bounds;

    static void DeclareFields(engine::FieldSet<ExtendMeshBounds>& fields);

    // Pooled models wake on their first activation, while a run is warm: the capacity is taken when
    // the component is made instead.
    ExtendMeshBounds() { bounds.reserve(kReservedMeshes); }

    void Start() override;

    // Records the meshes not seen yet (inactive ones included) and sets every filter's bounds from
    // its mesh's recorded ones.
    void UpdateBounds();
    // The box grown by amount in size along each axis, about its centre.
    [[nodiscard]] static engine::Aabb Expanded(const engine::Aabb& box, float amount);
};
