// The game's start-up end to end on the real scenes: "Start" -> "Master" -> "GameplayMaster", the
// minimum loading time, the scene-loaded event and what the store holds afterwards.
#include "core/MySceneManager.h"

#include "HeadlessGame.h"
#include "core/GameInit.h"
#include "core/PlayerData.h"
#include "core/SceneTransitionStandIn.h"
#include "engine/log/LogCapture.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/VirtualClock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

namespace {

using coretest::HeadlessGame;
namespace fs = std::filesystem;

// Records the scene-loaded events and when the cover opened, frame by frame.
class StartObserver {
public:
    // The callback captures this, so the observer has to stay at one address until its destructor
    // runs. Build it before Start, because events raised earlier are not counted.
    explicit StartObserver(HeadlessGame& game) : mGame(game) {
        mToken = MySceneManager::OnSceneLoaded.Add([this] {
            ++loads;
            loadedFrames.push_back(mGame.Engine().GetTime().frameCount());
        });
    }
    // OnSceneLoaded is static and outlives a single game. Without the removal, a later start in
    // the same test process would call into a destroyed observer.
    ~StartObserver() { MySceneManager::OnSceneLoaded.Remove(mToken); }

    // Call after each frame.
    void Sample() {
        const engine::Time& time = mGame.Engine().GetTime();
        // The -1 start value latches the first load only; later loads leave loadBeganTime and
        // loadingAtStart untouched.
        if (loadBeganTime < 0 && MySceneManager::instance != nullptr && MySceneManager::instance->IsLoadRunning()) {
            loadBeganTime = time.time();
            loadingAtStart = MySceneManager::instance->isLoading();
        }
        const SceneTransitionStandIn* cover = SceneTransitionStandIn::instance;
        const int opens = cover != nullptr ? cover->OpenCount() : 0;
        // OpenCount is a running total and the vector's size is how many openings have been
        // recorded. With a total of 1 and an empty vector this frame is stored; on the next frame
        // 1 > 1 is false and nothing is added.
        if (opens > static_cast<int>(openFrames.size())) {
            openFrames.push_back(time.frameCount());
            openTimes.push_back(time.time());
        }
    }
    // Here count is the total since construction, not a number of further loads. Sampling comes
    // before the test, so an opening visible on the final frame is recorded before the run stops.
    bool RunUntilLoads(int count, int maxFrames = 1200) {
        return mGame.StepUntil([&] {
            Sample();
            return loads >= count;
        }, maxFrames);
    }

    int loads = 0;
    double loadBeganTime = -1.0;
    bool loadingAtStart = false;
    // Gets one entry per event, while openFrames and openTimes grow together in Sample and so
    // share their indices.
    std::vector<int64_t> loadedFrames;
    std::vector<int64_t> openFrames;
    std::vector<double> openTimes;

private:
    // Held by reference, so the game must outlive the observer. The tests declare the game first,
    // which makes the observer go first at the end of the scope.
    HeadlessGame& mGame;
    engine::EventToken mToken;
};

// Gives each test its own temporary folder. The data folder inside it outlives any single
// HeadlessGame, so several starts in one test see the same store.
class GameStart : public ::testing::Test {
protected:
    void SetUp() override {
        mRoot = coretest::MakeTempDir("start");
        mData = mRoot / "data";
        fs::create_directories(mData);
    }
    void TearDown() override { fs::remove_all(mRoot); }

    fs::path StoreFile() const { return mData / engine::PrefsStore::kDefaultFileName; }

    // One whole start to the first scene-loaded event, then a few quiet frames.
    void RunOneStart() {
        // The game lives only in this scope, so it is destroyed before the caller reads the files.
        // A failed ASSERT leaves only this helper, and the calling test carries on.
        HeadlessGame game(mData);
        ASSERT_TRUE(game.Initialised());
        StartObserver observer(game);
        game.Start();
        ASSERT_TRUE(observer.RunUntilLoads(1));
        game.StepFrames(30);
        EXPECT_EQ(observer.loads, 1);
    }

    // Reads the store file back the way the next start will.
    std::map<std::string, int> ReadInts(std::initializer_list<const char*> keys) const {
        engine::PrefsStore store;
        EXPECT_TRUE(store.Open(StoreFile()));
        std::map<std::string, int> values;
        for (const char* key : keys) {
            // Absent keys are left out, so comparing the whole map also shows a key that was never
            // written.
            if (store.HasKey(key)) values[key] = store.GetInt(key, -1000);
        }
        return values;
    }
    bool HasKey(const char* key) const {
        engine::PrefsStore store;
        EXPECT_TRUE(store.Open(StoreFile()));
        return store.HasKey(key);
    }

    fs::path mRoot;
    fs::path mData;
};

} // namespace

TEST_F(GameStart, AnEmptyDataFolderStartsThroughAllScenesAndOpensAfterTheMinimumTime) {
    HeadlessGame game(mData);
    ASSERT_TRUE(game.Initialised());
    StartObserver observer(game);
    game.Start();

    ASSERT_TRUE(observer.RunUntilLoads(1));
    // Keeps running after the first event, so that a second opening or a second event would show
    // in the counts below.
    game.StepFrames(120);

    const engine::SceneManager& scenes = game.Engine().Scenes();
    EXPECT_FALSE(scenes.IsLoaded("Start"));
    EXPECT_TRUE(scenes.IsLoaded("Master"));
    EXPECT_TRUE(scenes.IsLoaded("GameplayMaster"));
    ASSERT_NE(MySceneManager::instance, nullptr) << "the scene manager survives the load of Master";
    ASSERT_NE(SceneTransitionStandIn::instance, nullptr);
    EXPECT_NE(PlayerData::instance, nullptr);
    EXPECT_NE(GameInit::instance, nullptr);

    EXPECT_GE(observer.loadBeganTime, 1.0 - 1e-6) << "the first scene waits a second before loading";
    ASSERT_EQ(observer.openTimes.size(), 1u);
    EXPECT_GE(observer.openTimes[0] - observer.loadBeganTime, 2.0 - 1e-9);
    EXPECT_LT(observer.openTimes[0] - observer.loadBeganTime, 2.0 + 3 * engine::Engine::kHeadlessFrameSeconds);
    EXPECT_EQ(observer.loads, 1);
    ASSERT_EQ(observer.loadedFrames.size(), 1u);
    EXPECT_EQ(observer.loadedFrames[0], observer.openFrames[0] + 1) << "raised one frame after the cover opened";
    EXPECT_TRUE(observer.loadingAtStart) << "the cover counts as loading until its first opening";
    EXPECT_FALSE(MySceneManager::instance->isLoading());
    EXPECT_FALSE(MySceneManager::instance->IsLoadRunning());
}

TEST_F(GameStart, AFreshInstallIsResetAndFlushedToDisk) {
    RunOneStart();
    // Read from the file after the game has gone: only flushed values are there.
    const auto values = ReadInts({"v", "session", "wo1", "music", "sfx", "C_VERSION"});
    const std::map<std::string, int> expected = {{"v", 29}, {"session", 1}, {"wo1", 0},
                                                 {"music", 1}, {"sfx", 1}, {"C_VERSION", 1}};
    EXPECT_EQ(values, expected);
    EXPECT_FALSE(HasKey("EUL"));
    EXPECT_FALSE(HasKey("gdpr"));
    // The first session check runs in "Start", before the fresh install's reset: one session, one entry.
    std::ifstream sessions(mData / "sessions");
    std::string entries((std::istreambuf_iterator<char>(sessions)), std::istreambuf_iterator<char>());
    // One entry is a 19-character timestamp. A second entry would make the text longer, so the
    // length check rejects that as well.
    EXPECT_EQ(entries.size(), std::string("yyyy-MM-ddTHH:mm:ss").size()) << entries;
}

TEST_F(GameStart, ASecondStartCountsOneSessionAndLeavesTheRestOfTheStoreAsItWas) {
    RunOneStart();
    auto afterFirst = coretest::DumpStoreFile(StoreFile());
    ASSERT_FALSE(afterFirst.empty());
    EXPECT_EQ(ReadInts({"session"}).at("session"), 1);
    RunOneStart();
    EXPECT_EQ(ReadInts({"session"}).at("session"), 2) << "every start counts a session";
    auto afterSecond = coretest::DumpStoreFile(StoreFile());
    // The session counter is the one row meant to differ, going from 1 to 2, so it is removed from
    // both dumps before they are compared.
    for (auto* rows : {&afterFirst, &afterSecond}) {
        for (auto it = rows->begin(); it != rows->end();) {
            // erase returns the iterator after the removed row, so the loop advances exactly once
            // either way and never uses an invalidated iterator.
            it = it->first.ends_with("/session") ? rows->erase(it) : std::next(it);
        }
    }
    EXPECT_EQ(afterSecond, afterFirst);
}

TEST_F(GameStart, StoredFixturesAreResetOrMigratedOnTheFirstStart) {
    struct Case {
        const char* fixture;
        std::map<std::string, int> expected;
        std::vector<const char*> gone;
    };
    const Case cases[] = {
        // What the first scene stored before "Master" survives the reset, and so do the switches.
        {"consent-before-master.json",
         {{"v", 29}, {"EUL", 1}, {"gdpr", 2}, {"music", 0}, {"sfx", 1}, {"session", 1}, {"wo1", 0}},
         {"coins", "userid"}},
        {"no-version.json",
         {{"v", 29}, {"music", 0}, {"sfx", 1}, {"session", 1}, {"wo1", 0}},
         {"coins", "ticks", "woco1", "TUHERO1", "utz", "H_HE"}},
        {"version-28.json",
         {{"v", 29}, {"C_7", 3}, {"C_9", 2}, {"C_47", 1}, {"woco1", 47}, {"woco3", 26}, {"coins", 321}, {"music", 0},
          {"session", 1}},
         {}},
        {"version-0.json",
         {{"v", 29}, {"C_7", 3}, {"C_9", 3}, {"woco1", 49}, {"woco3", 6}, {"coins", 50}, {"session", 1}},
         {"C_47"}},
        // Every start counts a session, so an older store without a counter starts at 1.
        {"version-29.json", {{"v", 29}, {"woco1", 47}, {"coins", 99}, {"session", 13}}, {"C_7", "C_9"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fixture);
        // Empties the folder between cases, so neither the previous store nor its sessions file
        // can affect the next fixture.
        fs::remove_all(mData);
        fs::create_directories(mData);
        coretest::WriteStoreFixture(coretest::FixturePath(std::string("stores/") + c.fixture), mData);
        RunOneStart();
        engine::PrefsStore store;
        ASSERT_TRUE(store.Open(StoreFile()));
        // The default of -1000 matches none of the expected values, so a missing key fails even
        // where 0 is expected, as for wo1.
        for (const auto& [key, value] : c.expected) EXPECT_EQ(store.GetInt(key, -1000), value) << key;
        for (const char* key : c.gone) EXPECT_FALSE(store.HasKey(key)) << key;
    }
}

TEST_F(GameStart, AGarbageStoreFileIsSetAsideNamedInTheLogAndTheGameStartsFresh) {
    {
        // The block closes the stream, so the bytes are written out before the game opens the
        // file.
        std::ofstream garbage(StoreFile(), std::ios::binary);
        // A repeatable pattern: the first bytes are 7, 138 and 13. Because 131 is odd, each run of
        // 256 bytes holds every byte value once, and the file holds 16 such runs.
        for (int i = 0; i < 4096; ++i) garbage.put(static_cast<char>((i * 131 + 7) & 0xff));
    }
    engine::LogCapture log;
    RunOneStart();

    EXPECT_TRUE(log.ContainsPart(StoreFile().string()));
    const bool setAside = std::any_of(fs::directory_iterator(mData), fs::directory_iterator(), [](const fs::directory_entry& e) {
        return e.path().filename().string().rfind("prefs.db.corrupt-", 0) == 0;
    });
    EXPECT_TRUE(setAside) << "the damaged file is kept beside the new one";
    EXPECT_EQ(ReadInts({"v", "session", "wo1"}), (std::map<std::string, int>{{"v", 29}, {"session", 1}, {"wo1", 0}}));
}

TEST_F(GameStart, ALoadRequestedWhileOneRunsIsIgnoredWithAWarning) {
    HeadlessGame game(mData);
    ASSERT_TRUE(game.Initialised());
    StartObserver observer(game);
    game.Start();
    // Stops inside the first load. Requests made after it had finished would be accepted and would
    // test nothing here.
    ASSERT_TRUE(game.StepUntil([] { return MySceneManager::instance != nullptr && MySceneManager::instance->IsLoadRunning(); }));

    engine::LogCapture log;
    // Both kinds of request are tried, and each must log its own warning, hence the count of 2.
    MySceneManager::instance->LoadLevel(true);
    MySceneManager::instance->LoadMaster();
    EXPECT_EQ(log.Count("MySceneManager: a scene load is already running, the new request is ignored"), 2);
    EXPECT_FALSE(log.Contains("Start level loading"));

    ASSERT_TRUE(observer.RunUntilLoads(1));
    // The extra frames give a request that was queued instead of dropped time to raise a second
    // event.
    game.StepFrames(200);
    EXPECT_EQ(observer.loads, 1);
    const auto& names = game.Engine().Scenes().LoadedSceneNames();
    EXPECT_EQ(std::count(names.begin(), names.end(), "GameplayMaster"), 1);

    // Once announced, the next level loads normally and replaces the gameplay scene.
    MySceneManager::instance->LoadLevel(false);
    // The same capture was checked above to lack this line, so the match can only come from the
    // request just made.
    EXPECT_TRUE(log.Contains("Start level loading"));
    ASSERT_TRUE(observer.RunUntilLoads(2));
    game.StepFrames(200);
    EXPECT_EQ(observer.loads, 2);
    EXPECT_EQ(std::count(names.begin(), names.end(), "GameplayMaster"), 1);
    EXPECT_TRUE(game.Engine().Scenes().IsLoaded("Master"));
}

TEST_F(GameStart, ALevelLoadWaitsOnlyWhatIsLeftOfTheMinimumTime) {
    struct Case {
        double loadSeconds; // wall time the load itself takes, simulated on the clock
        double minWait;
        double maxWait;
    };
    const double frame = engine::Engine::kHeadlessFrameSeconds;
    // Whatever the load takes comes off the two seconds: 2.0 - 0.3 leaves 1.7, and 2.5 is already
    // past the minimum, so only a few frames remain. The upper bounds add frames of slack because
    // openings are dated by whole frames.
    const Case cases[] = {
        {0.0, 2.0 - 1e-9, 2.0 + 3 * frame},
        {0.3, 1.7 - 1e-6, 1.7 + 4 * frame},
        {2.5, 0.0, 3 * frame},
    };
    HeadlessGame game(mData);
    ASSERT_TRUE(game.Initialised());
    StartObserver observer(game);
    game.Start();
    // The start-up load has to finish first, since a request made while it runs would be ignored.
    ASSERT_TRUE(observer.RunUntilLoads(1));
    auto* clock = dynamic_cast<engine::VirtualClock*>(&game.Engine().GetClock());
    ASSERT_NE(clock, nullptr);

    for (const Case& c : cases) {
        SCOPED_TRACE("load of " + std::to_string(c.loadSeconds) + " s");
        engine::LogCapture log;
        const size_t opensBefore = observer.openTimes.size();
        const double requested = game.Engine().GetTime().time();
        MySceneManager::instance->LoadLevel(true);
        EXPECT_TRUE(MySceneManager::instance->IsLoadRunning());
        // Advanced after LoadLevel, so the simulated time falls inside the load being measured.
        clock->Advance(c.loadSeconds);
        ASSERT_TRUE(observer.RunUntilLoads(observer.loads + 1));
        ASSERT_EQ(observer.openTimes.size(), opensBefore + 1);
        const double waited = observer.openTimes.back() - requested;
        EXPECT_GE(waited, c.minWait);
        EXPECT_LE(waited, c.maxWait);
        EXPECT_TRUE(log.ContainsPart("Level loading time "));
        EXPECT_EQ(observer.loadedFrames.back(), observer.openFrames.back() + 1);
    }
}

TEST_F(GameStart, StartedFromMasterItOpensAtOnceOrLoadsTheGameplaySceneItself) {
    // A minimal asset set: Master holds just the manager and the cover, GameplayMaster is empty,
    // and there is no Start scene to pass through.
    const fs::path assets = mRoot / "assets";
    fs::create_directories(assets / "Scenes");
    std::ofstream(assets / "Scenes/Master.json") << R"({"objects": [
        {"name": "SceneManager", "components": [{"type": "MySceneManager", "fields": {"isPersistant": true}}]},
        {"name": "Cover", "components": [{"type": "SceneTransitionStandIn", "fields": {"isPersistant": true}}]}]})";
    std::ofstream(assets / "Scenes/GameplayMaster.json") << R"({"objects": []})";

    for (bool gameplayAlreadyLoaded : {true, false}) {
        SCOPED_TRACE(gameplayAlreadyLoaded ? "gameplay scene in place" : "gameplay scene missing");
        HeadlessGame game(mData, assets);
        ASSERT_TRUE(game.Initialised());
        StartObserver observer(game);
        game.Start("Master");
        // Requested before the first frame is stepped. In the other round the manager itself has
        // to bring the scene in, which costs the minimum time.
        if (gameplayAlreadyLoaded) game.Engine().Scenes().LoadSceneAsync("GameplayMaster", engine::LoadSceneMode::Additive);
        ASSERT_TRUE(observer.RunUntilLoads(1));
        game.StepFrames(150);
        EXPECT_EQ(observer.loads, 1);
        ASSERT_EQ(observer.openFrames.size(), 1u);
        EXPECT_EQ(observer.loadedFrames[0], observer.openFrames[0] + 1);
        if (gameplayAlreadyLoaded) {
            EXPECT_LE(observer.openFrames[0], 2) << "no minimum time when nothing was loaded";
        } else {
            EXPECT_GE(observer.openTimes[0], 2.0 - 1e-9);
        }
        EXPECT_TRUE(game.Engine().Scenes().IsLoaded("GameplayMaster"));
    }
}
