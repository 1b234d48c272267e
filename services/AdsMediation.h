#pragma once

#include "core/Singleton.h"
#include "engine/events/EventToken.h"
#include "engine/scene/TypeRegistry.h"
#include "services/IAdsImpl.h"

#include <string>

namespace engine {
class AdvertisingNetwork;
}

// The advertising adapter: starts the advertising network with the game's key and the player's
// consent, turns its rewarded-video events into one completion per show (waiting briefly for a
// reward that comes after the close), reports started and completed videos to analytics, and marks
// a started video in "rvidflag" until the game has continued after it. Persistent, in "Start", on
// the facade's object.
class AdsMediation : public Singleton<AdsMediation>, public IAdsImpl {
public:
    static constexpr const char* kKeyVideoFlag = "rvidflag";
    // How long a close waits for its reward, in real seconds.
    static constexpr double kRewardWaitSeconds = 1.5;
    // How long after a resume the continue is reported, in game seconds.
    static constexpr float kContinueDelaySeconds = 2.0f;

    // The network has reported the reward of the current show.
    bool rewarded = false;
    std::string myplacement;
    VideoComplete CallbackRewardedVideoComplete;
    VideoAdStateUpdate CallbackStateUpdate;

    static void DeclareMethods(engine::MethodSet<AdsMediation>& methods);

    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;

    void ShowRewarded(std::string_view placement, VideoComplete callback) override;
    void Init(VideoAdStateUpdate stateUpdateCallback, bool gdprConsent) override;
    [[nodiscard]] bool IsReady() override;
    [[nodiscard]] bool IsCapped(std::string_view placement) override;
    void SetGdprSetting(bool gdprConsent) override;

    // Reports the continue after a started video once, and clears its mark.
    void ContinueGame();

private:
    void HandleOpened();
    void HandleClosed();
    void HandleAvailabilityChanged(bool available);
    void HandleStarted();
    void HandleEnded();
    void HandleRewarded(const std::string& placement);
    void HandleShowFailed(const std::string& error);
    engine::Routine RewardRoutine();
    void Complete(bool rewardedFlag);
    engine::AdvertisingNetwork* Network() const;

    bool mIsSubscribed = false;
};
