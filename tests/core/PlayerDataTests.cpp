/*
 * Exercises PlayerData against an engine::PrefsStore, checking the exact keys and text it writes
 * as well as the values its getters give back. The two list tests call static functions and need
 * no world. The others seed the store first and then add the manager to a bare world, since what
 * the manager finds under "v" at that moment decides between leaving the store alone, migrating it
 * and resetting it. Tests about ordinary accessors therefore write the current version before
 * adding it. Events are static, so handlers are removed by token before the objects they capture
 * go out of scope.
 */
#include "core/PlayerData.h"
#include "HeadlessGame.h"

#include "core/CoreComponents.h"
#include "engine/log/LogCapture.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "engine/time/VirtualClock.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <filesystem>
#include <climits>
#include <functional>
#include <vector>

namespace {

// A bare world with a store and a clock; the manager's version check runs when it is added.
class PlayerDataWorld : public ::testing::Test {
protected:
    // The store and clock are registered as services before any test calls AddManager, because
    // adding the manager already runs its version check. The clock is fixed at a known UTC instant
    // so that "now" can be compared tick for tick.
    void SetUp() override {
        RegisterCoreComponents(mTypes);
        mWorld.SetService<engine::PrefsStore>(&mStore);
        mWorld.SetService<engine::Clock>(&mClock);
        mClock.SetUtcNow(engine::DateTime(2026, 3, 1, 12, 0, 0, 0, engine::DateTimeKind::Utc));
        mResetToken = PlayerData::OnResetProgress.Add([this] { ++mResets; });
    }
    // OnResetProgress is static and outlives the fixture, while the handler captures this. Left
    // subscribed, it would write to a destroyed mResets when a later test resets progress.
    void TearDown() override { PlayerData::OnResetProgress.Remove(mResetToken); }

    PlayerData& AddManager() {
        PlayerData* data = mWorld.CreateObject("PlayerData").AddComponent<PlayerData>();
        return *data;
    }

    engine::PrefsStore mStore;
    engine::VirtualClock mClock;
    engine::TypeRegistry mTypes;
    engine::Time mTime;
    // The world keeps to the end of the member list because it is built from mTypes and mTime and
    // is handed pointers to mStore and mClock. Members are destroyed in reverse order, so the
    // world goes before the things it uses.
    engine::World mWorld{mTypes, mTime};
    engine::EventToken mResetToken;
    // Raised by the handler from SetUp; tests that loop over several cases set it back to 0
    // themselves.
    int mResets = 0;
};

} // namespace

TEST(PlayerDataLists, IntegerListsAreDecimalsEachFollowedBySemicolon) {
    struct Case {
        std::vector<int> values;
        const char* text;
    };
    // The last number gets a semicolon too, and an empty list is empty text rather than a lone
    // separator. The last row is the largest int, which must survive both directions.
    const Case cases[] = {{{3, 7, 12}, "3;7;12;"}, {{}, ""}, {{-4, 0}, "-4;0;"}, {{2147483647}, "2147483647;"}};
    for (const Case& c : cases) {
        EXPECT_EQ(PlayerData::EncodeIntList(c.values), c.text);
        EXPECT_EQ(PlayerData::DecodeIntList(c.text), c.values) << c.text;
    }
}

TEST(PlayerDataLists, PiecesThatAreNotIntegersAreSkipped) {
    struct Case {
        const char* text;
        std::vector<int> values;
    };
    // A bad piece is dropped and its neighbours are kept. A last piece without a semicolon still
    // counts, as the 2 in "1;2" does. Spaces around a number and one leading sign are accepted,
    // but a space inside ("4 4") is not. 2147483648 and -2147483649 lie one step outside the int
    // range and are skipped, not clamped.
    const Case cases[] = {
        {"3;x;12", {3, 12}},
        {"1;2", {1, 2}},
        {";;", {}},
        {" 5 ; +6;-7;", {5, 6, -7}},
        {"2147483648;1;-2147483649;", {1}},
        {"+;-;+-3;1.5;0x10;", {}},
        {"4 4;8", {8}},
    };
    for (const Case& c : cases) EXPECT_EQ(PlayerData::DecodeIntList(c.text), c.values) << '"' << c.text << '"';
}

TEST_F(PlayerDataWorld, AccessorsUseTheirKeysDefaultsAndEncodings) {
    // With the current version present the manager neither resets nor migrates, so the getters
    // below meet a store that holds nothing but "v" and show their defaults.
    mStore.SetInt("v", PlayerData::version);
    PlayerData& data = AddManager();

    EXPECT_TRUE(data.GetMusic());
    EXPECT_EQ(data.GetCoinMultiplier(), 1);
    EXPECT_EQ(data.GetWorldSelection(), 1);
    EXPECT_TRUE(data.GetWorldLocked(4));
    EXPECT_EQ(data.GetWorldObjectProgress(2), 1);
    EXPECT_EQ(data.GetGachaLevel(), 1);
    EXPECT_TRUE(data.GetIsNewDailyChallenge());
    // This getter has no default of its own: the 17 passed in comes back while the key is missing.
    EXPECT_EQ(data.GetGachaPref("slot", 17), 17);
    EXPECT_TRUE(data.GetActiveTasks().empty());

    // The paint key is "p" followed by the number with its sign, so -3 ends up under "p-3".
    data.SetPaint(-3, 40);
    data.SetWorldLocked(2, false);
    data.SetTutorial("HERO1", true);
    data.SetActiveTasks({3, 7, 12});
    data.SetHeroHead("02cap");
    // The coins start from a missing key: 0 + 30 - 50 gives the -20 checked below. Nothing stops
    // the balance at zero.
    data.AddCoins(30);
    data.RemoveCoins(50);
    EXPECT_EQ(mStore.GetInt("p-3"), 40);
    // The default of -1 tells a stored 0, meaning unlocked, from a key that was not written.
    EXPECT_EQ(mStore.GetInt("wo2", -1), 0);
    EXPECT_EQ(mStore.GetInt("TUHERO1"), 1);
    EXPECT_EQ(mStore.GetString("taslis"), "3;7;12;");
    EXPECT_EQ(data.GetActiveTasks(), (std::vector<int>{3, 7, 12}));
    EXPECT_EQ(mStore.GetString("H_HE"), "02cap");
    EXPECT_EQ(data.GetCoins(), -20) << "the store keeps whatever the wallet writes";

    // The text is changed directly in the store, so the getter has to decode it again rather than
    // return the list it was given earlier. The "x" piece is dropped as in DecodeIntList.
    mStore.SetString("taslis", "3;x;12");
    EXPECT_EQ(data.GetActiveTasks(), (std::vector<int>{3, 12}));
    // Resetting removes the key altogether; it does not store an empty text.
    data.ResetActiveTasks();
    EXPECT_FALSE(mStore.HasKey("taslis"));
}

TEST_F(PlayerDataWorld, TimersDefaultToNowAndTheRefreshToTheMinimumDate) {
    mStore.SetInt("v", PlayerData::version);
    PlayerData& data = AddManager();

    // A missing generator timer reads as the clock's present time, so callers need HasGeneratorTs
    // to tell "not started" from "started just now". The daily challenge refresh falls back to the
    // minimum date instead.
    EXPECT_FALSE(data.HasGeneratorTs("dlb"));
    EXPECT_EQ(data.GetGeneratorTs("dlb").Ticks(), mClock.UtcNow().Ticks());
    EXPECT_EQ(data.GetDailyChallengeRefreshTs().Ticks(), engine::DateTime::MinValue().Ticks());

    const engine::DateTime start(2025, 7, 4, 8, 30, 0, 0, engine::DateTimeKind::Utc);
    data.SetGeneratorTs("dlb", start);
    // Start already differs from the clock, and moving the clock an hour on makes sure the getter
    // returns the stored instant and does not follow "now".
    mClock.Advance(3600);
    EXPECT_TRUE(data.HasGeneratorTs("dlb"));
    // The instant is kept as the decimal text of ToBinary, and the UTC kind has to come back along
    // with the ticks.
    EXPECT_EQ(mStore.GetString("gendlb"), std::to_string(start.ToBinary()));
    EXPECT_EQ(data.GetGeneratorTs("dlb").Ticks(), start.Ticks());
    EXPECT_EQ(data.GetGeneratorTs("dlb").Kind(), engine::DateTimeKind::Utc);

    // Text that cannot be read as a date is treated like a missing key and gives the minimum date.
    mStore.SetString("dcts", "not a date");
    EXPECT_EQ(data.GetDailyChallengeRefreshTs().Ticks(), engine::DateTime::MinValue().Ticks());
}

TEST_F(PlayerDataWorld, DefaultHeroItemsAreNeverLockedAndUnlockingIsAnnounced) {
    mStore.SetInt("v", PlayerData::version);
    PlayerData& data = AddManager();
    std::vector<std::string> unlocked;
    auto token = PlayerData::OnUnlockHeroItem.Add([&](const std::string& id) { unlocked.push_back(id); });

    // A 1 stored under the id does not lock "01hat", while "05hat" is locked with nothing stored
    // for it.
    mStore.SetInt("01hat", 1);
    EXPECT_FALSE(data.GetHeroItemLocked("01hat"));
    EXPECT_TRUE(data.GetHeroItemLocked("05hat"));
    // Locking comes first to show that it raises no event: after both calls the list holds one
    // entry, from the unlocking.
    data.SetHeroItemLocked("05hat", true);
    data.SetHeroItemLocked("05hat", false);
    EXPECT_FALSE(data.GetHeroItemLocked("05hat"));
    EXPECT_EQ(unlocked, std::vector<std::string>{"05hat"});
    PlayerData::OnUnlockHeroItem.Remove(token);
}

TEST_F(PlayerDataWorld, UserIdAndNameAreMadeOnceAndKept) {
    mStore.SetInt("v", PlayerData::version);
    PlayerData& data = AddManager();
    const std::string id = data.GetUserId();
    const std::string name = data.GetUserName();
    EXPECT_EQ(id.size(), 36u);
    EXPECT_EQ(id, data.GetUserId());
    // rfind with position 0 is a prefix test. It is an ASSERT so that stoi below is not run on a
    // name of another shape, where it could throw.
    ASSERT_EQ(name.rfind("Player", 0), 0u);
    const int number = std::stoi(name.substr(6));
    EXPECT_GE(number, 1000);
    // Both bounds are inclusive here: 9998 is the highest number allowed, so 9999 must not appear.
    EXPECT_LE(number, 9998);
    EXPECT_EQ(name, data.GetUserName());
}

TEST_F(PlayerDataWorld, AStoreWithoutVersionIsResetKeepingSwitchesAgreementAndConsent) {
    // No "v" is written, which is what triggers the reset. The seeded values differ from what a
    // reset writes or leaves out, so survivors and removed keys can be told apart.
    mStore.SetInt("coins", 900);
    mStore.SetInt("woco1", 12);
    mStore.SetInt("music", 0);
    mStore.SetInt("EUL", 1);
    mStore.SetInt("gdpr", 2);
    mStore.SetFloat("utz", 1.5f);
    mStore.SetString("userid", "someone");
    engine::LogCapture log;

    AddManager();

    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Reset data"));
    EXPECT_EQ(mResets, 1);
    // "music", "EUL" and "gdpr" keep their seeded values, while "v", "session", "wo1" and "sfx"
    // are written by the reset. Reading with -100 as the default keeps a missing key from passing
    // as the 0 expected for "wo1" and "music".
    const std::map<std::string, int> expected = {{"v", 29}, {"session", 1}, {"wo1", 0}, {"music", 0},
                                                 {"sfx", 1}, {"EUL", 1},    {"gdpr", 2}};
    for (const auto& [key, value] : expected) EXPECT_EQ(mStore.GetInt(key, -100), value) << key;
    for (const char* gone : {"coins", "woco1", "utz", "userid"}) EXPECT_FALSE(mStore.HasKey(gone)) << gone;
}

TEST_F(PlayerDataWorld, OlderVersionsDeriveCollectedLevelsFromObjectsOwned) {
    struct Case {
        int version;
        int ownedWorld1;
        int ownedWorld3;
        std::optional<int> level7;
        std::optional<int> level9;
        std::optional<int> level47;
    };
    // The rows fit a round of 20 objects. Owning 47 in world 1 has reached object 7 three times
    // (7, 27, 47) and object 9 twice (9, 29), while 49 makes it three for both. World 3 uses keys
    // 40 higher, so its object 7 is "C_47", and 26 owned gives level 1. With 6 or fewer owned no
    // key is written, but 7 owned writes "C_9" as 0. Version 0 is migrated like the others, not
    // reset.
    const Case cases[] = {
        {28, 47, 26, 3, 2, 1},
        {28, 49, 0, 3, 3, std::nullopt},
        {0, 6, 6, std::nullopt, std::nullopt, std::nullopt},
        {12, 7, 7, 1, 0, 1},
        {28, 20, 40, 1, 1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("version " + std::to_string(c.version) + ", owned " + std::to_string(c.ownedWorld1) + "/" +
                     std::to_string(c.ownedWorld3));
        // The cases share one store, so "C_" keys left by the previous row would satisfy or break
        // the checks of this one.
        mStore.DeleteAll();
        mStore.SetInt("v", c.version);
        mStore.SetInt("woco1", c.ownedWorld1);
        mStore.SetInt("woco3", c.ownedWorld3);
        engine::LogCapture log;
        mResets = 0;

        PlayerData& data = AddManager();

        EXPECT_TRUE(log.Contains(engine::LogLevel::Warning,
                                 "Migrating database from " + std::to_string(c.version) + " to 29"));
        // Distinguishes a level of 0, which must be stored, from no level, where the key itself
        // must be absent.
        auto expectLevel = [&](const char* key, std::optional<int> level) {
            EXPECT_EQ(mStore.HasKey(key), level.has_value()) << key;
            if (level) {
                EXPECT_EQ(mStore.GetInt(key), *level) << key;
            }
        };
        expectLevel("C_7", c.level7);
        expectLevel("C_9", c.level9);
        expectLevel("C_47", c.level47);
        // Reading level9 here relies on the table giving level7 and level9 together or not at all.
        if (c.level7) {
            EXPECT_TRUE(log.Contains("1-7 => " + std::to_string(*c.level7)));
            EXPECT_TRUE(log.Contains("1-9 => " + std::to_string(*c.level9)));
        }
        if (c.level47) {
            EXPECT_TRUE(log.Contains("3-7 => " + std::to_string(*c.level47)));
        }
        // Migration adds levels and raises the version, but leaves the owned count as it was and
        // does not count as a reset.
        EXPECT_EQ(mStore.GetInt("woco1"), c.ownedWorld1);
        EXPECT_EQ(mStore.GetInt("v"), 29);
        EXPECT_EQ(mResets, 0);
        // The manager is removed and a frame is run so that the next row starts with its own
        // manager and its own version check.
        mWorld.Destroy(data.GetGameObject());
        mWorld.Frame(0.0166667);
    }
}

TEST_F(PlayerDataWorld, CurrentOrNewerVersionsAreLeftAlone) {
    for (int version : {29, 30}) {
        mStore.DeleteAll();
        mStore.SetInt("v", version);
        // Migrating 47 owned objects would write "C_7" as 3, so the missing key below proves that
        // the migration was skipped.
        mStore.SetInt("woco1", 47);
        engine::LogCapture log;
        PlayerData& data = AddManager();
        EXPECT_EQ(mStore.GetInt("v"), version);
        EXPECT_FALSE(mStore.HasKey("C_7"));
        EXPECT_FALSE(log.ContainsPart("Migrating"));
        EXPECT_FALSE(log.ContainsPart("Reset data"));
        mWorld.Destroy(data.GetGameObject());
        mWorld.Frame(0.0166667);
    }
}

// Keys without a readable version are damage: a copy of the store is kept before the reset wipes
// them. A store from a newer game is copied once, before this one writes to it.
TEST_F(PlayerDataWorld, DamagedOrNewerVersionsKeepACopyOfTheStore) {
    struct Case {
        const char* name;
        std::function<void(engine::PrefsStore&)> version;
        const char* copyPrefix;
        bool isReset;
    };
    // The text "29" is not a readable version although its digits match the current one; the value
    // has to be an integer. Negative numbers count as damage too, unlike 0, which is migrated.
    // Copies of unversioned stores carry a further suffix, so names are matched by prefix.
    const std::vector<Case> cases = {
        {"missing", [](engine::PrefsStore&) {}, "prefs.db.unversioned-", true},
        {"text", [](engine::PrefsStore& store) { store.SetString("v", "29"); }, "prefs.db.unversioned-", true},
        {"negative", [](engine::PrefsStore& store) { store.SetInt("v", -7); }, "prefs.db.unversioned-", true},
        {"lowest", [](engine::PrefsStore& store) { store.SetInt("v", INT32_MIN); }, "prefs.db.unversioned-", true},
        {"newer", [](engine::PrefsStore& store) { store.SetInt("v", 31); }, "prefs.db.v31", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own folder, so the files counted below belong to that case alone.
        const std::filesystem::path dir = coretest::MakeTempDir(c.name);
        ASSERT_TRUE(mStore.Open(dir / "prefs.db"));
        c.version(mStore);
        mStore.SetInt("coins", 900);
        mStore.SetInt("woco1", 12);
        mStore.SetInt("EUL", 1);
        // Writes the seeded keys to disk before the manager is added and its check runs.
        ASSERT_TRUE(mStore.Flush());
        engine::LogCapture log;
        mResets = 0;

        PlayerData& data = AddManager();

        std::vector<std::filesystem::path> copies;
        for (const auto& entry : std::filesystem::directory_iterator(dir)) {
            if (entry.path().filename().string().rfind(c.copyPrefix, 0) == 0) copies.push_back(entry.path());
        }
        ASSERT_EQ(copies.size(), 1u);
        {
            // The copy still has the coins that a reset removes from the live store, so it must
            // have been taken before the wipe. The block closes this second store before the test
            // goes on.
            engine::PrefsStore copy;
            ASSERT_TRUE(copy.Open(copies[0]));
            EXPECT_EQ(copy.GetInt("coins"), 900);
            EXPECT_EQ(copy.GetInt("woco1"), 12);
        }
        EXPECT_TRUE(log.ContainsPart(copies[0].string()));
        EXPECT_EQ(mResets, c.isReset ? 1 : 0);
        // The coins survive exactly in the case that is not reset, and there the newer version
        // number stays at 31 instead of being lowered to 29.
        EXPECT_EQ(mStore.HasKey("coins"), !c.isReset);
        if (c.isReset) {
            EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Reset data"));
            EXPECT_EQ(mStore.GetInt("v"), 29);
        } else {
            EXPECT_EQ(mStore.GetInt("v"), 31);
        }
        mWorld.Destroy(data.GetGameObject());
        mWorld.Frame(0.0166667);

        // The next start finds nothing more to copy.
        PlayerData& again = AddManager();
        size_t files = 0;
        for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir)) ++files;
        size_t filesAfter = 0;
        mWorld.Destroy(again.GetGameObject());
        mWorld.Frame(0.0166667);
        for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir)) ++filesAfter;
        EXPECT_EQ(filesAfter, files);
        // The copies are counted afresh after the second start, and there must still be one.
        copies.clear();
        for (const auto& entry : std::filesystem::directory_iterator(dir)) {
            // Opening the copy as a store above can leave SQLite's "-wal" and "-shm" side files
            // next to it. They share the prefix but are not further copies.
            if (entry.path().filename().string().rfind(c.copyPrefix, 0) == 0 &&
                entry.path().filename().string().find("-wal") == std::string::npos &&
                entry.path().filename().string().find("-shm") == std::string::npos) {
                copies.push_back(entry.path());
            }
        }
        EXPECT_EQ(copies.size(), 1u);
        mStore.DeleteAll();
        ASSERT_TRUE(mStore.Flush());
        std::filesystem::remove_all(dir);
    }
    // Only the agreement and consent of the "Start" scene: a fresh install, no copy.
    const std::filesystem::path dir = coretest::MakeTempDir("fresh");
    ASSERT_TRUE(mStore.Open(dir / "prefs.db"));
    // These two keys without "v" look like the "missing" case above, but they hold no progress, so
    // they must not be taken for damage.
    mStore.SetInt("EUL", 1);
    mStore.SetInt("gdpr", 1);
    ASSERT_TRUE(mStore.Flush());
    engine::LogCapture log;
    AddManager();
    size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        // The trailing dot in "prefs.db." leaves out the live store "prefs.db" and side files such
        // as "prefs.db-wal", so only copies are counted.
        files += entry.path().filename().string().rfind("prefs.db.", 0) == 0 ? 1 : 0;
    }
    EXPECT_EQ(files, 0u);
    EXPECT_FALSE(log.ContainsPart("no readable data version"));
    std::filesystem::remove_all(dir);
}

TEST_F(PlayerDataWorld, TutorialAndShieldWritesAreStoredBeforeTheirEvents) {
    mStore.SetInt("v", PlayerData::version);
    PlayerData& data = AddManager();
    std::vector<std::string> seen;
    // The handlers read the store while the event is being raised, so they record what a
    // subscriber would see at that moment. If the event came before the write, "GACHA1=1" would
    // not appear. The event passes the key without its "TU" prefix.
    auto tutorial = PlayerData::OnUpdateTutorial.Add([&](const std::string& key) {
        seen.push_back(key + "=" + std::to_string(mStore.GetInt("TU" + key)));
    });
    auto shield = PlayerData::OnShieldUpdated.Add([&] { seen.push_back("shield=" + std::to_string(mStore.GetInt("B_SH"))); });
    data.SetTutorial("GACHA1", true);
    data.SetShieldActive(true);
    EXPECT_EQ(seen, (std::vector<std::string>{"GACHA1=1", "shield=1"}));
    PlayerData::OnUpdateTutorial.Remove(tutorial);
    PlayerData::OnShieldUpdated.Remove(shield);
}
