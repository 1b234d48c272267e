#pragma once

#include "core/Singleton.h"
#include "engine/events/Event.h"
#include "engine/events/EventToken.h"
#include "services/IAdsImpl.h"

#include <string>
#include <string_view>

class IAdTransition;

// The one door through which every feature shows a rewarded video: covers the screen, freezes game
// time and silences all sound, has the adapter play the video, restores everything and tells the
// feature whether the reward was earned. Keeps the player's advertising consent ("gdpr") and starts
// the adapter once analytics is up. Persistent, in "Start", on one object with its adapter.
class VideoAds : public Singleton<VideoAds> {
public:
    using VideoComplete = ::VideoComplete;
    using VideoAdStateUpdate = engine::Event<bool>;

    enum class GdprSetting { NotSet = 0, Yes = 1, No = 2 };

    static constexpr const char* PLACEMENT_CONTINUE = "Continue";
    static constexpr const char* PLACEMENT_DAILYBONUS = "Daily_Bonus_Double";
    static constexpr const char* PLACEMENT_FREE_COINS = "Free_Coins";
    static constexpr const char* PLACEMENT_PRIZE_DOUBLE = "Prize_Double";
    static constexpr const char* PLACEMENT_DAILYCHALLENGE_PAINT_DOUBLE = "Challenge_Paint_Double";
    static constexpr const char* PLACEMENT_POWERUP = "Powerup";
    static constexpr const char* kKeyGdpr = "gdpr";
    // The consent question is asked strictly inside this many hours of universal time.
    static constexpr double kGdprBandHours = 3.1;

    // The cover; a cover of the interface sets itself here. While empty, an IAdTransition on this
    // object serves.
    IAdTransition* adTransition = nullptr;
    // Empty until the adapter is started.
    IAdsImpl* implAds = nullptr;
    // Whenever the adapter reports that availability changed.
    VideoAdStateUpdate OnAdsStateUpdated;

    void OnDestroy() override;

    // An adapter is present and has a video.
    [[nodiscard]] bool isReady() const;
    // Without an adapter every placement counts as capped.
    [[nodiscard]] bool IsCapped(std::string_view placement) const;
    // callback runs once the show has ended and time and sound are back, with whether the reward
    // was earned; callbackTransitionComplete, when given, once the cover is fully shown. Without an
    // adapter the callback gets false on the next frame and nothing else happens.
    void ShowRewarded(std::string_view placement, VideoComplete callback, VideoComplete2 callbackTransitionComplete = {});
    // Starts the adapter as soon as analytics is initialised.
    void Init();
    // Passes the stored consent to the adapter (consent unless the setting is No).
    void UpdateGdprToNetworks();

    [[nodiscard]] static GdprSetting GetGdpr();
    // Stores the consent and flushes at once.
    static void SetGdpr(GdprSetting setting);
    // The device's offset from universal time lies strictly between -3.1 and 3.1 hours.
    [[nodiscard]] static bool ShouldAskGdprConsent();

private:
    void StartAdapter();
    IAdTransition* Cover() const;
    engine::Routine CompleteNextFrame(VideoComplete callback);

    engine::EventToken mInitializedToken;
    bool mIsWaitingForAnalytics = false;
};
