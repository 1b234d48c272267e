#pragma once

#include "engine/scene/Component.h"

// Marks a room's jump trigger (layer 13): a rival running into it jumps the cut ahead.
class NavMeshJumpTrigger : public engine::Component {};
