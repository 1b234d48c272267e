#pragma once

#include "engine/scene/Component.h"

// Marks an object of a room template as a bridge; nothing reads it at run time.
class Bridge : public engine::Component {};
