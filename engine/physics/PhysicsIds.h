#pragma once

#include <cstdint>

namespace engine {

// Opaque handles into a PhysicsWorld: a slot and the generation it had, so a stale handle reads as
// gone once its slot is reused. A default handle is invalid.
struct BodyId {
    uint32_t Slot = 0;
    uint32_t Generation = 0;
    bool IsValid() const { return Generation != 0; }
    bool operator==(const BodyId&) const = default;
};

struct ColliderId {
    uint32_t Slot = 0;
    uint32_t Generation = 0;
    bool IsValid() const { return Generation != 0; }
    bool operator==(const ColliderId&) const = default;
};

struct JointId {
    uint32_t Slot = 0;
    uint32_t Generation = 0;
    bool IsValid() const { return Generation != 0; }
    bool operator==(const JointId&) const = default;
};

} // namespace engine
