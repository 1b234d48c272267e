#pragma once

#include "core/Singleton.h"
#include "engine/events/Event.h"
#include "engine/scene/Routine.h"
#include "engine/time/DateTime.h"

class ISceneTransition;

// Loads "Master" alone and "GameplayMaster" on top of it, keeps the loading cover up for a minimum
// time, then uncovers and announces the load. Lives in "Start" and is persistent, so its load
// routines outlive the scenes they replace.
class MySceneManager : public Singleton<MySceneManager> {
public:
    static constexpr float MINWAITTIME_MS = 2000.0f;

    // One frame after the gameplay scene has loaded and the cover opened.
    static inline engine::Event<> OnSceneLoaded;

    void Start() override;

    // Replaces every scene by "Master", then adds "GameplayMaster"; the minimum time counts from here.
    void LoadMaster();
    // Replaces only "GameplayMaster". The argument is kept for its callers: the minimum time always
    // applies.
    void LoadLevel(bool enableLoadingMinTime);

    // The cover's loading flag; false when no cover exists.
    [[nodiscard]] bool isLoading() const;
    // True from a load request until its OnSceneLoaded; a request made meanwhile is ignored.
    [[nodiscard]] bool IsLoadRunning() const { return mLoadRunning; }

private:
    engine::Routine FirstStartRoutine();
    engine::Routine LoadMasterRoutine();
    engine::Routine LoadGameplayRoutine(engine::DateTime startTime);
    engine::Routine OpenAndAnnounce();
    [[nodiscard]] bool BeginLoad();
    void RefreshRemoteConfig();
    [[nodiscard]] ISceneTransition* FindTransition() const;
    [[nodiscard]] engine::DateTime UtcNow() const;

    bool mLoadRunning = false;
    // The cover found last, so reading isLoading does not search the world every time.
    mutable engine::Ref<engine::Component> mTransition;
};
