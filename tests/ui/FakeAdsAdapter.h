#pragma once

#include "services/IAdsImpl.h"
#include "services/VideoAds.h"

namespace uitest {

// An advertising adapter whose readiness the test sets; counts the consent updates passed on.
class FakeAdsAdapter final : public IAdsImpl {
public:
    bool ready = false;
    int gdprUpdates = 0;

    void ShowRewarded(std::string_view, VideoComplete callback) override {
        if (callback) callback(false);
    }
    void Init(VideoAdStateUpdate, bool) override {}
    bool IsReady() override { return ready; }
    bool IsCapped(std::string_view) override { return false; }
    void SetGdprSetting(bool) override { ++gdprUpdates; }

    // Readiness changes and the facade hears of it, as from the network.
    void SetReady(VideoAds& ads, bool value) {
        ready = value;
        ads.OnAdsStateUpdated.Raise(value);
    }
};

} // namespace uitest
