#pragma once

// The run flow's side of the interface, as the window stack and the pause dialog see it. The run
// flow's manager implements it (found in the world by type), so the window stack never names it.
class IUIManager {
public:
    virtual ~IUIManager() = default;
    // The back key with no window open: true when the run flow used it (for example to pause).
    [[nodiscard]] virtual bool HandleBackButton() = 0;
    // Leaves the run: covers the screen and reloads the gameplay scene.
    virtual void Restart(bool toProgressView) = 0;
};
