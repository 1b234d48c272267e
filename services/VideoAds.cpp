#include "services/VideoAds.h"

#include "core/AudioManager.h"
#include "engine/log/Log.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/scene/World.h"
#include "engine/time/Clock.h"
#include "engine/time/Time.h"
#include "services/Analytics.h"
#include "services/IAdTransition.h"

#include <string>

namespace {

void SetAllSound(bool enabled) {
    if (AudioManager::instance != nullptr) AudioManager::instance->SetAllSoundEnabled(enabled);
}

} // namespace

void VideoAds::OnDestroy() {
    if (mIsWaitingForAnalytics) {
        Analytics::OnInitialized.Remove(mInitializedToken);
        mIsWaitingForAnalytics = false;
    }
    Singleton<VideoAds>::OnDestroy();
}

bool VideoAds::isReady() const { return implAds != nullptr && implAds->IsReady(); }

bool VideoAds::IsCapped(std::string_view placement) const {
    return implAds == nullptr || implAds->IsCapped(placement);
}

IAdTransition* VideoAds::Cover() const { return adTransition != nullptr ? adTransition : GetComponent<IAdTransition>(); }

engine::Routine VideoAds::CompleteNextFrame(VideoComplete callback) {
    co_await engine::NextFrame();
    if (callback) callback(false);
}

void VideoAds::ShowRewarded(std::string_view placement, VideoComplete callback, VideoComplete2 callbackTransitionComplete) {
    IAdTransition* cover = Cover();
    if (implAds == nullptr || cover == nullptr) {
        if (implAds != nullptr) engine::LogError("VideoAds : no advert cover, the video is not shown");
        StartRoutine(CompleteNextFrame(std::move(callback)));
        return;
    }
    // Everything one request needs travels with its own callbacks: a second request does not
    // disturb the first one's remembered time scale.
    cover->Show([this, cover, placement = std::string(placement), callback = std::move(callback),
                 callbackTransitionComplete = std::move(callbackTransitionComplete)]() mutable {
        if (callbackTransitionComplete) callbackTransitionComplete();
        SetAllSound(false);
        engine::Time& time = GetTime();
        const float rememberedTimeScale = time.timeScale();
        time.SetTimeScale(0.0f);
        if (implAds == nullptr) return;
        implAds->ShowRewarded(placement, [this, cover, rememberedTimeScale, callback = std::move(callback)](bool rewarded) {
            GetTime().SetTimeScale(rememberedTimeScale);
            SetAllSound(true);
            cover->Hide({});
            if (callback) callback(rewarded);
        });
    });
}

void VideoAds::Init() {
    if (Analytics::isInitialized()) {
        StartAdapter();
        return;
    }
    if (mIsWaitingForAnalytics) Analytics::OnInitialized.Remove(mInitializedToken);
    mIsWaitingForAnalytics = true;
    mInitializedToken = Analytics::OnInitialized.Add([this] {
        Analytics::OnInitialized.Remove(mInitializedToken);
        mIsWaitingForAnalytics = false;
        StartAdapter();
    });
}

void VideoAds::StartAdapter() {
    if (implAds != nullptr) {
        engine::LogInfo("Already initialized");
        return;
    }
    implAds = GetComponent<IAdsImpl>();
    if (implAds == nullptr) return;
    implAds->Init(
        [this](bool available) {
            if (OnAdsStateUpdated.HasSubscribers()) OnAdsStateUpdated.Raise(available);
        },
        GetGdpr() != GdprSetting::No);
}

void VideoAds::UpdateGdprToNetworks() {
    const bool consent = GetGdpr() != GdprSetting::No;
    if (implAds == nullptr) {
        engine::LogInfoF("VideoAds : no advertising adapter, consent {0} not passed on", consent);
        return;
    }
    implAds->SetGdprSetting(consent);
}

VideoAds::GdprSetting VideoAds::GetGdpr() {
    const engine::PrefsStore* store = instance != nullptr ? instance->GetWorld().Service<engine::PrefsStore>() : nullptr;
    const int stored = store != nullptr ? store->GetInt(kKeyGdpr, 0) : 0;
    switch (stored) {
    case 1: return GdprSetting::Yes;
    case 2: return GdprSetting::No;
    default: return GdprSetting::NotSet;
    }
}

void VideoAds::SetGdpr(GdprSetting setting) {
    engine::PrefsStore* store = instance != nullptr ? instance->GetWorld().Service<engine::PrefsStore>() : nullptr;
    if (store == nullptr) {
        engine::LogError("VideoAds : no preferences store, the consent is not kept");
        return;
    }
    store->SetInt(kKeyGdpr, static_cast<int>(setting));
    (void)store->Flush();
}

bool VideoAds::ShouldAskGdprConsent() {
    const engine::Clock* clock = instance != nullptr ? instance->GetWorld().Service<engine::Clock>() : nullptr;
    const engine::TimeSpan offset = clock != nullptr ? clock->UtcOffset() : engine::TimeSpan();
    const double hours = offset.TotalHours();
    engine::LogInfoF("Timezone: {0} , {1}", offset.ToString(), hours);
    return hours > -kGdprBandHours && hours < kGdprBandHours;
}
