#pragma once

#include "engine/scene/Component.h"

namespace engine {

// Marks an object whose colliders, and those of its children, the navigation surface build leaves
// out (a sidewalk the rivals must not run on).
class NavMeshIgnore : public Component {
public:
    static constexpr const char* kTypeName = "NavMeshIgnore";
};

} // namespace engine
