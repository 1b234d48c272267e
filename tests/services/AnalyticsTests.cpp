// The telemetry facade: each report's line and events, the once-only and milestone rules, the
// start-up order, and a refusing sink.
#include "services/Analytics.h"

#include "ServicesFixture.h"
#include "engine/log/LogCapture.h"
#include "engine/platform/PlatformConfig.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using servicestest::ServicesWorld;
using Strings = std::vector<std::string>;

// Checks the traces a report leaves: its log line, the events in the engine's analytics sink and
// in the attribution service, and the counters kept in the store or the player data. Most tests
// take an already initialised facade from the fixture, make reports and compare the recorded event
// names in order. The start-up test builds a bare facade instead and steps the engine through the
// wait for the agreement. Recorded events pile up, so tests that look at one report at a time
// clear the sinks before it.
class AnalyticsReports : public ServicesWorld {};

} // namespace

// Runs a table of reports against one facade and one set of player data, so the rows share state
// and their order matters: the level progress row resets a retry count that other rows could read.
TEST_F(AnalyticsReports, EachReportWritesItsLineAndSendsItsEvents) {
    MakePlayerData();
    Analytics& analytics = MakeInitialisedAnalytics();
    // World 2 gets two retries and world 100 gets one. They come back as "retry 2" in the lost and
    // won rows and as "retry 1" in the challenge row, whose call passes no world.
    PlayerData::instance->AddRetryCount(2);
    PlayerData::instance->AddRetryCount(2);
    PlayerData::instance->AddRetryCount(100);
    struct Case {
        const char* name;
        std::function<void()> report;
        const char* line;
        Strings engineEvents;
        Strings attributionEvents;
    };
    // The reports are stored as lambdas, so building the table sends nothing. Level start prints
    // the retry number it is given, while the score rows print the stored count. The first run
    // event needs 1-1-1 with retry 1; the same level with retry 2 leaves it out.
    const Case cases[] = {
        {"level start", [&] { analytics.LogLevelStart(2, 3, 4, 5); },
         "LogLevelStart: world 2, level 3, levelProgress 4, worldLevelProgress 2-3-4, retry 5", {"level_start:2-3-4"}, {}},
        {"first run", [&] { analytics.LogLevelStart(1, 1, 1, 1); },
         "LogLevelStart: world 1, level 1, levelProgress 1, worldLevelProgress 1-1-1, retry 1", {"level_start:1-1-1"},
         {"first_run_start"}},
        {"second try of the first run", [&] { analytics.LogLevelStart(1, 1, 1, 2); },
         "LogLevelStart: world 1, level 1, levelProgress 1, worldLevelProgress 1-1-1, retry 2", {"level_start:1-1-1"}, {}},
        {"lost run", [&] { analytics.LogPostScore(2, 3, 4, 250, false, "w2_room_7"); },
         "LogPostScore: world 2, level 3, levelProgress 4, worldLevelProgress 2-3-4, score 250, levelCompleted false, "
         "roomName w2_room_7, retry 2",
         {"level_fail:2-3-4"}, {}},
        {"won run", [&] { analytics.LogPostScore(2, 3, 4, 900, true, ""); },
         "LogPostScore: world 2, level 3, levelProgress 4, worldLevelProgress 2-3-4, score 900, levelCompleted true, "
         "roomName , retry 2",
         {}, {}},
        {"level progress", [&] { analytics.LogLevelProgress(1, 1, 1); },
         "LogLevelProgress: world 1, level 1, levelProgress 1, worldLevelProgress 1-1-1, retry 0", {}, {"first_run_complete"}},
        {"bonus", [&] { analytics.LogLevelBonusModeComplete(1, 2, 3); }, "LogLevelBonusModeComplete: 1-2-3", {}, {}},
        {"challenge", [&] { analytics.LogChallengeRunComplete(3, 812, 4, "c_room"); },
         "LogChallengeRunComplete: level 3, score 812, count 4, roomName c_room, retry 1", {}, {}},
        {"video start", [&] { analytics.LogRewardedVideoStart("Continue"); }, "LogRewardedVideoStart: placement Continue",
         {}, {"video_start"}},
        {"after continue", [&] { analytics.LogRewardedVideoAfterContinuePlay(); }, "LogRewardedVideoAfterContinuePlay",
         {}, {"video_aftercontinue"}},
        {"screen", [&] { analytics.LogCurrentScreen("Game over", ""); }, "LogCurrentScreen: screenName Game over, screenClass ",
         {}, {}},
        {"earn", [&] { analytics.LogEarnVirtualCurrency("coin", 40, "run"); },
         "LogEarnVirtualCurrency: currencyName coin, value 40, item_name run", {}, {}},
        {"spend", [&] { analytics.LogSpendVirtualCurrency("ticket", 3, "continue"); },
         "LogSpendVirtualCurrency: itemName continue, currencyName ticket, value 3", {}, {}},
        {"world unlocked", [&] { analytics.LogWorldUnlocked(2); }, "LogWorldUnlocked: world 2", {}, {}},
        {"select content", [&] { analytics.LogSelectContent("hat", "01_cap"); },
         "LogSelectContent: contentType hat, itemId 01_cap", {}, {}},
        {"consent", [&] { analytics.LogGdprAction("yes", "start"); }, "LogGdprAction", {}, {}},
        {"notifications", [&] { analytics.LogNotificationAuthAction("allow"); }, "LogNotificationAuthAction", {}, {}},
        {"map", [&] { analytics.LogTutorialMapOpenedFirstTime(); }, "LogTutorialMapOpenedFirstTime", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clearing comes right before the report, so the two event lists below hold this row's
        // events and an empty list means that nothing was sent.
        ClearSinks();
        engine::LogCapture log;
        c.report();
        EXPECT_TRUE(log.Contains(c.line)) << c.line;
        EXPECT_EQ(AnalyticsEvents(), c.engineEvents);
        EXPECT_EQ(AttributionEvents(), c.attributionEvents);
    }
    // This test never raised world 1's count, so the reset shows on world 2: its 2 survives
    // progress in world 1 and drops to 0 after its own progress report.
    EXPECT_EQ(PlayerData::instance->GetRetryCount(1), 0);
    EXPECT_EQ(PlayerData::instance->GetRetryCount(2), 2) << "only the progressed world's retries are reset";
    analytics.LogLevelProgress(2, 3, 4);
    EXPECT_EQ(PlayerData::instance->GetRetryCount(2), 0);
}

// Covers both ends of the range 1 to 5 in worlds 1 and 2, and the neighbours that must send no
// attribution event: levels 0 and 6, and worlds 3 and 100. The engine event and the log line are
// expected in all rows.
TEST_F(AnalyticsReports, CompletedObjectsSendTheirEventsForTheFirstFiveObjectsOfWorldsOneAndTwo) {
    Analytics& analytics = MakeInitialisedAnalytics();
    struct Case {
        int world;
        int level;
        Strings attribution;
        bool tutorialComplete;
    };
    // World 1 names carry the bare level, as in object_completed_5, while world 2 adds its number,
    // as in object_completed_w2_5. Object 1-1 alone also completes the tutorial.
    const Case cases[] = {
        {1, 1, {"object_completed_1"}, true}, {1, 5, {"object_completed_5"}, false}, {1, 6, {}, false},
        {2, 1, {"object_completed_w2_1"}, false}, {2, 3, {"object_completed_w2_3"}, false}, {2, 5, {"object_completed_w2_5"}, false},
        {2, 6, {}, false}, {3, 1, {}, false}, {1, 0, {}, false}, {100, 2, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.world) + "-" + std::to_string(c.level));
        ClearSinks();
        engine::LogCapture log;
        analytics.LogObjectCompleted(c.world, c.level);
        const std::string worldLevel = std::to_string(c.world) + "-" + std::to_string(c.level);
        EXPECT_TRUE(log.Contains("LogLevelCompleted: world " + std::to_string(c.world) + ", level " +
                                 std::to_string(c.level) + ", worldLevel " + worldLevel));
        EXPECT_EQ(AttributionEvents(), c.attribution);
        // The comparison respects order: for 1-1 the list must be level_complete:1-1 followed by
        // tutorial_complete.
        Strings engineEvents = {"level_complete:" + worldLevel};
        if (c.tutorialComplete) engineEvents.push_back("tutorial_complete");
        EXPECT_EQ(AnalyticsEvents(), engineEvents);
        EXPECT_EQ(log.Contains("LogTutorialComplete"), c.tutorialComplete);
    }
}

TEST_F(AnalyticsReports, WatchedVideosCountAndSendTheirMilestones) {
    Analytics& analytics = MakeInitialisedAnalytics();
    Strings milestones;
    int views = 0;
    int adCompletes = 0;
    // Running to 51 goes one past the last milestone, which shows that the video after the 50th
    // adds none.
    for (int video = 1; video <= 51; ++video) {
        ClearSinks();
        analytics.LogRewardedVideoCompleted("Free_Coins");
        // The view event comes with each video and is counted apart; any other name is taken as a
        // milestone, so an unexpected event would fail the list below.
        for (const std::string& name : AttributionEvents()) {
            if (name == "af_ad_view") ++views;
            else milestones.push_back(name);
        }
        for (const std::string& name : AnalyticsEvents()) adCompletes += name == "ad_complete" ? 1 : 0;
    }
    EXPECT_EQ(milestones, (Strings{"rv_ads_watched_1", "rv_ads_watched_5", "rv_ads_watched_10", "rv_ads_watched_25",
                                   "rv_ads_watched_50"}));
    EXPECT_EQ(views, 51);
    EXPECT_EQ(adCompletes, 51);
    // The running total is kept in the store under this key, and the milestones follow that count.
    EXPECT_EQ(Store().GetInt("an_rvw"), 51);
    // The sinks were last cleared before video 51, so this is that video's record, compared as
    // full text, including field order.
    const std::string line = mEngine->GetAnalyticsSink().Recorded().back();
    EXPECT_EQ(line, R"({"event":"ad_complete","rewarded":"true","network":"engine_ads","placement":"Free_Coins"})");
    EXPECT_EQ(mEngine->GetAttribution().Recorded().back(),
              R"({"event":"af_ad_view","values":{"af_adrev_ad_type":"rewarded","placement":"Free_Coins"},"collected":true})");
}

TEST_F(AnalyticsReports, TheTutorialStartIsReportedOncePerInstall) {
    Analytics& analytics = MakeInitialisedAnalytics();
    engine::LogCapture log;
    analytics.LogTutorialBegin();
    analytics.LogTutorialBegin();
    EXPECT_EQ(log.Count("LogTutorialBegin"), 1);
    // The sinks are not cleared here, so the UserType event sent during initialisation comes
    // first. The second call adds nothing.
    EXPECT_EQ(AnalyticsEvents(), (Strings{"custom:UserType", "tutorial_start"}));
    // The stored mark is what can carry the once-only rule beyond this object's life.
    EXPECT_EQ(Store().GetInt("an_tutb"), 1);
}

// Follows start-up step by step: the defaults table is filled, the session is counted, and
// initialisation is held until the agreement is accepted. Reports made before and after that
// moment show which attribution events count as collected.
TEST_F(AnalyticsReports, StartUpFillsTheTableCountsASessionWaitsForTheAgreementThenInitialisesOnce) {
    engine::LogCapture log;
    int raised = 0;
    // The event is static and the handler refers to a local counter, so the handler must be
    // removed before the test ends.
    const engine::EventToken token = Analytics::OnInitialized.Add([&] { ++raised; });
    Analytics& analytics = MakeAnalytics();
    EXPECT_EQ(IRunAnalytics::current, &analytics);
    EXPECT_EQ(IEconomyAnalytics::current, &analytics);
    analytics.LogLevelStart(1, 1, 1, 1); // reported before initialisation: sent, not collected
    // Few enough steps to stay inside the 0.1 s wait: at 1/60 s a step, 3 steps make 0.05 s, and
    // the 10 that follow bring it to about 0.22 s.
    Step(3);
    EXPECT_EQ(log.Count("RemoteConf : InitRemoteDefaultValues"), 1);
    EXPECT_TRUE(DataGameConfig::IsLoaded()) << "the configuration is loaded before the table is filled";
    EXPECT_EQ(Analytics::GetRemoteConfigValueInt("saveme_count"), DataGameConfig::instance().savemeCount);
    EXPECT_EQ(Store().GetInt("session"), 0) << "the first check waits 0.1 s";
    Step(10);
    EXPECT_EQ(Store().GetInt("session"), 1);
    // A long stretch without the agreement, to show that time alone doesn't initialise the facade.
    Step(120);
    EXPECT_FALSE(Analytics::isInitialized()) << "waits for the agreement";
    EXPECT_FALSE(mEngine->GetAttribution().IsCollecting());
    analytics.LogRewardedVideoStart("Continue");
    // Nothing is called to announce the agreement; the facade notices the flag during the
    // following steps.
    analytics.isEulaAccepted = true;
    Step(2);
    EXPECT_TRUE(Analytics::isInitialized());
    EXPECT_EQ(raised, 1);
    analytics.LogLevelStart(1, 1, 1, 1);
    // Early events stay marked as not collected even after initialisation. The first run event
    // appears twice because it depends on the arguments, not on a once-only mark.
    EXPECT_EQ(AttributionEvents(true), (Strings{"first_run_start (not collected)", "video_start (not collected)", "first_run_start"}));
    // UserType stands between the two level starts, which places it at initialisation. The
    // rewarded video start has no engine event, so it is absent.
    EXPECT_EQ(AnalyticsEvents(), (Strings{"level_start:1-1-1", "custom:UserType", "level_start:1-1-1"}));
    EXPECT_EQ(mEngine->GetAnalyticsSink().Recorded()[1], R"({"event":"custom","name":"UserType","parameters":{"type":"Beta"}})");
    // Finishing initialisation must not fill the defaults table a second time.
    EXPECT_EQ(log.Count("RemoteConf : InitRemoteDefaultValues"), 1);
    Analytics::OnInitialized.Remove(token);
}

// Both services refuse whatever they are sent, yet the report must still write its line and raise
// the stored video count.
TEST_F(AnalyticsReports, ARefusingSinkLogsAnErrorAndTheReportsOtherEffectsStay) {
    engine::AnalyticsSinkSettings failingAnalytics;
    failingAnalytics.Fail = true;
    // Set before the facade is made, so the event sent by initialisation is refused too and the
    // record checked at the end stays empty.
    mEngine->GetAnalyticsSink().Configure(failingAnalytics);
    engine::AttributionSettings failingAttribution;
    failingAttribution.Fail = true;
    mEngine->GetAttribution().Configure(failingAttribution);
    engine::LogCapture log;
    Analytics& analytics = MakeInitialisedAnalytics();
    analytics.LogRewardedVideoCompleted("Continue");
    EXPECT_TRUE(log.Contains("LogRewardedVideoCompleted: placement Continue"));
    // Matches the start of the message, since the reason for the refusal follows it.
    EXPECT_TRUE(log.ContainsPart("Analytics : the analytics service refused an event: "));
    EXPECT_TRUE(log.ContainsPart("AttributionService : TrackRichEvent af_ad_view failed: "));
    EXPECT_EQ(Store().GetInt("an_rvw"), 1);
    EXPECT_TRUE(mEngine->GetAnalyticsSink().Recorded().empty());
}
