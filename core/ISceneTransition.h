#pragma once

#include <functional>

// The full-screen cover of scene changes as the scene loading sees it. The interface layer's cover
// implements it; until then SceneTransitionStandIn does. Found in the world by type, so the core
// never names the interface layer.
class ISceneTransition {
public:
    using Callback = std::function<void()>;

    virtual ~ISceneTransition() = default;

    // Covers the screen, then runs the callback.
    virtual void Close(Callback callback) = 0;
    // Uncovers the screen after a load; IsLoading turns false once it is uncovered.
    virtual void Open2() = 0;
    virtual void SetLoadingEnabled(bool enabled) = 0;
    // True while a scene change is under way: from the cover's creation or a Close until the
    // following Open2 has finished.
    [[nodiscard]] virtual bool IsLoading() const = 0;
};
