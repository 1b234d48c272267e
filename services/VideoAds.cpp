/*
 * Answers for rewarded videos from flags set by hand and keeps the consent in the preferences.
 * ShowRewarded runs both callbacks before it returns, the transition's first.
 */
#include "services/VideoAds.h"

#include "engine/prefs/PrefsStore.h"
#include "engine/scene/World.h"

namespace {

// Null without an instance or a store; reading then gives NotSet and writing does nothing.
engine::PrefsStore* Store() {
    return VideoAds::instance != nullptr ? VideoAds::instance->GetWorld().Service<engine::PrefsStore>() : nullptr;
}

} // namespace

bool VideoAds::IsCapped(std::string_view) const { return standInCapped; }

void VideoAds::ShowRewarded(std::string_view, VideoComplete callback, VideoComplete2 callbackTransitionComplete) {
    ++shows;
    if (callbackTransitionComplete) callbackTransitionComplete();
    if (callback) callback(standInRewarded);
}

void VideoAds::SetReady(bool ready) {
    // Set before the event, so a listener that asks isReady gets the new value.
    standInReady = ready;
    OnAdsStateUpdated.Raise(ready);
}

VideoAds::GdprSetting VideoAds::GetGdpr() {
    const engine::PrefsStore* store = Store();
    if (store == nullptr) return GdprSetting::NotSet;
    const int value = store->GetInt(kGdprKey, 0);
    // Any other stored number, such as 3, also reads as NotSet.
    return value == 1 ? GdprSetting::Yes : value == 2 ? GdprSetting::No : GdprSetting::NotSet;
}

void VideoAds::SetGdpr(GdprSetting setting) {
    engine::PrefsStore* store = Store();
    if (store == nullptr) return;
    store->SetInt(kGdprKey, static_cast<int>(setting));
    (void)store->Flush();
}
