#pragma once

#include "engine/assets/EnumNames.h"
#include "engine/assets/FieldSet.h"
#include "engine/physics/PhysicsTypes.h"

namespace engine {

template <>
struct EnumNames<CombineMode> {
    static constexpr EnumEntry<CombineMode> kEntries[] = {
        {"Average", CombineMode::Average},
        {"Minimum", CombineMode::Minimum},
        {"Multiply", CombineMode::Multiply},
        {"Maximum", CombineMode::Maximum},
    };
};

// A collider's surface: friction and bounciness and how they combine with the other collider's.
// Plain data, held by value in each collider (a change goes through Collider::SetMaterial).
// Fields: "dynamicFriction" (0.6), "staticFriction" (0.6), "bounciness" (0..1, 0),
// "frictionCombine" and "bounceCombine" ("Average", "Minimum", "Multiply" or "Maximum").
struct PhysicMaterial {
    float DynamicFriction = 0.6f;
    float StaticFriction = 0.6f;
    float Bounciness = 0.0f;
    CombineMode FrictionCombine = CombineMode::Average;
    CombineMode BounceCombine = CombineMode::Average;

    static void DeclareFields(FieldSet<PhysicMaterial>& fields) {
        fields.Add("dynamicFriction", &PhysicMaterial::DynamicFriction)
            .Add("staticFriction", &PhysicMaterial::StaticFriction)
            .Add("bounciness", &PhysicMaterial::Bounciness)
            .Add("frictionCombine", &PhysicMaterial::FrictionCombine)
            .Add("bounceCombine", &PhysicMaterial::BounceCombine);
    }

    PhysicsMaterialData ToData() const {
        return {DynamicFriction, StaticFriction, Bounciness, FrictionCombine, BounceCombine};
    }
};

} // namespace engine
