/*
 * Drives a simulated rewarded-video network through load, show, reward and reload on a
 * hand-stepped clock, and compares the events it raises with exact lists. A test configures the
 * network, subscribes a recorder, calls Init, and then moves time only through the recorder's
 * frame loop, so no result depends on the real clock. A show or an early close is requested
 * between two frames, and the resulting events are expected from the next frame on.
 */
#include "engine/platform/AdvertisingNetwork.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using engine::AdvertisingNetwork;
using engine::AdvertisingSettings;
using Outcome = AdvertisingSettings::ShowOutcome;

// Records every event as "name@frame"; frames are 1/64 s, so every time is exact.
class Recorder {
public:
    // The handlers capture this, so the recorder must stay at one address and be alive for every
    // Update of the network. The tests declare it after the network and run no frame once it is
    // gone.
    explicit Recorder(AdvertisingNetwork& network) : mNetwork(network) {
        (void)network.OnVideoOpened.Add([this] { Note("opened"); });
        (void)network.OnVideoClosed.Add([this] { Note("closed"); });
        (void)network.OnVideoStarted.Add([this] { Note("started"); });
        (void)network.OnVideoEnded.Add([this] { Note("ended"); });
        (void)network.OnAvailabilityChanged.Add([this](bool available) { Note(available ? "available" : "unavailable"); });
        (void)network.OnVideoRewarded.Add([this](const std::string& placement) { Note("rewarded:" + placement); });
        (void)network.OnShowFailed.Add([this](const std::string&) { Note("failed"); });
    }
    // The frame is counted before Update is called, so an event raised inside Update carries the
    // number of the frame whose time was passed in. A target at or below the current frame does
    // nothing.
    void RunTo(int frame) {
        while (mFrame < frame) {
            ++mFrame;
            mNetwork.Update(mFrame / 64.0);
        }
    }
    std::vector<std::string> events;
    int mFrame = 0;

private:
    void Note(const std::string& what) {
        events.push_back(what + "@" + std::to_string(mFrame));
    }
    AdvertisingNetwork& mNetwork;
};

} // namespace

TEST(AdvertisingNetwork, EachOutcomeEndsAShowWithOneCloseAndItsRewardAtItsTime) {
    struct Case {
        Outcome outcome;
        double lateReward;
        std::vector<std::string> expected;
    };
    // In frames, the show asked for at 40 lasts 128 and ends at 168, and the next load takes 32
    // and completes at 200. A late reward of 1.0 s is 64 frames after the close, at 232, so it
    // arrives when the next video is already available. A failed show raises no open, close or
    // availability event.
    const Case cases[] = {
        // Shown after frame 40 (0.625 s) for 2 s, loading again for 0.5 s.
        {Outcome::RewardThenClose, 0.0, {"opened@41", "unavailable@41", "started@41", "ended@168", "rewarded:Continue@168", "closed@168", "available@200"}},
        {Outcome::CloseThenReward, 1.0, {"opened@41", "unavailable@41", "started@41", "ended@168", "closed@168", "available@200", "rewarded:Continue@232"}},
        {Outcome::CloseUnrewarded, 0.0, {"opened@41", "unavailable@41", "started@41", "ended@168", "closed@168", "available@200"}},
        {Outcome::ShowFailed, 0.0, {"failed@41"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.outcome));
        AdvertisingNetwork network;
        AdvertisingSettings settings;
        settings.Outcome = c.outcome;
        settings.LoadDelaySeconds = 0.5;
        settings.ShowSeconds = 2.0;
        settings.LateRewardSeconds = c.lateReward;
        network.Configure(settings);
        Recorder recorder(network);
        network.Init("key", "unit");
        EXPECT_FALSE(network.IsRewardedVideoAvailable());
        // The load of 0.5 s takes 32 frames from Init, so frame 31 is the last one without a
        // video.
        recorder.RunTo(31);
        EXPECT_FALSE(network.IsRewardedVideoAvailable());
        recorder.RunTo(32);
        ASSERT_TRUE(network.IsRewardedVideoAvailable());
        // Drops what the first load raised, so the expected lists begin with the show.
        recorder.events.clear();
        recorder.RunTo(40);
        network.ShowRewardedVideo("Continue");
        EXPECT_TRUE(recorder.events.empty()) << "nothing is raised inside the call";
        // Frame 300 lies well past the latest expected event at 232, so a second close or reward
        // would appear as an extra entry.
        recorder.RunTo(300);
        EXPECT_EQ(recorder.events, c.expected);
        EXPECT_FALSE(network.IsShowing());
    }
}

TEST(AdvertisingNetwork, NoFillCapsFailureAndAnEarlyCloseFallBackAsAPhoneNetworkWould) {
    {
        AdvertisingNetwork network;
        AdvertisingSettings settings;
        settings.NoFill = true;
        network.Configure(settings);
        Recorder recorder(network);
        network.Init("key", "unit");
        recorder.RunTo(320);
        EXPECT_FALSE(network.IsRewardedVideoAvailable());
        network.ShowRewardedVideo("Continue");
        recorder.RunTo(330);
        // The list was not cleared after Init, so this also proves that 320 frames without fill
        // raised no availability event.
        EXPECT_EQ(recorder.events, std::vector<std::string>{"failed@321"});
    }
    {
        AdvertisingNetwork network;
        AdvertisingSettings settings;
        settings.CapPerPlacement = 1;
        settings.LoadDelaySeconds = 0.125;
        settings.ShowSeconds = 0.25;
        network.Configure(settings);
        Recorder recorder(network);
        network.Init("key", "unit");
        recorder.RunTo(16);
        EXPECT_FALSE(network.IsPlacementCapped("Continue"));
        network.ShowRewardedVideo("Continue");
        // The show runs from frame 16 to 32 and the reload of 8 frames ends at 40, so by 64 a
        // video is available again and only the cap can refuse the next show.
        recorder.RunTo(64);
        EXPECT_TRUE(network.IsRewardedVideoAvailable());
        EXPECT_TRUE(network.IsPlacementCapped("Continue"));
        EXPECT_FALSE(network.IsPlacementCapped("Free_Coins"));
        recorder.events.clear();
        network.ShowRewardedVideo("Continue");
        recorder.RunTo(70);
        EXPECT_EQ(recorder.events, std::vector<std::string>{"failed@65"});
    }
    {
        AdvertisingNetwork network;
        AdvertisingSettings settings;
        settings.LoadDelaySeconds = 0.125;
        network.Configure(settings);
        Recorder recorder(network);
        network.Init("key", "unit");
        recorder.RunTo(16);
        network.ShowRewardedVideo("Continue");
        recorder.RunTo(64);
        EXPECT_TRUE(network.IsShowing());
        EXPECT_GT(network.ShowFractionLeft(), 0.5f);
        recorder.events.clear();
        network.CloseEarly();
        // Running on for 576 frames, or 9 s, leaves room for a late reward to show up, and none
        // may come after an early close. The reload counts from the close at frame 64, not from
        // the frame that reports it, so 8 frames later is 72.
        recorder.RunTo(640);
        EXPECT_EQ(recorder.events, (std::vector<std::string>{"ended@65", "closed@65", "available@72"}));
    }
    {
        AdvertisingNetwork network;
        AdvertisingSettings settings;
        settings.Fail = true;
        network.Configure(settings);
        Recorder recorder(network);
        network.Init("key", "unit");
        recorder.RunTo(200);
        network.ShowRewardedVideo("Continue");
        recorder.RunTo(210);
        EXPECT_EQ(recorder.events, std::vector<std::string>{"failed@201"});
    }
}
