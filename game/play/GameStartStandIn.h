#pragma once

#include "engine/scene/Component.h"
#include "game/play/IGameStart.h"

// Stands in for the start screen's play action: the run camera's start move, the run state and the
// runner's start; on the next frame normal time, the scenery, the street; it goes quiet 2.5 s later.
// Also puts the gameplay scene's physics on the game's fixed step when the scene loads.
class GameStartStandIn : public engine::Component, public IGameStart {
public:
    static constexpr float kFixedStep = 0.0166667f;
    static constexpr float kHideSeconds = 2.5f;
    static constexpr const char* kRunStartedLog = "GameStart : run started";

    void Awake() override;

    void OnClick() override;
    [[nodiscard]] bool isTakingInput() const override { return mTakeInput; }
    // The first frame of the run has passed: the street is being laid.
    [[nodiscard]] bool hasStarted() const { return mStarted; }

private:
    engine::Routine PlayRoutine();

    bool mTakeInput = true;
    bool mStarted = false;
};
