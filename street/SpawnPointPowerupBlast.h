#pragma once

#include "engine/scene/Component.h"

// Marks a place in a room where the power-up spawner may put a blast pickup.
class SpawnPointPowerupBlast : public engine::Component {};
