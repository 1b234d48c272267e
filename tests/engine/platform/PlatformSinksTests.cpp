#include "engine/platform/AnalyticsSink.h"
#include "engine/platform/AttributionSink.h"
#include "engine/platform/DataFiles.h"
#include "engine/platform/PlatformConfig.h"
#include "engine/log/LogCapture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Keeps only which callback came and in what order. The payload texts are ignored, so their
// wording can change without breaking a test.
struct RecordingReceiver final : engine::AttributionReceiver {
    void onConversionDataSuccess(const std::string&) override { calls.push_back("conversion"); }
    void onConversionDataFail(const std::string&) override { calls.push_back("conversion failed"); }
    void onAppOpenAttribution(const std::string&) override { calls.push_back("app open"); }
    void onAppOpenAttributionFailure(const std::string&) override { calls.push_back("app open failed"); }
    std::vector<std::string> calls;
};

// Returns a new empty folder named after the process and the running test. Nothing removes it
// automatically, so the caller must do so at its end.
fs::path TempDir() {
    fs::path dir = fs::temp_directory_path() / ("splotchly_sinks_" + std::to_string(::getpid()) + "_" +
                                                ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

} // namespace

TEST(PlatformSinks, AnalyticsEventsAreJsonLinesInTheDataFolderAndRefusedWhenFailing) {
    const fs::path dir = TempDir();
    engine::DataFiles files(dir);
    engine::AnalyticsSink sink;
    sink.SetFiles(&files);
    sink.SetRecording(true);
    ASSERT_TRUE(sink.CustomEvent("UserType", {{"type", "Beta"}}));
    ASSERT_TRUE(sink.LevelStart("1-1-1"));
    ASSERT_TRUE(sink.AdComplete(true, "house", "Continue"));
    // The comparison is byte for byte, so key order, the newline after each event and the boolean
    // written as the string "true" are all part of the format.
    const std::string expected =
        "{\"event\":\"custom\",\"name\":\"UserType\",\"parameters\":{\"type\":\"Beta\"}}\n"
        "{\"event\":\"level_start\",\"level\":\"1-1-1\"}\n"
        "{\"event\":\"ad_complete\",\"rewarded\":\"true\",\"network\":\"house\",\"placement\":\"Continue\"}\n";
    EXPECT_EQ(files.ReadAll(engine::AnalyticsSink::kFileName), expected);
    EXPECT_EQ(sink.Recorded().size(), 3u);

    engine::AnalyticsSinkSettings failing;
    failing.Fail = true;
    sink.Configure(failing);
    std::string error;
    EXPECT_FALSE(sink.TutorialStart(&error));
    EXPECT_FALSE(error.empty());
    // A refused event must not leave even part of a line in the file, so the text still equals the
    // three earlier events.
    EXPECT_EQ(files.ReadAll(engine::AnalyticsSink::kFileName), expected);
    fs::remove_all(dir);
}

TEST(PlatformSinks, AttributionMarksEventsBeforeCollectionAndAnswersTheReceiverOnUpdate) {
    const struct {
        bool conversion;
        bool appOpen;
        std::vector<std::string> calls;
    } cases[] = {
        {true, true, {"conversion", "app open"}},
        {false, false, {"conversion failed", "app open failed"}},
    };
    // A new sink per case keeps the recorded lines and the collection state from carrying over.
    for (const auto& c : cases) {
        engine::AttributionSink sink;
        engine::AttributionSettings settings;
        settings.ConversionSucceeds = c.conversion;
        settings.AppOpenSucceeds = c.appOpen;
        sink.Configure(settings);
        sink.SetRecording(true);
        RecordingReceiver receiver;
        sink.Init("devkey", "123", &receiver);
        // Events are accepted before collection starts. They are recorded with "collected":false,
        // and starting collection later does not rewrite that line.
        ASSERT_TRUE(sink.TrackEvent("video_start", {{"placement", "Continue"}}));
        // An update before collection has started must not answer the receiver. Only the update
        // after StartDataCollection delivers the conversion result and then the app-open result.
        sink.Update();
        EXPECT_TRUE(receiver.calls.empty());
        sink.StartDataCollection();
        EXPECT_TRUE(receiver.calls.empty()) << "answers come on the next update";
        sink.Update();
        EXPECT_EQ(receiver.calls, c.calls);
        ASSERT_TRUE(sink.TrackEvent("first_run_start", {}));
        ASSERT_EQ(sink.Recorded().size(), 2u);
        EXPECT_EQ(sink.Recorded()[0], R"({"event":"video_start","values":{"placement":"Continue"},"collected":false})");
        EXPECT_EQ(sink.Recorded()[1], R"({"event":"first_run_start","values":{},"collected":true})");
        // The key given to Init must not leak into any recorded line.
        for (const std::string& line : sink.Recorded()) EXPECT_EQ(line.find("devkey"), std::string::npos);
    }
}

TEST(PlatformSinks, ASettingsFileSetsTheModesAndABrokenFieldKeepsItsDefault) {
    // The capture has to exist before Parse runs, because the warning about the bad field is
    // logged during parsing.
    engine::LogCapture log;
    const engine::PlatformConfig config = engine::PlatformConfig::Parse(
        R"({"advertising": {"outcome": "close_then_reward", "lateRewardSeconds": 2.5, "capPerPlacement": "three",
                            "noFill": true},
            "attribution": {"fail": true, "conversion": "failure"},
            "dataFolder": {"fail": true}})",
        "modes.json");
    EXPECT_EQ(config.Advertising.Outcome, engine::AdvertisingSettings::ShowOutcome::CloseThenReward);
    EXPECT_DOUBLE_EQ(config.Advertising.LateRewardSeconds, 2.5);
    // The text "three" is not a number, so the cap stays at its default of 0 while the fields
    // around it are still applied.
    EXPECT_EQ(config.Advertising.CapPerPlacement, 0);
    EXPECT_TRUE(config.Advertising.NoFill);
    EXPECT_TRUE(config.Attribution.Fail);
    EXPECT_FALSE(config.Attribution.ConversionSucceeds);
    // The attribution section sets only the conversion result, so the app-open result keeps its
    // default of true, just as the absent analytics section keeps its own.
    EXPECT_TRUE(config.Attribution.AppOpenSucceeds);
    EXPECT_FALSE(config.Analytics.Fail);
    EXPECT_TRUE(config.DataFolder.Fail);
    // The log line joins the source name given to Parse with the dotted path of the field, so a
    // user can find the entry to correct.
    EXPECT_TRUE(log.ContainsPart("modes.json: field advertising.capPerPlacement"));
}
