#pragma once

#include "engine/scene/Component.h"

namespace engine {

// Clips what its object's children draw (and where they can be hit) to its object's rectangle.
class RectClip : public Component {
public:
    static constexpr const char* kTypeName = "RectClip";
};

} // namespace engine
