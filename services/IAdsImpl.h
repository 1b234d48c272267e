#pragma once

#include <functional>
#include <string_view>

// Completion of one show: whether the reward was earned.
using VideoComplete = std::function<void(bool rewarded)>;
// Runs once the advert cover is fully shown, before the video starts.
using VideoComplete2 = std::function<void()>;
// Rewarded-video availability changed.
using VideoAdStateUpdate = std::function<void(bool available)>;

// The advertising adapter the rewarded-video facade finds as a component on its own object.
class IAdsImpl {
public:
    virtual ~IAdsImpl() = default;
    // callback is called once, when the show ends.
    virtual void ShowRewarded(std::string_view placement, VideoComplete callback) = 0;
    virtual void Init(VideoAdStateUpdate stateUpdateCallback, bool gdprConsent) = 0;
    [[nodiscard]] virtual bool IsReady() = 0;
    [[nodiscard]] virtual bool IsCapped(std::string_view placement) = 0;
    virtual void SetGdprSetting(bool gdprConsent) = 0;
};
