#pragma once

#include "engine/scene/Component.h"

// The first scene's flow until the start screen exists: waits a moment, then loads the game.
class StartFlowStandIn : public engine::Component {
public:
    static constexpr double kWaitSeconds = 1.0;

    void Start() override;

private:
    engine::Routine Run();
};
