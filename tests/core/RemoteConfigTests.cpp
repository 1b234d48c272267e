/*
 * Tests the table of remote defaults: how it is filled from DataGameConfig and constants, when a
 * read fills it again, and how the typed getters convert. Both the configuration and the table are
 * static, so the fixture resets them around each test. Most tests load a small configuration from
 * temporary assets before reading. The last one starts the whole game on a damaged copy of the
 * real assets.
 */
#include "core/RemoteConfig.h"

#include "EconomyFixture.h"
#include "HeadlessGame.h"
#include "core/BuildingManager.h"
#include "core/MySceneManager.h"
#include "data/DataGameConfig.h"
#include "engine/log/LogCapture.h"
#include "engine/scene/SceneManager.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <variant>

namespace {

namespace fs = std::filesystem;

class RemoteConfigTests : public ::testing::Test {
protected:
    // Tests depend on starting with no configuration loaded and an unfilled table; the same reset
    // afterwards keeps their values from reaching other tests.
    void SetUp() override {
        DataGameConfig::ResetInstance();
        RemoteConfig::Reset();
    }
    void TearDown() override {
        DataGameConfig::ResetInstance();
        RemoteConfig::Reset();
    }
};

// Every key with its kind and value: the configuration's values where the table takes them from
// it, constants for the rest (so the paint targets ignore the configuration).
TEST_F(RemoteConfigTests, TableHoldsEveryKeyWithItsKindAndDefault) {
    economytest::TempAssets assets;
    // The numbers 11 to 18 are all different, so a key wired to the wrong configuration field
    // shows up as a wrong value.
    assets.Write("GameConfigRelease", R"({"$type": "DataGameConfig",
        "gachaOpensAfterObject": 11, "shieldVisibleAfterObject": 12, "rateAppPopAfterObjects": 13,
        "savemeCount": 14, "dailyChallengeAfterObject": 15, "gachaPriceCoinsBase": 16,
        "gachaPriceCoinsExp": 1.3, "gachaPriceCoinsLastItemsBase": 1.25, "gachaPriceTicket": 17,
        "gachaPriceTicketIncLevel": 18})");
    engine::Resources resources(assets.Root());
    DataGameConfig::Load(resources);
    engine::LogCapture log;
    RemoteConfig::InitRemoteDefaultValues();
    EXPECT_TRUE(log.Contains("RemoteConf : InitRemoteDefaultValues"));

    using Value = RemoteConfig::Value;
    struct Case {
        const char* key;
        Value value;
    };
    // The exponent is cast from 1.3f because the configuration holds a float, and widening that
    // does not give the double 1.3. No cast is needed for 1.25, which binary floating point holds
    // exactly.
    const Case cases[] = {
        {"notifs_d1_enabled", true},
        {"gacha_opens_after_object", std::int64_t{11}},
        {"shield_unlocks_after_object", std::int64_t{12}},
        {"rateme_after_objects", std::int64_t{13}},
        {"saveme_count", std::int64_t{14}},
        {"dailychallenge_after_objects", std::int64_t{15}},
        {"paint_target", std::int64_t{5}},
        {"paint_target_increment", std::int64_t{6}},
        {"paint_target_multiplier", 0.35},
        {"gacha_price_coin_base", std::int64_t{16}},
        {"gacha_price_coin_exp", static_cast<double>(1.3f)},
        {"gacha_price_coin_lastitems_base", 1.25},
        {"gacha_price_ticket_base", std::int64_t{17}},
        {"gacha_price_ticket_inclevel", std::int64_t{18}},
        {"use_own_rateme", false},
    };
    // Equal sizes together with the lookups below rule out extra keys in the table.
    EXPECT_EQ(RemoteConfig::remoteDefaults.size(), std::size(cases));
    for (const Case& c : cases) {
        const auto found = RemoteConfig::remoteDefaults.find(c.key);
        ASSERT_NE(found, RemoteConfig::remoteDefaults.end()) << c.key;
        // The variant index is the kind of the value, so a wrong kind is reported separately from
        // a wrong number.
        EXPECT_EQ(found->second.index(), c.value.index()) << c.key;
        EXPECT_TRUE(found->second == c.value) << c.key;
    }
    EXPECT_TRUE(RemoteConfig::GetRemoteConfigValue("notifs_d1_enabled"));
    EXPECT_FALSE(RemoteConfig::GetRemoteConfigValue("use_own_rateme"));
    EXPECT_EQ(RemoteConfig::GetRemoteConfigValueInt("saveme_count"), 14);
    EXPECT_EQ(RemoteConfig::GetRemoteConfigValueInt("paint_target"), 5);
    EXPECT_DOUBLE_EQ(RemoteConfig::GetRemoteConfigValueDouble("paint_target_multiplier"), 0.35);
    EXPECT_EQ(RemoteConfig::GetRemoteConfigValueFloat("paint_target_multiplier"), 0.35f);
    // Through a double and back gives the configuration's float exactly.
    EXPECT_EQ(RemoteConfig::GetRemoteConfigValueFloat("gacha_price_coin_exp"), DataGameConfig::instance().gachaPriceCoinsExp);
}

TEST_F(RemoteConfigTests, FirstReadFillsTheTableOnceAndRefreshChangesNothing) {
    economytest::TempAssets assets;
    assets.Write("GameConfigRelease", R"({"$type": "DataGameConfig", "savemeCount": 3})");
    engine::Resources resources(assets.Root());
    DataGameConfig::Load(resources);
    engine::LogCapture log;
    EXPECT_FALSE(RemoteConfig::IsFilled());
    EXPECT_EQ(RemoteConfig::GetRemoteConfigValueInt("saveme_count"), 3);
    EXPECT_EQ(RemoteConfig::GetRemoteConfigValueInt("paint_target_increment"), 6);
    // Two reads but one fill: the first read filled the table and the second used it.
    EXPECT_EQ(log.Count("RemoteConf : InitRemoteDefaultValues"), 1);

    const auto before = RemoteConfig::remoteDefaults;
    RemoteConfig::RefreshRemoteConfigValues();
    EXPECT_TRUE(RemoteConfig::remoteDefaults == before);
}

// A read that comes before the configuration is loaded gets the code defaults; the configured values
// take over at the first read after the load, and stay.
TEST_F(RemoteConfigTests, ReadBeforeTheConfigurationLoadsIsRefilledOnceAfterIt) {
    engine::LogCapture log;
    // With no configuration loaded the read still succeeds, giving the code default of 0 and
    // logging that it came too early.
    EXPECT_EQ(RemoteConfig::GetRemoteConfigValueInt("saveme_count"), 0);
    EXPECT_TRUE(log.Contains("DataGameConfig : GameConfigRelease read before it was loaded; using code defaults"));

    economytest::TempAssets assets;
    assets.Write("GameConfigRelease", R"({"$type": "DataGameConfig", "savemeCount": 3})");
    engine::Resources resources(assets.Root());
    DataGameConfig::Load(resources);
    EXPECT_EQ(RemoteConfig::GetRemoteConfigValueInt("saveme_count"), 3);
    // A value changed by hand after the refill must stay. If reads kept refilling the table, this
    // would return to 3.
    RemoteConfig::remoteDefaults["saveme_count"] = std::int64_t{8};
    EXPECT_EQ(RemoteConfig::GetRemoteConfigValueInt("saveme_count"), 8);
    // One fill came from the early read and one from the first read after the load.
    EXPECT_EQ(log.Count("RemoteConf : InitRemoteDefaultValues"), 2);
}

TEST_F(RemoteConfigTests, UnknownKeyIsLoggedAndReadsAsZero) {
    engine::LogCapture log;
    EXPECT_FALSE(RemoteConfig::GetRemoteConfigValue("no_such_key"));
    EXPECT_EQ(RemoteConfig::GetRemoteConfigValueInt("no_such_key"), 0);
    EXPECT_EQ(RemoteConfig::GetRemoteConfigValueDouble("no_such_key"), 0.0);
    EXPECT_EQ(RemoteConfig::GetRemoteConfigValueFloat("no_such_key"), 0.0f);
    // Each of the four getters logs its own miss.
    EXPECT_EQ(log.Count("RemoteConf : no value for key no_such_key"), 4);
    // A lookup must not insert the key, as operator[] on the map would.
    EXPECT_FALSE(RemoteConfig::remoteDefaults.contains("no_such_key"));
}

// A getter of another kind than the value converts instead of failing.
TEST_F(RemoteConfigTests, GettersConvertBetweenKinds) {
    // Fills the table up front, so that reading the probe is not what triggers the first fill.
    RemoteConfig::InitRemoteDefaultValues();
    struct Case {
        RemoteConfig::Value value;
        bool asBool;
        int asInt;
        double asDouble;
    };
    // Conversion to int rounds halves to the even neighbour (2.5 gives 2, 3.5 gives 4) and clamps
    // at the int limits, as with 5'000'000'000 and -1e12. The bool is taken from the value itself,
    // not from the rounded int: -0.4 is true although it reads as 0. The lowest int is written as
    // a subtraction because 2147483648 does not fit an int literal.
    const Case cases[] = {
        {true, true, 1, 1.0},
        {std::int64_t{0}, false, 0, 0.0},
        {std::int64_t{7}, true, 7, 7.0},
        {std::int64_t{5'000'000'000}, true, 2147483647, 5e9},
        {2.5, true, 2, 2.5},
        {3.5, true, 4, 3.5},
        {-0.4, true, 0, -0.4},
        {-1e12, true, -2147483647 - 1, -1e12},
    };
    for (const Case& c : cases) {
        RemoteConfig::remoteDefaults["probe"] = c.value;
        SCOPED_TRACE(c.asDouble);
        EXPECT_EQ(RemoteConfig::GetRemoteConfigValue("probe"), c.asBool);
        EXPECT_EQ(RemoteConfig::GetRemoteConfigValueInt("probe"), c.asInt);
        EXPECT_DOUBLE_EQ(RemoteConfig::GetRemoteConfigValueDouble("probe"), c.asDouble);
    }
}

void CopyTree(const fs::path& from, const fs::path& to) {
    fs::copy(from, to, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
}

// The game starts on a configuration with a field of the wrong type: the file and field are
// logged, that field keeps its default (0 continues) and the rest of the configuration is in force.
TEST_F(RemoteConfigTests, GameStartsOnAConfigurationWithAWrongFieldType) {
    const fs::path root = coretest::MakeTempDir("badconfig");
    const fs::path assets = root / "assets";
    // The configuration is about to be damaged, so the game gets a copy and the real assets stay
    // as they are.
    CopyTree(economytest::RealAssets(), assets);
    {
        std::ifstream in(assets / "GameConfigRelease.json");
        // With exceptions switched off, a parse failure gives a value that is not an object, which
        // the assertion below catches.
        nlohmann::json config = nlohmann::json::parse(in, nullptr, false);
        ASSERT_TRUE(config.is_object());
        config["savemeCount"] = "two";
        std::ofstream(assets / "GameConfigRelease.json") << config.dump(2);
    }
    fs::create_directories(root / "data");
    // Capturing starts before the game is made, so errors from its initialisation are included.
    engine::LogCapture log;
    {
        // The inner block destroys the game before its folders are deleted at the end.
        coretest::HeadlessGame game(root / "data", assets);
        ASSERT_TRUE(game.Initialised());
        int loads = 0;
        auto token = MySceneManager::OnSceneLoaded.Add([&] { ++loads; });
        game.Start();
        // The result is kept so that the handler, which refers to the local counter, is removed
        // before an assertion can leave the function.
        const bool isLoaded = game.StepUntil([&] { return loads == 1; });
        MySceneManager::OnSceneLoaded.Remove(token);
        ASSERT_TRUE(isLoaded);
        EXPECT_TRUE(game.Engine().Scenes().IsLoaded("GameplayMaster"));
        ASSERT_NE(BuildingManager::instance, nullptr);
        EXPECT_EQ(BuildingManager::instance->worldCount(), 3);

        EXPECT_TRUE(log.Contains(
            "Asset error: GameConfigRelease.json: field 'savemeCount' has invalid value \"two\"; keeping the default"));
        // The damaged field falls back to 0, while the next two checks show that values other than
        // that one still come through.
        EXPECT_EQ(RemoteConfig::GetRemoteConfigValueInt(RemoteConfig::kSavemeCount), 0);
        EXPECT_EQ(RemoteConfig::GetRemoteConfigValueInt(RemoteConfig::kGachaPriceCoinBase), 500);
        EXPECT_EQ(DataGameConfig::instance().continuePriceTickets, 3);
        // The game must load the configuration before anything reads from it, even when one field
        // is bad.
        EXPECT_FALSE(log.ContainsPart("read before it was loaded"));
    }
    fs::remove_all(root);
}

}  // namespace
