/*
 * Tests the shared game config record after a good load, a damaged one, a failed one and before
 * any load. Load reads GameConfigRelease from the given resources, EnsureLoaded does so only while
 * nothing is loaded, and instance hands the record to readers. As the record outlives a single
 * test, the fixture resets it around each one.
 */
#include "data/DataGameConfig.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <string>

#include "TempAssets.h"
#include "engine/assets/Resources.h"
#include "engine/log/LogCapture.h"

namespace {

// The reset in SetUp clears what earlier tests in the same process loaded; the one in TearDown
// keeps this test's values from reaching later ones, where EnsureLoaded would keep them and skip
// the file.
class DataGameConfigTests : public ::testing::Test {
protected:
    void SetUp() override { DataGameConfig::ResetInstance(); }
    void TearDown() override { DataGameConfig::ResetInstance(); }
};

TEST_F(DataGameConfigTests, ShippedAssetSetsEveryFieldWithoutErrors) {
    std::ifstream in(datatest::RealAssets() / "GameConfigRelease.json");
    ASSERT_TRUE(in);
    // With exceptions turned off, bad JSON gives a discarded value. That is not an object, so the
    // next line reports it as an ordinary failure.
    const nlohmann::json json = nlohmann::json::parse(in, nullptr, false);
    ASSERT_TRUE(json.is_object());
    // Walks the registered fields, so a newly registered one is covered without a change here. The
    // load alone would not show a gap, because an absent field keeps its default without an error
    // line.
    for (const auto& field : engine::FieldsOf<DataGameConfig>().Fields()) {
        EXPECT_TRUE(json.contains(field->Name())) << "GameConfigRelease lacks " << field->Name();
    }

    engine::LogCapture log;
    engine::Resources resources(datatest::RealAssets());
    DataGameConfig::Load(resources);
    EXPECT_FALSE(log.ContainsPart("Asset error"));
    EXPECT_FALSE(log.ContainsPart("DataGameConfig :"));
    const DataGameConfig& config = DataGameConfig::instance();
    EXPECT_EQ(config.maxObjectsPerWorld, 12);
    EXPECT_EQ(config.runnerPaintExplode, 10);
    EXPECT_GT(config.savemeCount, 0);
    EXPECT_FALSE(config.gachaCoinSlotPercetages.empty());
    EXPECT_FALSE(config.gachaItemSetsFirstRound.empty());
}

// A field of the wrong type costs only that field: the file and field are logged, the field keeps
// its code default (or zero where it has none) and everything else loads.
TEST_F(DataGameConfigTests, WrongFieldTypeKeepsThatFieldsDefaultOnly) {
    datatest::TempAssets assets;
    assets.Write("GameConfigRelease.json", R"({
        "$type": "DataGameConfig",
        "savemeCount": "two",
        "dailyBonusCoins": [1],
        "gachaPriceCoinsExp": true,
        "continuePriceTickets": 7,
        "dailyBonusMinutes": 60,
        "gachaItemSetsFirstRound": ["SetA", 5, "SetB"]
    })");
    engine::LogCapture log;
    engine::Resources resources(assets.Root());
    DataGameConfig::Load(resources);

    struct Case {
        const char* field;
        const char* value;
    };
    // The values are JSON text as the log repeats it, so the string keeps its quotes. A bad list
    // entry is named by its zero-based position.
    const Case rejected[] = {{"savemeCount", "\"two\""}, {"dailyBonusCoins", "[1]"}, {"gachaPriceCoinsExp", "true"},
                             {"gachaItemSetsFirstRound[1]", "5"}};
    for (const Case& c : rejected) {
        EXPECT_TRUE(log.Contains(std::string("Asset error: GameConfigRelease.json: field '") + c.field +
                                 "' has invalid value " + c.value + "; keeping the default"))
            << c.field;
    }
    const DataGameConfig& config = DataGameConfig::instance();
    // savemeCount and gachaPriceCoinsExp fall back to zero, dailyBonusCoins to 1000. A JSON true
    // is not taken as the number 1.
    EXPECT_EQ(config.savemeCount, 0);
    EXPECT_EQ(config.dailyBonusCoins, 1000);
    EXPECT_EQ(config.gachaPriceCoinsExp, 0.0f);
    EXPECT_EQ(config.continuePriceTickets, 7);
    EXPECT_EQ(config.dailyBonusMinutes, 60);
    // The entry 5 is dropped and leaves no empty text behind, so three entries become two.
    EXPECT_EQ(config.gachaItemSetsFirstRound, (std::vector<std::string>{"SetA", "SetB"}));
    EXPECT_EQ(config.runnerPaintKick, 1);
}

TEST_F(DataGameConfigTests, MissingAssetLeavesCodeDefaultsAndIsLogged) {
    datatest::TempAssets assets;
    engine::LogCapture log;
    engine::Resources resources(assets.Root());
    DataGameConfig::Load(resources);
    EXPECT_TRUE(log.Contains("DataGameConfig : GameConfigRelease could not be loaded; using code defaults"));
    // A failed load still counts as loaded, and the defaults then stand as the record.
    EXPECT_TRUE(DataGameConfig::IsLoaded());
    EXPECT_EQ(DataGameConfig::instance().dailyBonusMinutes, 1440);
    EXPECT_EQ(DataGameConfig::instance().maxObjectsPerWorld, 12);
}

TEST_F(DataGameConfigTests, ReadBeforeLoadAnswersDefaultsAndLogsOnce) {
    engine::LogCapture log;
    EXPECT_EQ(DataGameConfig::instance().runnerPaintExplode, 10);
    EXPECT_EQ(DataGameConfig::instance().savemeCount, 0);
    // Two reads give one line, so code that reads the config again and again does not fill the
    // log.
    EXPECT_EQ(log.Count("DataGameConfig : GameConfigRelease read before it was loaded; using code defaults"), 1);
}

// The first manager loads the record; later ones keep it, even when they see other resources.
TEST_F(DataGameConfigTests, EnsureLoadedLoadsOnce) {
    datatest::TempAssets first("first");
    first.Write("GameConfigRelease.json", R"({"$type": "DataGameConfig", "savemeCount": 4})");
    datatest::TempAssets second("second");
    second.Write("GameConfigRelease.json", R"({"$type": "DataGameConfig", "savemeCount": 9})");
    engine::Resources firstResources(first.Root());
    engine::Resources secondResources(second.Root());
    DataGameConfig::EnsureLoaded(firstResources);
    DataGameConfig::EnsureLoaded(secondResources);
    EXPECT_EQ(DataGameConfig::instance().savemeCount, 4);
}

}  // namespace
