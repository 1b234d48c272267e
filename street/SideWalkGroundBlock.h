#pragma once

#include "engine/scene/Component.h"

// A block of ground under a sidewalk; sky worlds have no sidewalks, so it hides itself there
// when created.
class SideWalkGroundBlock : public engine::Component {
public:
    void Awake() override;
};
