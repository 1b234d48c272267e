#pragma once

#include "core/GameEngine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "ui/IUIManager.h"

namespace engine {
template <class T> class MethodSet;
}

// Stands in for the run flow of the interface until its screens exist, under the --run option:
// after each load of the gameplay scene it presses play on the start screen (IGameStart); when the
// run ends it plays the death, drop or win camera and, 2 s later, reloads the gameplay scene, which
// starts the next run the same way. Without --run it does nothing. It also answers for the run
// flow's manager: the back key with no window open is not its business (the quit dialog opens), and
// a restart covers the screen, then reloads the gameplay scene.
class RunFlowStandIn : public engine::Component, public IUIManager {
public:
    static constexpr float kReloadSeconds = 2.0f;
    static constexpr const char* kReloadMethod = "Reload";
    static constexpr const char* kPlayLog = "RunFlow : play";
    static constexpr const char* kHowToRunLog = "RunFlow : there is no start screen yet; start the game with --run to play";
    static constexpr const char* kGameOverLog = "RunFlow : game over";
    static constexpr const char* kReloadLog = "RunFlow : reloading GameplayMaster";

    static void DeclareMethods(engine::MethodSet<RunFlowStandIn>& methods);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    [[nodiscard]] bool HandleBackButton() override { return false; }
    void Restart(bool toProgressView) override;

    // The number of runs this process has started through the stand-in.
    static inline int runsStarted = 0;

private:
    engine::Routine PlayWhenLoaded();
    void HandleGameStateUpdated(GameEngine::GameState state);
    void Reload();

    engine::Ref<GameEngine> mGameEngine;
    bool mEnabled = false;
    bool mReloadQueued = false;
};
