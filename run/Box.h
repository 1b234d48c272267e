#pragma once

#include "engine/scene/Component.h"

// Marks an object of a room template as a box; nothing reads it at run time.
class Box : public engine::Component {};
