// The whole game, headless, with the bot playing (--run --bot), as the services meet a player:
// the remote table filled once before the first load ends, a session per start and per return
// after an hour away, the first run reported once and collected, the started-video mark, and
// every platform stand-in set to fail.
#include "ServicesFixture.h"
#include "game/play/GameComponents.h"
#include "engine/app/Engine.h"
#include "engine/log/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Strings = std::vector<std::string>;

// The log of one start, kept after its engine is gone. firstLoadLine stays -1 when no load
// finished.
struct StartResult {
    std::vector<engine::CapturedLine> lines;
    int firstLoadLine = -1; // index of "Level loading time ..." in lines
};

class ServicesFlow : public ::testing::Test {
protected:
    void SetUp() override {
        servicestest::ResetStatics();
        // The data folder lies one level down, so the input script written into mDir stays out of
        // the game's own data. It lasts for the whole test, which lets a second RunStart find what
        // the first one saved.
        mDir = servicestest::MakeTempDir("flow");
        mData = mDir / "data";
        fs::create_directories(mData);
    }
    void TearDown() override {
        servicestest::ResetStatics();
        fs::remove_all(mDir);
    }

    // One start of the game on mData for frames frames, with an input script and platform settings.
    StartResult RunStart(int frames, const std::string& script = {}, std::optional<fs::path> platform = {}) {
        // A second start in the same process would otherwise reuse the records of the first;
        // clearing them makes it load as a new process would.
        servicestest::ResetStatics();
        engine::CommandLine options;
        options.Headless = true;
        options.HasSeed = true;
        // The fixed seed is there to make the bot's run repeatable, since the tests expect exact
        // counts.
        options.Seed = 7;
        options.Frames = frames;
        options.DataDir = mData;
        options.GameFlags = {"--run", "--bot"};
        options.PlatformConfig = platform;
        if (!script.empty()) {
            // The temporary stream is destroyed at the end of this statement, which flushes and
            // closes the file before the engine reads it.
            std::ofstream(mDir / "input.txt") << script;
            options.InputScript = mDir / "input.txt";
        }
        StartResult result;
        // Created before the engine and still alive after it, so lines from start-up and shutdown
        // are captured too.
        engine::LogCapture log;
        {
            // The inner block ends the engine before the log is read and before the caller opens
            // the same prefs.db with a store of its own.
            engine::Engine engine(options);
            EXPECT_TRUE(engine.Init());
            RegisterGameComponents(engine.Types());
            engine.OpenFirstScene("Start");
            EXPECT_EQ(engine.Run(), 0);
            engine::World& world = engine.GetWorld();
            // As in the shared fixture, the roots are copied and destroyed while the engine is
            // still there to run the end of the frame.
            const std::vector<engine::GameObject*> roots = world.RootObjects();
            for (engine::GameObject* root : roots) world.Destroy(*root);
            world.RunEndOfFrame();
        }
        result.lines = log.Lines();
        for (size_t i = 0; i < result.lines.size(); ++i) {
            // Only the first match is kept: once firstLoadLine is set it is no longer negative, so
            // later loads are passed over.
            if (result.firstLoadLine < 0 && result.lines[i].Text.starts_with("Level loading time")) {
                result.firstLoadLine = static_cast<int>(i);
            }
        }
        return result;
    }

    // Compares the whole text, so a line that merely begins with it is not counted.
    static int Count(const StartResult& result, const std::string& text) {
        int count = 0;
        for (const engine::CapturedLine& line : result.lines) count += line.Text == text ? 1 : 0;
        return count;
    }
    static int CountErrors(const StartResult& result) {
        int count = 0;
        for (const engine::CapturedLine& line : result.lines) count += line.Level == engine::LogLevel::Error ? 1 : 0;
        return count;
    }
    // Gives the first match, or -1 when there is none. Since -1 is smaller than any index, an
    // ordering check needs a separate proof that the line exists.
    static int Find(const StartResult& result, const std::string& text) {
        for (size_t i = 0; i < result.lines.size(); ++i) {
            if (result.lines[i].Text == text) return static_cast<int>(i);
        }
        return -1;
    }
    std::string ReadData(const char* name) const {
        // A file that cannot be opened yields an empty string, so CountLines reports 0 and
        // SessionEntries 0 for it.
        std::ifstream in(mData / name);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // Lines of a JSON-lines file holding fragment.
    int CountLines(const char* name, const std::string& fragment) const {
        std::istringstream lines(ReadData(name));
        int count = 0;
        // Counts lines, not occurrences: a line holding the fragment twice adds one.
        for (std::string line; std::getline(lines, line);) count += line.find(fragment) != std::string::npos ? 1 : 0;
        return count;
    }
    int Sessions() const {
        // Reads the saved count through a separate store, after the engine has closed. The default
        // of -1 tells a missing key from a count of zero.
        engine::PrefsStore store;
        EXPECT_TRUE(store.Open(mData / "prefs.db"));
        return store.GetInt("session", -1);
    }
    size_t SessionEntries() const {
        const std::string text = ReadData("sessions");
        // Entries are separated by semicolons with none at the end, so the number of entries is
        // the separators plus one: "a;b;c" has two and gives 3. Empty text is handled apart, or it
        // would count as one entry.
        return text.empty() ? 0 : static_cast<size_t>(std::count(text.begin(), text.end(), ';')) + 1;
    }

    fs::path mDir;
    fs::path mData;
};

} // namespace

// Two starts on one data folder. The first is long enough for the bot to begin a run; the second
// shows which things repeat with each start and which belong to the install.
TEST_F(ServicesFlow, AFreshInstallFillsTheTableOnceCountsOneSessionAndCollectsTheFirstRunOnce) {
    const StartResult first = RunStart(2400);
    // Stops the test here if no load finished, since the ordering check below needs a valid index.
    ASSERT_GE(first.firstLoadLine, 0);
    EXPECT_EQ(Count(first, "RemoteConf : InitRemoteDefaultValues"), 1);
    // A missing line would give -1 and pass this comparison; the count of exactly 1 above rules
    // that out.
    EXPECT_LT(Find(first, "RemoteConf : InitRemoteDefaultValues"), first.firstLoadLine) << "before the first load ends";
    EXPECT_EQ(Count(first, "ANALYTICS first_run_start"), 1);
    EXPECT_GE(Count(first, "RunFlow : play"), 1);
    EXPECT_EQ(CountErrors(first), 0);
    EXPECT_EQ(Sessions(), 1);
    EXPECT_EQ(SessionEntries(), 1u);
    EXPECT_EQ(CountLines("analytics.jsonl", R"("name":"UserType")"), 1);
    // The fragment is the entire JSON object, so this also fixes the empty values and the
    // collected mark. The next check then excludes uncollected events of every kind.
    EXPECT_EQ(CountLines("attribution.jsonl", R"({"event":"first_run_start","values":{},"collected":true})"), 1);
    EXPECT_EQ(CountLines("attribution.jsonl", R"("collected":false)"), 0);
    // No line or sink writes a key.
    for (const char* key : {"5e7a91c3", "Qt3pXe8LkRnd2YwHs6bFjA"}) {
        // The counts above have already found lines in both JSON-lines files, so these two
        // searches do not run on empty text.
        EXPECT_EQ(ReadData("analytics.jsonl").find(key), std::string::npos);
        EXPECT_EQ(ReadData("attribution.jsonl").find(key), std::string::npos);
        EXPECT_EQ(ReadData("splotchly.log").find(key), std::string::npos);
        for (const engine::CapturedLine& line : first.lines) EXPECT_EQ(line.Text.find(key), std::string::npos);
    }

    // A second start: one more session and entry, one more "UserType", no second first run.
    const StartResult second = RunStart(400);
    // The captured log covers this start alone, so one fill is expected again. The file checks
    // below are totals over both starts, which is why "UserType" is now 2 while the first run
    // stays at 1.
    EXPECT_EQ(Count(second, "RemoteConf : InitRemoteDefaultValues"), 1);
    EXPECT_EQ(Count(second, "ANALYTICS first_run_start"), 0);
    EXPECT_EQ(Sessions(), 2);
    EXPECT_EQ(SessionEntries(), 2u);
    EXPECT_EQ(CountLines("analytics.jsonl", R"("name":"UserType")"), 2);
    EXPECT_EQ(CountLines("attribution.jsonl", R"("event":"first_run_start")"), 1);
}

TEST_F(ServicesFlow, ABackgroundGapCountsASessionFromAnHourAway) {
    (void)RunStart(200);
    ASSERT_EQ(Sessions(), 1);
    (void)RunStart(400, "300 background 3599\n350 background 3600\n");
    // Traced: the first start makes 1 and the second start 2; the gap of 3599 s at frame 300 adds
    // nothing, and the gap of 3600 s at frame 350 makes 3. The start must run past frame 350 for
    // both gaps to take place.
    EXPECT_EQ(Sessions(), 3) << "the start, then only the hour-long gap";
    EXPECT_EQ(SessionEntries(), 3u);
}

TEST_F(ServicesFlow, AStoreLeftWithAStartedVideoReportsTheContinueOnceAfterAResume) {
    // Copies the contents of the saved world into the existing data folder, so this start is not a
    // fresh install.
    fs::copy(fs::path(SPLOTCHLY_SOURCE_DIR) / "tests/fixtures/saves/world1", mData, fs::copy_options::recursive);
    {
        // The block closes this store before RunStart opens the same database. The flush is
        // checked so that the mark is known to be written.
        engine::PrefsStore store;
        ASSERT_TRUE(store.Open(mData / "prefs.db"));
        store.SetInt("rvidflag", 1);
        ASSERT_TRUE(store.Flush());
    }
    // This start has no pause, and it must leave the mark in place, or the next start would have
    // nothing to report.
    const StartResult quiet = RunStart(300);
    EXPECT_EQ(Count(quiet, "LogRewardedVideoAfterContinuePlay"), 0) << "nothing without a resume";
    // Two resumes 30 frames apart, with frames enough afterwards for a delayed report. One line in
    // the log and one event in the file show that the second resume adds none.
    const StartResult resumed = RunStart(600, "300 background 10\n330 background 10\n");
    EXPECT_EQ(Count(resumed, "LogRewardedVideoAfterContinuePlay"), 1);
    EXPECT_EQ(CountLines("attribution.jsonl", R"("event":"video_aftercontinue")"), 1);
    engine::PrefsStore store;
    ASSERT_TRUE(store.Open(mData / "prefs.db"));
    // The key itself must be gone; a stored 0 would fail this check.
    EXPECT_FALSE(store.HasKey("rvidflag"));
}

TEST_F(ServicesFlow, WithEveryStandInFailingTheGamePlaysOnWithErrorLines) {
    // The gap of 4000 s is longer than the hour that normally counts a session, so the session
    // check has a reason to write and meets the failure.
    const StartResult failing = RunStart(1200, "600 background 4000\n",
                                         fs::path(SPLOTCHLY_SOURCE_DIR) / "tests/fixtures/platform/all-fail.json");
    EXPECT_GE(Count(failing, "RunFlow : play"), 1) << "the run still starts";
    EXPECT_EQ(Count(failing, "ANALYTICS first_run_start"), 1);
    bool sessionError = false;
    bool analyticsError = false;
    bool attributionError = false;
    for (const engine::CapturedLine& line : failing.lines) {
        // Only lines at error level can set the flags, so the same text logged at a lower level
        // would not satisfy the test.
        if (line.Level != engine::LogLevel::Error) continue;
        // Matched by prefix, because the reason after the colon belongs to the failure and is not
        // fixed here.
        sessionError = sessionError || line.Text.starts_with("SessionManager : CheckSessionCounter failed: ");
        analyticsError = analyticsError || line.Text.starts_with("Analytics : the analytics service refused an event: ");
        attributionError = attributionError || line.Text.starts_with("AttributionService : TrackRichEvent first_run_start failed: ");
    }
    EXPECT_TRUE(sessionError);
    EXPECT_TRUE(analyticsError);
    EXPECT_TRUE(attributionError);
    EXPECT_TRUE(Find(failing, "AttributionService : onConversionDataFail conversion data could not be fetched") >= 0);
    EXPECT_TRUE(Find(failing, "AdvertisingNetwork : could not start (set to fail); no video will load") >= 0);
    // Failed writes must leave no file at all, not even an empty one.
    EXPECT_FALSE(fs::exists(mData / "sessions"));
    EXPECT_FALSE(fs::exists(mData / "analytics.jsonl"));
    EXPECT_FALSE(fs::exists(mData / "attribution.jsonl"));
    EXPECT_EQ(Sessions(), 1) << "the fresh install's reset sets it; the failing checks change nothing";
}
