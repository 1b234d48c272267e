/*
 * Start launches a routine that looks for the scene manager only after the wait, so one that
 * appears meanwhile still counts.
 */
#include "core/StartFlowStandIn.h"

#include "core/MySceneManager.h"
#include "engine/log/Log.h"

void StartFlowStandIn::Start() { StartRoutine(Run()); }

engine::Routine StartFlowStandIn::Run() {
    co_await engine::WaitForSeconds(kWaitSeconds);
    if (MySceneManager::instance == nullptr) {
        engine::LogError("StartFlowStandIn: no MySceneManager in the scene, the game cannot load");
        co_return;
    }
    MySceneManager::instance->LoadMaster();
}
