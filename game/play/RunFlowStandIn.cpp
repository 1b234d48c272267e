/*
 * Presses play, frames the end of a run and loads the level again, so runs follow one another with
 * nobody at the controls. Awake settles the selected world, Start subscribes to the game state and
 * launches the routine that waits out the loading cover before clicking the start screen. A game
 * over then picks a camera and schedules Reload, which goes through Restart, the same path other
 * callers of the manager interface take. Without the run option Start stops early, so nothing is
 * subscribed or scheduled.
 */
#include "game/play/RunFlowStandIn.h"

#include "core/ISceneTransition.h"
#include "core/BuildingManager.h"
#include "core/MySceneManager.h"
#include "data/DataWorld.h"
#include "engine/log/Log.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/scene/World.h"
#include "game/play/IGameStart.h"
#include "game/play/PlayOptions.h"
#include "run/CameraFollow.h"

#include <fmt/format.h>

void RunFlowStandIn::DeclareMethods(engine::MethodSet<RunFlowStandIn>& methods) {
    // Invoke finds Reload by this name, so the delayed reload depends on the registration using
    // the same constant.
    methods.Add(kReloadMethod, &RunFlowStandIn::Reload);
}

void RunFlowStandIn::Awake() {
    // Before the run's managers start: the street and the game state read the selection then.
    if (PlayOptions::Has(GetWorld(), PlayOptions::kRun) && PlayOptions::Has(GetWorld(), PlayOptions::kChallenge) &&
        BuildingManager::instance != nullptr && BuildingManager::instance->GetSelectedWorld() != DataWorld::CHALLENGE_WORLD) {
        // Skipped when the challenge world is already selected, so a selection that still stands
        // is not made again.
        BuildingManager::instance->SelectDailyChallenge();
    }
}

void RunFlowStandIn::Start() {
    mEnabled = PlayOptions::Has(GetWorld(), PlayOptions::kRun);
    if (!mEnabled) {
        engine::LogInfo(kHowToRunLog);
        return;
    }
    if (GameEngine* game = GameEngine::instance) {
        // The Ref remembers which engine was subscribed to; OnDestroy unsubscribes through it and
        // does nothing when it was never set.
        mGameEngine.Reset(game);
        game->OnGameStateUpdated.Add(this, &RunFlowStandIn::HandleGameStateUpdated);
    }
    StartRoutine(PlayWhenLoaded());
}

void RunFlowStandIn::OnDestroy() {
    if (GameEngine* game = mGameEngine.Get()) game->OnGameStateUpdated.Remove(this, &RunFlowStandIn::HandleGameStateUpdated);
}

engine::Routine RunFlowStandIn::PlayWhenLoaded() {
    // The player can only press play once the loading cover has gone.
    co_await engine::WaitWhile([] {
        // With no scene manager the condition is false at once, so the wait ends instead of
        // hanging.
        return MySceneManager::instance != nullptr &&
               (MySceneManager::instance->IsLoadRunning() || MySceneManager::instance->isLoading());
    });
    co_await engine::NextFrame();
    IGameStart* start = GetWorld().FindObjectOfType<IGameStart>();
    // A start screen that is absent or not taking input ends the routine: no click is sent and the
    // run is not counted.
    if (start == nullptr || !start->isTakingInput()) {
        engine::LogError("RunFlow : no start screen takes the play action");
        co_return;
    }
    ++runsStarted;
    engine::LogInfo(kPlayLog);
    start->OnClick();
}

void RunFlowStandIn::HandleGameStateUpdated(GameEngine::GameState state) {
    // The first game over wins. The flag is not cleared again in this component, so a repeated
    // GameOver neither switches the camera nor queues a second reload.
    if (state != GameEngine::GameState::GameOver || mReloadQueued) return;
    const GameEngine* game = mGameEngine.Get();
    // Damage is the fallback when the engine is gone, which leads to the death camera below.
    const GameEngine::DieReason reason = game != nullptr ? game->dieReason : GameEngine::DieReason::Damage;
    const char* name = reason == GameEngine::DieReason::DropHole ? "DropHole"
                       : reason == GameEngine::DieReason::Success ? "Success"
                                                                  : "Damage";
    engine::LogInfo(fmt::format("{} ({}) at {} m", kGameOverLog, name, game != nullptr ? game->distanceInt() : 0));
    if (CameraFollow* rig = CameraFollow::instance) {
        if (reason == GameEngine::DieReason::DropHole) {
            rig->SetDropHoleCam();
        } else if (reason == GameEngine::DieReason::Success) {
            rig->SetWinCam();
        } else {
            rig->SetDeathCam();
        }
    }
    mReloadQueued = true;
    Invoke(kReloadMethod, kReloadSeconds);
}

void RunFlowStandIn::Reload() { Restart(true); }

void RunFlowStandIn::Restart(bool /*toProgressView*/) {
    if (MySceneManager::instance == nullptr) {
        engine::LogError("RunFlow : no MySceneManager, the run cannot restart");
        return;
    }
    engine::LogInfo(kReloadLog);
    // The reload happens behind the cover; without one it happens at once.
    ISceneTransition* cover = GetWorld().FindObjectOfType<ISceneTransition>(true);
    if (cover == nullptr) {
        MySceneManager::instance->LoadLevel(true);
        return;
    }
    cover->Close([] {
        // The manager is looked up again because the cover may finish closing later; the lambda
        // captures nothing, so it does not depend on this component still existing.
        if (MySceneManager::instance != nullptr) MySceneManager::instance->LoadLevel(true);
    });
}
