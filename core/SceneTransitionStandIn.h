#pragma once

#include "core/ISceneTransition.h"
#include "core/Singleton.h"

// Scene cover without artwork, until the interface layer brings its own: covering and uncovering
// happen at once. Persistent, so it survives the load of "Master" it is opened after.
class SceneTransitionStandIn : public Singleton<SceneTransitionStandIn>, public ISceneTransition {
public:
    void Close(Callback callback) override;
    void Open2() override;
    void SetLoadingEnabled(bool enabled) override { mLoadingEnabled = enabled; }
    [[nodiscard]] bool IsLoading() const override { return mIsLoading; }

    [[nodiscard]] bool IsLoadingEnabled() const { return mLoadingEnabled; }
    [[nodiscard]] int OpenCount() const { return mOpenCount; }

private:
    bool mIsLoading = true;
    bool mLoadingEnabled = true;
    int mOpenCount = 0;
};
