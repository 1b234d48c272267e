// The rewarded-video facade with its adapter, the simulated network and the cover stand-in: one
// callback per request with its flag and timing, time and sound frozen only while the video plays,
// the late-reward wait, "rvidflag", the sinks' video events, the adapter's start and the consent.
#include "services/VideoAds.h"

#include "ServicesFixture.h"
#include "engine/components/AudioListener.h"
#include "engine/log/LogCapture.h"
#include "engine/platform/AdvertisingNetwork.h"
#include "services/VideoStub.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using servicestest::ServicesWorld;
using Strings = std::vector<std::string>;
using Outcome = engine::AdvertisingSettings::ShowOutcome;

// Adds to the shared fixture a way to reach a loaded video and a way to run one request while
// watching time and sound on each frame.
class Videos : public ServicesWorld {
protected:
    // The network as the scenario wants it, the services built, the adapter started and a video
    // loaded (unless there is none to load).
    VideoAds& Ready(const engine::AdvertisingSettings& settings, bool withAdapter = true) {
        // Configured before the services are built, so the adapter finds these settings when it
        // starts.
        mEngine->GetAdvertising().Configure(settings);
        MakeInitialisedAnalytics();
        VideoAds& ads = MakeVideoAds(withAdapter);
        // Analytics is already initialised at this point, which the adapter waits for, so Init can
        // start the network.
        ads.Init();
        // The result is ignored on purpose of the cases with no fill or no adapter: they use up
        // the 120 frames and carry on. A test that needs a video asserts isReady itself.
        StepUntil([&] { return ads.isReady(); }, 120);
        return ads;
    }

    // What one request did. The negative defaults remain when no callback came, so they cannot be
    // mistaken for measured values.
    struct Show {
        int callbacks = 0;
        bool rewarded = false;
        double seconds = -1.0; // real time from the request to the callback
        // Starts true and can only turn false, so it also stays true when no video ever plays, as
        // with a failed show.
        bool frozenWhilePlaying = true;
        bool frozenOutsideVideo = false;
        float timeScaleAfter = -1.0f;
        float volumeAfter = -1.0f;
    };

    // Requests a video at the given time scale and runs until well after it has ended.
    Show RunShow(VideoAds& ads, const char* placement, float timeScale) {
        Show show;
        mEngine->GetTime().SetTimeScale(timeScale);
        // Measured in real time, because the test slows game time and the video stops it.
        const double start = RealTime();
        bool transitionDone = false;
        ads.ShowRewarded(
            placement,
            [&](bool rewarded) {
                ++show.callbacks;
                show.rewarded = rewarded;
                show.seconds = RealTime() - start;
                // Read inside the callback, so the checks prove that time and sound are already
                // restored when the game hears of the result.
                show.timeScaleAfter = mEngine->GetTime().timeScale();
                show.volumeAfter = engine::AudioListener::GetVolume(World());
            },
            [&] { transitionDone = true; });
        // 420 frames are about 7 s, against a longest expected request of 3.7 s. The rest gives a
        // second callback time to show up, and both callbacks must come before this function
        // returns because they refer to its locals.
        for (int frame = 0; frame < 60 * 7; ++frame) {
            Step();
            const bool frozen = mEngine->GetTime().timeScale() == 0.0f && engine::AudioListener::GetVolume(World()) == 0.0f;
            if (mEngine->GetAdvertising().IsShowing()) {
                // On every frame of the video, both time and sound must be stopped and the
                // transition callback must already have run.
                show.frozenWhilePlaying = show.frozenWhilePlaying && frozen && transitionDone;
            } else if (show.callbacks > 0 && frozen) {
                // Judged only after the callback; a freeze between the request and the callback is
                // not recorded here.
                show.frozenOutsideVideo = true;
            }
        }
        return show;
    }
};

} // namespace

// Five network outcomes at two time scales, each on a newly built engine, checked for callback,
// timing, restored state, log lines and recorded events.
TEST_F(Videos, EveryNetworkModeEndsEachRequestWithOneCallbackAndRestoresTimeAndSound) {
    struct Case {
        const char* name;
        Outcome outcome;
        double lateReward;
        bool rewarded;
        // A reward at the close gives 0.2 + 2.0 = 2.2 s. A close without one adds the wait: 0.2 +
        // 2.0 + 1.5 = 3.7 s. A reward arriving 1 s into the wait still ends at 3.7 s, not 3.2 s,
        // so it does not cut the wait short. A failed show ends after the cover, at 0.2 s.
        double seconds; // expected request-to-callback time, real seconds
        bool waitsForReward;
        Strings attribution;
    };
    // Cover 0.2 s, a 2 s video; a close waits 1.5 s for its reward.
    const Case cases[] = {
        {"reward then close", Outcome::RewardThenClose, 0.0, true, 2.2, false,
         {"video_start", "af_ad_view", "rv_ads_watched_1", "video_aftercontinue"}},
        {"reward 1 s after the close", Outcome::CloseThenReward, 1.0, true, 3.7, true,
         {"video_start", "af_ad_view", "rv_ads_watched_1", "video_aftercontinue"}},
        {"reward 2.5 s after the close", Outcome::CloseThenReward, 2.5, false, 3.7, true, {"video_start", "video_aftercontinue"}},
        {"closed unrewarded", Outcome::CloseUnrewarded, 0.0, false, 3.7, true, {"video_start", "video_aftercontinue"}},
        {"show failed", Outcome::ShowFailed, 0.0, false, 0.2, false, {"video_start"}},
    };
    // The expected seconds are the same at half speed. A wait of 1.5 s counted in game time would
    // last 3 s there and miss the tolerance.
    for (const float timeScale : {1.0f, 0.5f}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " at time scale " + std::to_string(timeScale));
            // Replaces the engine that the test framework set up, or that the previous case used,
            // so no stored value or event carries over. The framework's own TearDown ends the last
            // one.
            TearDown();
            SetUp();
            engine::AdvertisingSettings settings;
            settings.Outcome = c.outcome;
            settings.LateRewardSeconds = c.lateReward;
            settings.ShowSeconds = 2.0;
            settings.LoadDelaySeconds = 0.5;
            VideoAds& ads = Ready(settings);
            ASSERT_TRUE(ads.isReady());
            // Drops the events of the services' start, so the lists below hold only what the
            // request caused.
            ClearSinks();
            engine::LogCapture log;
            const Show show = RunShow(ads, VideoAds::PLACEMENT_CONTINUE, timeScale);
            EXPECT_EQ(show.callbacks, 1);
            EXPECT_EQ(show.rewarded, c.rewarded);
            EXPECT_NEAR(show.seconds, c.seconds, 0.1);
            EXPECT_TRUE(show.frozenWhilePlaying) << "time scale and volume 0 while the video plays";
            EXPECT_FALSE(show.frozenOutsideVideo);
            // Exact comparison works here because 1.0 and 0.5 have exact float values and the
            // saved scale is put back unchanged.
            EXPECT_EQ(show.timeScaleAfter, timeScale) << "the scale from before the video";
            EXPECT_EQ(show.volumeAfter, 1.0f);
            EXPECT_EQ(log.Contains("Wait for reward"), c.waitsForReward);
            EXPECT_EQ(log.ContainsPart("AdsMediation : video show failed: "), c.outcome == Outcome::ShowFailed);
            EXPECT_EQ(AttributionEvents(), c.attribution);
            EXPECT_EQ(AnalyticsEvents(), c.rewarded ? Strings{"ad_complete"} : Strings{});
            EXPECT_FALSE(Store().HasKey("rvidflag")) << "cleared by the continue or the failed show";
            // The store is new for each case, so a rewarded video reads 1 and not a running total.
            EXPECT_EQ(Store().GetInt("an_rvw"), c.rewarded ? 1 : 0);
        }
    }
}

TEST_F(Videos, NoAdapterNoFillAndACappedPlacementEndWithFalse) {
    {
        SCOPED_TRACE("no adapter");
        // Without the adapter nothing can load, so Ready runs through all its waiting frames
        // first.
        VideoAds& ads = Ready({}, false);
        int availabilityReports = 0;
        const engine::EventToken token = ads.OnAdsStateUpdated.Add([&](bool) { ++availabilityReports; });
        EXPECT_FALSE(ads.isReady());
        // With no adapter to ask, a placement is reported as capped.
        EXPECT_TRUE(ads.IsCapped(VideoAds::PLACEMENT_FREE_COINS));
        Step(120);
        const Show show = RunShow(ads, VideoAds::PLACEMENT_FREE_COINS, 0.5f);
        EXPECT_EQ(show.callbacks, 1);
        EXPECT_FALSE(show.rewarded);
        // The callback comes one frame after the request, not inside the ShowRewarded call, which
        // would measure 0 s.
        EXPECT_NEAR(show.seconds, engine::Engine::kHeadlessFrameSeconds, 1e-6) << "on the next frame";
        EXPECT_EQ(show.timeScaleAfter, 0.5f);
        EXPECT_EQ(availabilityReports, 0);
        // Init was called and analytics is up, yet the network stays unstarted, as starting it is
        // the adapter's work.
        EXPECT_FALSE(mEngine->GetAdvertising().IsInitialized());
        // The handler refers to a local of this block, while the facade lives on until TearDown,
        // so it is removed before the block ends.
        ads.OnAdsStateUpdated.Remove(token);
    }
    for (const bool capped : {false, true}) {
        SCOPED_TRACE(capped ? "capped placement" : "no fill");
        TearDown();
        SetUp();
        engine::AdvertisingSettings settings;
        // The two cases are kept apart: one has videos but allows a single show per placement, the
        // other has no video to offer.
        settings.NoFill = !capped;
        settings.CapPerPlacement = capped ? 1 : 0;
        settings.LoadDelaySeconds = 0.5;
        settings.ShowSeconds = 1.0;
        VideoAds& ads = Ready(settings);
        if (capped) {
            ASSERT_TRUE(ads.isReady());
            // This show uses up the placement's allowance of one. RunShow goes on long enough for
            // the next video to load, so the facade is ready again while this placement is capped
            // and the other is not.
            EXPECT_TRUE(RunShow(ads, VideoAds::PLACEMENT_PRIZE_DOUBLE, 1.0f).rewarded);
            EXPECT_TRUE(ads.isReady());
            EXPECT_TRUE(ads.IsCapped(VideoAds::PLACEMENT_PRIZE_DOUBLE));
            EXPECT_FALSE(ads.IsCapped(VideoAds::PLACEMENT_CONTINUE));
        } else {
            EXPECT_FALSE(ads.isReady());
        }
        // In the capped case a video is ready, so the false result comes from the cap alone.
        const Show show = RunShow(ads, VideoAds::PLACEMENT_PRIZE_DOUBLE, 1.0f);
        EXPECT_EQ(show.callbacks, 1);
        EXPECT_FALSE(show.rewarded);
        EXPECT_EQ(show.timeScaleAfter, 1.0f);
        // A request that shows no video must not leave the started-video mark behind.
        EXPECT_FALSE(Store().HasKey("rvidflag"));
    }
}

// The adapter needs both Init and analytics, in either order; the cases try both orders with
// different stored answers.
TEST_F(Videos, TheAdapterStartsOnceWhenAnalyticsIsUpWithTheStoredConsent) {
    struct Case {
        int gdpr;
        bool initFirst;
        bool consent;
    };
    // A stored 2 is a refusal and gives consent false; both 0 and 1 give true.
    const Case cases[] = {{0, true, true}, {1, false, true}, {2, true, false}, {2, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE("gdpr " + std::to_string(c.gdpr) + (c.initFirst ? ", Init first" : ", analytics first"));
        TearDown();
        SetUp();
        engine::AdvertisingSettings settings;
        settings.LoadDelaySeconds = 0.5;
        mEngine->GetAdvertising().Configure(settings);
        Store().SetInt("gdpr", c.gdpr);
        engine::LogCapture log;
        Analytics& analytics = MakeAnalytics();
        VideoAds& ads = MakeVideoAds();
        std::vector<bool> reports;
        const engine::EventToken token = ads.OnAdsStateUpdated.Add([&](bool available) { reports.push_back(available); });
        if (c.initFirst) ads.Init();
        Step(30);
        // After 30 frames without the agreement the network must not have started, even where Init
        // was already called.
        EXPECT_FALSE(mEngine->GetAdvertising().IsInitialized());
        analytics.isEulaAccepted = true;
        Step(2);
        ASSERT_TRUE(Analytics::isInitialized());
        // In the other order no call is needed: the adapter has started during the two frames
        // above. Here the start happens within Init, since no frame runs before the next check.
        if (!c.initFirst) ads.Init();
        EXPECT_TRUE(mEngine->GetAdvertising().IsInitialized());
        EXPECT_EQ(mEngine->GetAdvertising().Consent(), c.consent);
        EXPECT_TRUE(mEngine->GetAdvertising().IsTrackingNetworkState());
        ads.Init();
        // The repeated Init is logged and goes no further: the adapter's own start line still
        // appears once.
        EXPECT_EQ(log.Count("Already initialized"), 1);
        EXPECT_EQ(log.Count("AdsMediation : Init, consent " + std::string(c.consent ? "true" : "false")), 1);
        StepUntil([&] { return ads.isReady(); }, 120);
        // Exactly one report, true, once the video has loaded; no false is reported beforehand.
        EXPECT_EQ(reports, std::vector<bool>{true});

        // Stores the opposite answer and passes it on, to show that consent can change on a
        // network that is already running.
        VideoAds::SetGdpr(c.consent ? VideoAds::GdprSetting::No : VideoAds::GdprSetting::Yes);
        ads.UpdateGdprToNetworks();
        EXPECT_EQ(mEngine->GetAdvertising().Consent(), !c.consent);
        ads.OnAdsStateUpdated.Remove(token);
    }
}

TEST_F(Videos, TheConsentQuestionBandIsStrictlyInsideThreePointOneHours) {
    MakeVideoAds();
    // The cases sit close to both edges: an offset of 3.09 hours asks and 3.1 does not, and the
    // same holds for negative offsets.
    const struct {
        double hours;
        bool ask;
    } cases[] = {{-3.5, false}, {-3.1, false}, {-3.09, true}, {-3.0, true}, {0.0, true},
                 {3.0, true},   {3.09, true},  {3.1, false},  {3.5, false}, {5.5, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hours);
        // A refused offset would leave the previous one in force and test the wrong case, so the
        // test stops if it is not accepted.
        ASSERT_TRUE(Clock().SetOffsetHours(c.hours));
        engine::LogCapture log;
        EXPECT_EQ(VideoAds::ShouldAskGdprConsent(), c.ask);
        EXPECT_TRUE(log.ContainsPart("Timezone: "));
    }
    // Deciding whether to ask must not store an answer.
    EXPECT_EQ(VideoAds::GetGdpr(), VideoAds::GdprSetting::NotSet);
    VideoAds::SetGdpr(VideoAds::GdprSetting::No);
    EXPECT_EQ(VideoAds::GetGdpr(), VideoAds::GdprSetting::No);
    // The number is what lies in players' saves, so renumbering the setting would change the
    // meaning of stored answers.
    EXPECT_EQ(Store().GetInt("gdpr"), 2);
}

TEST_F(Videos, AStartedVideoLeftMarkedIsReportedOnceTwoSecondsAfterAResume) {
    MakeInitialisedAnalytics();
    MakeVideoAds().Init();
    Step();
    // Set by hand to look like a video that was started and never finished.
    Store().SetInt("rvidflag", 1);
    ClearSinks();
    mEngine->RaisePause(true);
    mEngine->RaisePause(false);
    // At 60 frames a second, 118 frames fall just short of two seconds, so the mark is still
    // there. Four more make 122, past the delay, and it is gone.
    Step(60 * 2 - 2);
    EXPECT_TRUE(Store().HasKey("rvidflag"));
    Step(4);
    EXPECT_FALSE(Store().HasKey("rvidflag"));
    mEngine->RaisePause(true);
    mEngine->RaisePause(false);
    // Three seconds outlast the delay of the second resume, which finds no mark and so adds no
    // event.
    Step(60 * 3);
    EXPECT_EQ(AttributionEvents(), Strings{"video_aftercontinue"}) << "two resumes, one report";
}

TEST_F(Videos, TheStubPanelClosesWithAndWithoutTheReward) {
    engine::GameObject& object = World().CreateObject("VideoStub");
    engine::GameObject& panel = World().CreateObject("Panel", &object.GetTransform(), false);
    VideoStub* stub = object.AddComponent<VideoStub>();
    stub->panelRewarded = engine::Ref<engine::GameObject>(&panel);
    for (const bool rewarded : {true, false}) {
        std::vector<bool> calls;
        // Switched off first, so the checks below show that ShowRewardedAd turns the object on.
        object.SetActive(false);
        stub->ShowRewardedAd([&](bool r) { calls.push_back(r); });
        EXPECT_TRUE(object.ActiveSelf());
        EXPECT_TRUE(panel.ActiveSelf());
        if (rewarded) stub->OnClose();
        else stub->OnCloseNoReward();
        // A second close must not call back again. In the unrewarded round it would otherwise add
        // a true after the false.
        stub->OnClose();
        EXPECT_FALSE(object.ActiveSelf());
        EXPECT_EQ(calls, std::vector<bool>{rewarded}) << "one callback per show";
    }
}
