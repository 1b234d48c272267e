#pragma once

#include "engine/events/Event.h"
#include "engine/platform/PlatformConfig.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The simulated rewarded-video network that stands in for a phone's advertising SDK. A video
// becomes available a load delay after start-up and after each show (never with no fill); a show
// plays for a set length of real time, then ends as the settings say. Every event is queued and
// delivered by Update, once a frame, never inside the call that caused it; timers run on real time,
// so they go on while the game's time scale is 0. Owned by the app's engine context; main thread.
class AdvertisingNetwork {
public:
    static constexpr std::string_view kNoVideoError = "no video available";
    static constexpr std::string_view kCappedError = "placement capped";
    static constexpr std::string_view kFailedError = "the network is set to fail";
    static constexpr std::string_view kNotStartedError = "the network has not been started";

    Event<> OnVideoOpened;
    Event<> OnVideoClosed;
    Event<bool> OnAvailabilityChanged;
    Event<> OnVideoStarted;
    Event<> OnVideoEnded;
    // The placement the reward is for.
    Event<const std::string&> OnVideoRewarded;
    // The reason.
    Event<const std::string&> OnShowFailed;

    AdvertisingNetwork();

    void Configure(const AdvertisingSettings& settings) { mSettings = settings; }
    const AdvertisingSettings& Settings() const { return mSettings; }

    // Starts loading videos. The key and unit are kept, never written anywhere.
    void Init(std::string_view appKey, std::string_view adUnit);
    bool IsInitialized() const { return mIsInitialized; }
    void SetConsent(bool consent) { mConsent = consent; }
    // nullopt until the game has set it.
    std::optional<bool> Consent() const { return mConsent; }
    void SetNetworkStateTracking(bool enabled) { mIsTrackingNetworkState = enabled; }
    bool IsTrackingNetworkState() const { return mIsTrackingNetworkState; }

    bool IsRewardedVideoAvailable() const { return mIsAvailable; }
    bool IsPlacementCapped(std::string_view placement) const;
    void ShowRewardedVideo(std::string_view placement);
    void OnApplicationPause(bool paused) { mIsPaused = paused; }
    bool IsApplicationPaused() const { return mIsPaused; }
    // The player closes the advert before its end (the back key): closed, unrewarded.
    void CloseEarly();

    bool IsShowing() const { return mIsShowing; }
    // 1 when the advert has just begun, 0 at its end.
    float ShowFractionLeft() const;
    // The advert's full-screen colour, red, green, blue in 0..1; a new one per show.
    const float* ShowColour() const { return kColours[mColourIndex]; }
    int ShowsStarted() const { return mShowsStarted; }

    // Advances the timers to realNow (seconds of real time) and raises what is due.
    void Update(double realNow);

private:
    enum class Kind { Opened, Closed, Availability, Started, Ended, Rewarded, ShowFailed, Finish };
    struct Pending {
        double Due = 0.0;
        Kind Type = Kind::Opened;
        bool Flag = false;
        std::string_view Text;
    };
    static constexpr float kColours[4][3] = {
        {0.93f, 0.36f, 0.18f}, {0.20f, 0.62f, 0.86f}, {0.55f, 0.78f, 0.25f}, {0.80f, 0.30f, 0.70f}};

    void Queue(double due, Kind kind, bool flag = false, std::string_view text = {});
    void Finish();
    void EndShow(bool rewarded, double lateRewardDelay);
    void Raise(const Pending& event);

    AdvertisingSettings mSettings;
    std::vector<Pending> mPending;
    std::vector<Pending> mDue;
    std::map<std::string, int, std::less<>> mShowsByPlacement;
    std::string mPlacement;
    std::string mText;
    std::optional<bool> mConsent;
    double mNow = 0.0;
    double mShowStart = 0.0;
    bool mIsInitialized = false;
    bool mIsTrackingNetworkState = false;
    bool mIsAvailable = false;
    bool mIsShowing = false;
    bool mIsPaused = false;
    int mColourIndex = 0;
    int mShowsStarted = 0;
};

} // namespace engine
