#pragma once

#include "engine/scene/Component.h"

// A marker room templates may carry; it has no fields and does nothing.
class RoomBoundary : public engine::Component {};
