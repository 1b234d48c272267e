#pragma once

#include "engine/scene/Component.h"

// Marks an object (a room's generated sidewalk collider) that the navigation surface build leaves
// out.
class NavMeshIgnore : public engine::Component {};
