#pragma once

#include "engine/assets/FieldSet.h"
#include "engine/events/Event.h"
#include "engine/render/Aabb.h"
#include "engine/scene/Component.h"

#include <cstdint>
#include <map>

// Enlarges the culling bounds of every mesh under its object, so geometry that the world bend moves
// sideways or down is not culled while still on screen. Room objects add it with multiplier 1.1,
// the street scenery with the default to every pooled building and prop and every sidewalk.
class ExtendMeshBounds : public engine::Component {
public:
    // Off: the recorded bounds are put back instead.
    static inline bool enableBoundsExtend = true;
    // Never raised.
    static inline engine::Event<> OnBoundsModified;

    // Metres added to the bounds' size along each axis.
    float multiplier = 1.15f;
    // The bounds of each distinct mesh (by mesh id) when first seen.
    std::map<uint32_t, engine::Aabb> bounds;

    static void DeclareFields(engine::FieldSet<ExtendMeshBounds>& fields);

    void Start() override;

    // Records the meshes not seen yet (inactive ones included) and sets every filter's bounds from
    // its mesh's recorded ones.
    void UpdateBounds();
    // The box grown by amount in size along each axis, about its centre.
    [[nodiscard]] static engine::Aabb Expanded(const engine::Aabb& box, float amount);
};
