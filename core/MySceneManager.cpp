/*
 * Runs scene loads as routines, one at a time: an entry point claims mLoadRunning through
 * BeginLoad, and OpenAndAnnounce gives it back at the end. A full load goes through
 * LoadMasterRoutine into LoadGameplayRoutine, while a level load enters at the latter. The start
 * time is passed along so that the minimum wait covers the whole chain.
 */
#include "core/MySceneManager.h"

#include "core/ISceneTransition.h"
#include "core/RemoteConfig.h"
#include "engine/log/Log.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "engine/time/Clock.h"

#include <cmath>

namespace {

constexpr const char* kStartScene = "Start";
constexpr const char* kMasterScene = "Master";
constexpr const char* kGameplayScene = "GameplayMaster";

} // namespace

void MySceneManager::Start() {
    // Only the object registered as the instance may start the first load.
    if (instance != this) return;
    StartRoutine(FirstStartRoutine());
}

engine::Routine MySceneManager::FirstStartRoutine() {
    engine::SceneManager* scenes = GetWorld().Service<engine::SceneManager>();
    // Checked before BeginLoad, because leaving after it would keep mLoadRunning set and block
    // later loads.
    if (scenes == nullptr || scenes->IsLoaded(kStartScene)) co_return;
    if (!BeginLoad()) co_return;
    if (scenes->IsLoaded(kGameplayScene)) {
        co_await OpenAndAnnounce();
    } else {
        co_await LoadGameplayRoutine(UtcNow());
    }
}

void MySceneManager::LoadMaster() {
    // The claim comes first, so an ignored request does not refresh the remote config either.
    if (!BeginLoad()) return;
    RefreshRemoteConfig();
    StartRoutine(LoadMasterRoutine());
}

void MySceneManager::LoadLevel(bool /*enableLoadingMinTime*/) {
    if (!BeginLoad()) return;
    engine::LogInfo("Start level loading");
    RefreshRemoteConfig();
    StartRoutine(LoadGameplayRoutine(UtcNow()));
}

bool MySceneManager::isLoading() const {
    const ISceneTransition* transition = FindTransition();
    return transition != nullptr && transition->IsLoading();
}

bool MySceneManager::BeginLoad() {
    if (mLoadRunning) {
        engine::LogWarning("MySceneManager: a scene load is already running, the new request is ignored");
        return false;
    }
    mLoadRunning = true;
    return true;
}

engine::Routine MySceneManager::LoadMasterRoutine() {
    // Taken before "Master" loads: 1200 ms for it and 500 ms for the gameplay scene make 1700 ms,
    // which leaves a wait of 0.3 seconds.
    const engine::DateTime startTime = UtcNow();
    engine::SceneManager* scenes = GetWorld().Service<engine::SceneManager>();
    co_await scenes->LoadSceneAsync(kMasterScene, engine::LoadSceneMode::Single);
    co_await LoadGameplayRoutine(startTime);
}

engine::Routine MySceneManager::LoadGameplayRoutine(engine::DateTime startTime) {
    engine::SceneManager* scenes = GetWorld().Service<engine::SceneManager>();
    // An additive load replaces nothing, so a gameplay scene left in place would end up beside its
    // new copy.
    if (scenes->IsLoaded(kGameplayScene)) co_await scenes->UnloadSceneAsync(kGameplayScene);
    co_await scenes->LoadSceneAsync(kGameplayScene, engine::LoadSceneMode::Additive);
    (void)scenes->UnloadUnusedAssets();

    const double elapsedMs = (UtcNow() - startTime).TotalMilliseconds();
    engine::LogInfo("Level loading time " + std::to_string(static_cast<long long>(std::llround(elapsedMs))));
    if (elapsedMs < MINWAITTIME_MS) co_await engine::WaitForSeconds((MINWAITTIME_MS - elapsedMs) / 1000.0);
    co_await OpenAndAnnounce();
}

engine::Routine MySceneManager::OpenAndAnnounce() {
    if (ISceneTransition* transition = FindTransition()) transition->Open2();
    co_await engine::NextFrame();
    // Cleared before the event, so a handler of OnSceneLoaded can request the next load at once.
    mLoadRunning = false;
    OnSceneLoaded.Raise();
}

void MySceneManager::RefreshRemoteConfig() { RemoteConfig::RefreshRemoteConfigValues(); }

// Searches again once the cached cover is gone. A failed search caches nothing, so the next call
// searches too.
ISceneTransition* MySceneManager::FindTransition() const {
    if (mTransition.Exists()) return dynamic_cast<ISceneTransition*>(mTransition.Get());
    ISceneTransition* found = GetWorld().FindObjectOfType<ISceneTransition>(true);
    mTransition.Reset(dynamic_cast<engine::Component*>(found));
    return found;
}

// Without a clock both readings are the same default time, so the elapsed time is 0 and the full
// minimum is waited.
engine::DateTime MySceneManager::UtcNow() const {
    const engine::Clock* clock = GetWorld().Service<engine::Clock>();
    return clock != nullptr ? clock->UtcNow() : engine::DateTime();
}
