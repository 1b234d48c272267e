#pragma once

#include "engine/scene/Component.h"
#include "services/IAdTransition.h"

// The advert cover until the interface's own exists: draws nothing and calls back after the cover's
// fade time of real time. On the rewarded-video facade's object.
class AdTransitionStandIn : public engine::Component, public IAdTransition {
public:
    static constexpr double kFadeSeconds = 0.2;

    void Show(std::function<void()> onShown) override;
    void Hide(std::function<void()> onHidden) override;

    // Between a completed Show and the next Hide.
    [[nodiscard]] bool IsShown() const { return mIsShown; }

private:
    engine::Routine Fade(bool show, std::function<void()> done);

    bool mIsShown = false;
};
