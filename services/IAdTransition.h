#pragma once

#include <functional>

// The full-screen cover the rewarded-video facade fades in before a video and out after it. The
// interface's advert cover implements it, so services never name the interface.
class IAdTransition {
public:
    virtual ~IAdTransition() = default;
    // Fades the cover in; onShown runs once it covers the screen.
    virtual void Show(std::function<void()> onShown) = 0;
    // Fades it out and deactivates it; onHidden, when given, runs at the end.
    virtual void Hide(std::function<void()> onHidden) = 0;
};
