#pragma once

#include "core/Singleton.h"
#include "engine/events/Event.h"
#include "services/IAdTransition.h"

#include <functional>
#include <string>
#include <string_view>

// The one door to rewarded videos, as far as the interface uses it until the advertising service
// lands: the stored consent ("gdpr"), and a video's readiness, cap and outcome set by hand (tests,
// the developer build).
class VideoAds : public Singleton<VideoAds> {
public:
    enum class GdprSetting { NotSet = 0, Yes = 1, No = 2 };
    using VideoComplete = std::function<void(bool rewarded)>;
    using VideoComplete2 = std::function<void()>;
    using VideoAdStateUpdate = engine::Event<bool>;

    static constexpr const char* kGdprKey = "gdpr";
    static constexpr const char* PLACEMENT_FREE_COINS = "Free_Coins";

    // The cover; the interface's advert cover sets itself here.
    IAdTransition* adTransition = nullptr;
    // Raised when the availability of a video changes.
    VideoAdStateUpdate OnAdsStateUpdated;

    static void DeclareFields(engine::FieldSet<VideoAds>&) {}

    [[nodiscard]] bool isReady() const { return standInReady; }
    [[nodiscard]] bool IsCapped(std::string_view placement) const;
    // Plays the video at once: the callback gets standInRewarded.
    void ShowRewarded(std::string_view placement, VideoComplete callback, VideoComplete2 callbackTransitionComplete = {});
    void UpdateGdprToNetworks() { ++gdprUpdates; }

    // The stored consent; NotSet without a store.
    [[nodiscard]] static GdprSetting GetGdpr();
    // Stores the consent and flushes the store at once.
    static void SetGdpr(GdprSetting setting);

    // The stand-in's answers.
    bool standInReady = false;
    bool standInCapped = false;
    bool standInRewarded = true;
    // Readiness changes, raising OnAdsStateUpdated as the network would.
    void SetReady(bool ready);
    int gdprUpdates = 0;
    int shows = 0;
};
