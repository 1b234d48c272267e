/*
 * One accepted click starts a coroutine that spreads the run's start over two frames. Each
 * singleton is checked for null first, so a scene without one still gets through the sequence.
 */
#include "game/play/GameStartStandIn.h"

#include "core/GameEngine.h"
#include "engine/log/Log.h"
#include "engine/time/Time.h"
#include "run/CameraFollow.h"
#include "run/RocketController.h"
#include "street/BackgroundScroller.h"
#include "street/RoomGenerator.h"

void GameStartStandIn::Awake() { GetTime().SetFixedDeltaTime(kFixedStep); }

void GameStartStandIn::OnClick() {
    if (!mTakeInput) return;
    // Closed before the routine starts and not reopened here, so further clicks cannot start a
    // second routine.
    mTakeInput = false;
    StartRoutine(PlayRoutine());
}

engine::Routine GameStartStandIn::PlayRoutine() {
    if (CameraFollow::instance != nullptr) CameraFollow::instance->SetGameStartCam();
    if (GameEngine::instance != nullptr) GameEngine::instance->StartGame();
    if (RocketController::instance != nullptr) RocketController::instance->StartRun();
    co_await engine::NextFrame();
    GetTime().SetTimeScale(1.0f);
    if (BackgroundScroller::instance != nullptr) BackgroundScroller::instance->StartRun();
    if (RoomGenerator::instance != nullptr) RoomGenerator::instance->StartRoomGeneration();
    // Set only after the frame wait, so hasStarted() is still false on the click's own frame.
    mStarted = true;
    engine::LogInfo(kRunStartedLog);
    co_await engine::WaitForSeconds(kHideSeconds);
    // The screen would hide here; the stand-in has nothing on screen.
}
