/*
 * Passes a rewarded show to the advertising network and folds the events that follow into one call
 * of the stored completion. The show's state is held in rewarded, myplacement and the callback, so
 * it covers one show at a time. A close starts RewardRoutine, which may wait for the reward, while
 * a failed show completes with false directly. The stored mark is set before the video and removed
 * by ContinueGame or by a failure. Init must come before a show on a network, since it subscribes
 * the handlers that complete it.
 */
#include "services/AdsMediation.h"

#include "engine/assets/Resources.h"
#include "engine/log/Log.h"
#include "engine/platform/AdvertisingNetwork.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/scene/World.h"
#include "services/Analytics.h"
#include "services/ServicesSettings.h"

// OnApplicationPause invokes ContinueGame by this string, so the two must stay the same.
void AdsMediation::DeclareMethods(engine::MethodSet<AdsMediation>& methods) {
    methods.Add("ContinueGame", &AdsMediation::ContinueGame);
}

// Looked up anew on each call; null where the platform offers no network, so callers check it.
engine::AdvertisingNetwork* AdsMediation::Network() const { return GetWorld().Service<engine::AdvertisingNetwork>(); }

void AdsMediation::OnDestroy() {
    // The handlers are bound to this object, so they must be gone before it is. The flag skips the
    // work when Init never subscribed.
    if (mIsSubscribed) {
        if (engine::AdvertisingNetwork* network = Network()) {
            network->OnVideoOpened.RemoveAll(this);
            network->OnVideoClosed.RemoveAll(this);
            network->OnAvailabilityChanged.RemoveAll(this);
            network->OnVideoStarted.RemoveAll(this);
            network->OnVideoEnded.RemoveAll(this);
            network->OnVideoRewarded.RemoveAll(this);
            network->OnShowFailed.RemoveAll(this);
        }
        mIsSubscribed = false;
    }
    Singleton<AdsMediation>::OnDestroy();
}

// Can be called again: the state callback, consent and keys are passed on anew, but the handlers
// are added only once.
void AdsMediation::Init(VideoAdStateUpdate stateUpdateCallback, bool gdprConsent) {
    engine::LogInfoF("AdsMediation : Init, consent {0}", gdprConsent);
    CallbackStateUpdate = std::move(stateUpdateCallback);
    engine::AdvertisingNetwork* network = Network();
    if (network == nullptr) {
        engine::LogError("AdsMediation : no advertising network on this platform");
        return;
    }
    // Were the handlers added twice, one close could start two reward routines.
    if (!mIsSubscribed) {
        network->OnVideoOpened.Add(this, &AdsMediation::HandleOpened);
        network->OnVideoClosed.Add(this, &AdsMediation::HandleClosed);
        network->OnAvailabilityChanged.Add(this, &AdsMediation::HandleAvailabilityChanged);
        network->OnVideoStarted.Add(this, &AdsMediation::HandleStarted);
        network->OnVideoEnded.Add(this, &AdsMediation::HandleEnded);
        network->OnVideoRewarded.Add(this, &AdsMediation::HandleRewarded);
        network->OnShowFailed.Add(this, &AdsMediation::HandleShowFailed);
        mIsSubscribed = true;
    }
    // Consent is set before the network's Init, so the player's answer is in place when it starts.
    network->SetConsent(gdprConsent);
    // Without a Resources service the record's built-in defaults are used.
    ServicesSettings settings;
    if (engine::Resources* resources = GetWorld().Service<engine::Resources>()) settings = ServicesSettings::Get(*resources);
    network->Init(settings.adsAppKey, settings.adsRewardedAdUnit);
    network->SetNetworkStateTracking(true);
}

void AdsMediation::SetGdprSetting(bool gdprConsent) {
    engine::LogInfoF("AdsMediation : SetGdprSetting {0}", gdprConsent);
    if (engine::AdvertisingNetwork* network = Network()) network->SetConsent(gdprConsent);
}

bool AdsMediation::IsReady() {
    const engine::AdvertisingNetwork* network = Network();
    return network != nullptr && network->IsRewardedVideoAvailable();
}

bool AdsMediation::IsCapped(std::string_view placement) {
    const engine::AdvertisingNetwork* network = Network();
    // No network counts as capped, in line with IsReady, which then answers false.
    return network == nullptr || network->IsPlacementCapped(placement);
}

void AdsMediation::ShowRewarded(std::string_view placement, VideoComplete callback) {
    engine::LogInfoF("AdsMediation : ShowRewarded {0}", placement);
    // Cleared for each show, or a reward left from the previous video would count for this one.
    rewarded = false;
    // Copied, because the view need not outlive this call and RewardRoutine reads the placement
    // after the video.
    myplacement.assign(placement);
    CallbackRewardedVideoComplete = std::move(callback);
    if (Analytics::instance != nullptr) Analytics::instance->LogRewardedVideoStart(placement);
    if (engine::PrefsStore* store = GetWorld().Service<engine::PrefsStore>()) {
        // Set and flushed before the video is requested, so the mark is already stored if the game
        // does not come back from it.
        store->SetInt(kKeyVideoFlag, 1);
        (void)store->Flush();
    }
    engine::AdvertisingNetwork* network = Network();
    if (network == nullptr) {
        // Completes with false before ShowRewarded returns, and removes the mark set just above.
        HandleShowFailed("no advertising network on this platform");
        return;
    }
    network->ShowRewardedVideo(placement);
}

void AdsMediation::HandleOpened() { engine::LogInfo("AdsMediation : video opened"); }
void AdsMediation::HandleStarted() { engine::LogInfo("AdsMediation : video started"); }
void AdsMediation::HandleEnded() { engine::LogInfo("AdsMediation : video ended"); }

void AdsMediation::HandleRewarded(const std::string& placement) {
    engine::LogInfoF("AdsMediation : video rewarded, placement {0}", placement);
    // Only noted here; the completion waits for the close.
    rewarded = true;
}

void AdsMediation::HandleClosed() {
    engine::LogInfo("AdsMediation : video closed");
    // The close does not complete the show itself, because the reward may be reported after it.
    StartRoutine(RewardRoutine());
}

void AdsMediation::HandleAvailabilityChanged(bool available) {
    engine::LogInfoF("AdsMediation : availability {0}", available);
    if (CallbackStateUpdate) CallbackStateUpdate(available);
}

void AdsMediation::HandleShowFailed(const std::string& error) {
    engine::LogErrorF("AdsMediation : video show failed: {0}", error);
    // No video ran, so there is nothing to report as continued after it.
    if (engine::PrefsStore* store = GetWorld().Service<engine::PrefsStore>(); store != nullptr && store->HasKey(kKeyVideoFlag)) {
        store->DeleteKey(kKeyVideoFlag);
        (void)store->Flush();
    }
    Complete(false);
}

// Ends a closed show. With the reward already in, it completes without waiting. Otherwise it waits
// the full 1.5 seconds and reads the flag again: a reward 0.4 seconds after the close still
// completes with true, though no sooner, and one after 2 seconds is too late and completes with
// false.
engine::Routine AdsMediation::RewardRoutine() {
    if (!rewarded) {
        engine::LogInfo("Wait for reward");
        // Real time: the facade holds the time scale at 0 while a video shows.
        co_await engine::WaitForSecondsRealtime(kRewardWaitSeconds);
        engine::LogInfoF("AdsMediation : rewarded after the wait {0}", rewarded);
    }
    if (rewarded && Analytics::instance != nullptr) Analytics::instance->LogRewardedVideoCompleted(myplacement);
    // Comes before Complete, because the callback may start another show, whose fresh mark must
    // not be cleared here.
    ContinueGame();
    Complete(rewarded);
}

// One completion per show: the callback is taken before it runs.
void AdsMediation::Complete(bool rewardedFlag) {
    VideoComplete callback = std::move(CallbackRewardedVideoComplete);
    // A moved-from std::function has an unspecified state, so it is emptied explicitly. This
    // happens before the call, so a show started inside the callback keeps its own callback.
    CallbackRewardedVideoComplete = nullptr;
    if (callback) callback(rewardedFlag);
}

void AdsMediation::OnApplicationPause(bool paused) {
    if (instance != this) return;
    engine::LogInfoF("AdsMediation : application paused {0}", paused);
    if (engine::AdvertisingNetwork* network = Network()) network->OnApplicationPause(paused);
    // Covers a return to the game for which no close has cleared the mark by then. If
    // RewardRoutine was first, the delayed call finds no mark and does nothing.
    if (!paused) Invoke("ContinueGame", kContinueDelaySeconds);
}

void AdsMediation::ContinueGame() {
    engine::PrefsStore* store = GetWorld().Service<engine::PrefsStore>();
    // A missing mark reads as 0. Both RewardRoutine and a resume can lead here for one video, and
    // only the first to arrive reports it.
    if (store == nullptr || store->GetInt(kKeyVideoFlag, 0) <= 0) return;
    if (Analytics::instance != nullptr) Analytics::instance->LogRewardedVideoAfterContinuePlay();
    store->DeleteKey(kKeyVideoFlag);
    (void)store->Flush();
}
