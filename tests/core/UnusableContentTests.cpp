// Content values that load but that the game cannot use: each is logged with its file, field and
// value, and the default is kept. The string table's damage (bad UTF-8, no texts) likewise.
#include "EconomyFixture.h"

#include "core/BuildingManager.h"
#include "core/CityEngine.h"
#include "core/MyLocalization.h"
#include "core/RemoteConfig.h"
#include "data/DataGameConfig.h"
#include "engine/log/LogCapture.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

// The string table is a shared object that outlives a single test, so it is emptied before the
// base fixture tears down; the last case's texts would otherwise reach the next test.
class UnusableContentTests : public economytest::EconomyFixture {
protected:
    void TearDown() override {
        MyLocalization::instance.Reset();
        EconomyFixture::TearDown();
    }
};

// The smallest content a world registry starts on; a case overrides one file.
std::map<std::string, std::string> BaseContent() {
    // World1 names Env1, so the environment file belongs to the minimum too. Keys without an
    // extension, such as Worlds/World1, show up in the log lines as Worlds/World1.json, while the
    // string table's key carries its own .csv.
    return {
        {"GameConfigRelease", R"({"$type": "DataGameConfig", "savemeCount": 2})"},
        {"Worlds/World1", R"({"$type": "DataWorld", "world": 1, "environmentId": "Env1",
                              "roomDifficultyIncreaseDistance": 300, "maxRunnersPerRoom": 3})"},
        {"Collectibles/Index1", R"({"$type": "DataCollectibleIndex", "world": 1})"},
        {"Collectibles/World1/a", R"({"$type": "DataCollectibleDef", "id": "a", "levels": 2})"},
        {"LevelEnvs/Env1", R"({"$type": "DataLevelEnv"})"},
        {"Localization/strings.csv", "context,en,de\nui,Play,Spielen\nui,Coins,Münzen\n"},
        {"Fonts/Gamefont de", R"({   "$type": "FontAsset",   "family": "Noto Sans",   "style": "Bold" })"},
    };
}

TEST_F(UnusableContentTests, ValuesTheGameCannotUseAreLoggedAndKeepTheirDefault) {
    // One damaged file per case. The file has to equal a key of BaseContent, because the write
    // loop below swaps content only for a key it finds there; with another path all files would
    // stay good and the expected line would be absent.
    struct Case {
        const char* name;
        const char* file;
        std::string content;
        std::string expected;                      // the whole log line
        std::function<void(UnusableContentTests&)> check;  // the default is in use
    };
    // The manager is looked up when a check runs, not when the table is built, since each case
    // creates its own.
    const auto city = [](UnusableContentTests&) -> const CityEngine& { return *BuildingManager::instance->GetCity(1); };
    const std::vector<Case> cases = {
        {"non-positive difficulty distance", "Worlds/World1",
         R"({"$type": "DataWorld", "world": 1, "environmentId": "Env1", "roomDifficultyIncreaseDistance": 0})",
         "Asset error: Worlds/World1.json: field 'roomDifficultyIncreaseDistance' has invalid value 0; keeping the "
         "default 300",
         [&](UnusableContentTests& t) { EXPECT_EQ(city(t).data.roomDifficultyIncreaseDistance, 300); }},
        {"negative difficulty distance", "Worlds/World1",
         R"({"$type": "DataWorld", "world": 1, "environmentId": "Env1", "roomDifficultyIncreaseDistance": -250})",
         "Asset error: Worlds/World1.json: field 'roomDifficultyIncreaseDistance' has invalid value -250; keeping "
         "the default 300",
         [&](UnusableContentTests& t) { EXPECT_EQ(city(t).data.roomDifficultyIncreaseDistance, 300); }},
        {"negative runners per room", "Worlds/World1",
         R"({"$type": "DataWorld", "world": 1, "environmentId": "Env1", "maxRunnersPerRoom": -1})",
         "Asset error: Worlds/World1.json: field 'maxRunnersPerRoom' has invalid value -1; keeping the default 3",
         [&](UnusableContentTests& t) { EXPECT_EQ(city(t).GetRunnersPerRoom(), 3); }},
        {"unknown environment", "Worlds/World1", R"({"$type": "DataWorld", "world": 1, "environmentId": "Env9"})",
         "Asset error: Worlds/World1.json: field 'environmentId' has invalid value \"Env9\"; keeping the default "
         "\"Env1\"",
         [&](UnusableContentTests& t) {
             // The id kept is also one that resolves: BaseContent holds LevelEnvs/Env1, so the
             // manager ends up with an environment.
             EXPECT_EQ(city(t).data.environmentId, "Env1");
             EXPECT_NE(BuildingManager::instance->environment(), nullptr);
         }},
        {"negative continues", "GameConfigRelease", R"({"$type": "DataGameConfig", "savemeCount": -3})",
         "Asset error: GameConfigRelease.json: field 'savemeCount' has invalid value -3; keeping the default 0",
         [](UnusableContentTests&) {
             // Read both from the record and through RemoteConfig, as a refused value must reach
             // neither.
             EXPECT_EQ(DataGameConfig::instance().savemeCount, 0);
             EXPECT_EQ(RemoteConfig::GetRemoteConfigValueInt(RemoteConfig::kSavemeCount), 0);
         }},
        {"invalid UTF-8 in a text", "Localization/strings.csv",
         "context,en,de\nui,Play,Spie\xC3\x28len\x1b[2J\nui,Coins,M\xC3\xBCnzen\n",
         "Asset error: Localization/strings.csv: line 2 is not valid UTF-8: ui,Play,Spie\xC3(len?[2J; line skipped",
         [](UnusableContentTests&) {
             // 0xC3 opens a two-byte character that 0x28 cannot continue, so the row is skipped
             // and the lookup gives back its key. The row after it still loads, so a bad line
             // costs only itself. In the log line the escape character 0x1B appears as a question
             // mark.
             EXPECT_EQ(MyLocalization::instance.GetString("Play"), "Play");
             EXPECT_EQ(MyLocalization::instance.GetString("Coins"), "M\xC3\xBCnzen");
         }},
        {"empty string table", "Localization/strings.csv", "",
         "MyLocalization - Localization/strings.csv holds no texts; every text shows in English",
         [](UnusableContentTests&) { EXPECT_EQ(MyLocalization::instance.GetString("Play"), "Play"); }},
        {"header-only string table", "Localization/strings.csv", "context,en,de\r\n\r\n",
         "MyLocalization - Localization/strings.csv holds no texts; every text shows in English",
         [](UnusableContentTests&) { EXPECT_EQ(MyLocalization::instance.GetString("Play"), "Play"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        economytest::TempAssets assets;
        for (const auto& [path, text] : BaseContent()) assets.Write(path, path == c.file ? c.content : text);
        // DataGameConfig keeps the first record it loads through EnsureLoaded, so without a reset
        // a later case would be judged on an earlier case's content.
        DataGameConfig::ResetInstance();
        RemoteConfig::Reset();
        MyLocalization::instance.Reset();
        // Has to exist before any content is read, or the expected line could be logged ahead of
        // the capture.
        engine::LogCapture log;
        UseAssets(assets.Root());
        mStore.DeleteAll();
        AddPlayerData();
        BuildingManager& manager = AddManager<BuildingManager>("BuildingManager");
        Frame();
        // German makes a lost text visible: Play reads Spielen from the good table and Play where
        // its row is gone. In English both would look the same.
        MyLocalization::instance.SetLanguage("de", *mResources);

        int matching = 0;
        for (const engine::CapturedLine& line : log.Lines()) {
            matching += line.Level == engine::LogLevel::Error && line.Text == c.expected ? 1 : 0;
        }
        // Exactly one: 0 means the problem went unreported, 2 that the same value was reported
        // twice.
        EXPECT_EQ(matching, 1) << c.expected;
        c.check(*this);
        // Other error lines fail the case as well, so one bad value may not set off further
        // errors, and the rest of BaseContent has to load without any. Lines below the error level
        // are not judged.
        for (const engine::CapturedLine& line : log.Lines()) {
            if (line.Level == engine::LogLevel::Error) {
                EXPECT_EQ(line.Text, c.expected);
            }
        }
        // The next pass adds its own manager and player data, so this pair is taken out of the
        // shared world first.
        mWorld.Destroy(manager.GetGameObject());
        mWorld.Destroy(PlayerData::instance->GetGameObject());
        Frame();
    }
}

}  // namespace
