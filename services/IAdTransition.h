#pragma once

#include <functional>

// The full-screen cover the rewarded-video facade fades in before a video and out after it. The
// interface's advert cover implements it, so services never name the interface.
class IAdTransition {
public:
    using Callback = std::function<void()>;
    virtual ~IAdTransition() = default;
    // Fades the cover in, then runs the callback (if any).
    virtual void Show(Callback callback) = 0;
    // Fades the cover out, runs the callback (if any) and deactivates the cover.
    virtual void Hide(Callback callback) = 0;
};
