// Session counting: either side of the hour, from the minimum date, and with a sessions file that
// is missing, unreadable or cannot be written.
#include "services/SessionManager.h"

#include "ServicesFixture.h"
#include "engine/log/LogCapture.h"
#include "engine/platform/DataFiles.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/time/VirtualClock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

namespace fs = std::filesystem;

// Drives SessionManager directly, with no engine. The store is not opened on a file, so the count
// lives in memory, while the sessions file is written to the temporary folder.
class SessionCounting : public ::testing::Test {
protected:
    void SetUp() override {
        mDir = servicestest::MakeTempDir("sessions");
        mFiles.SetFolder(mDir);
        ASSERT_TRUE(mClock.SetUtcNowFromText("2026-03-01T12:00:00Z"));
        mSessions.Bind(&mStore, &mFiles, &mClock);
    }
    void TearDown() override { fs::remove_all(mDir); }

    // The placeholder makes a missing file look different from an empty one in a failed
    // comparison.
    std::string SessionsFile() { return mFiles.ReadAll("sessions").value_or("<missing>"); }

    fs::path mDir;
    engine::PrefsStore mStore;
    engine::DataFiles mFiles;
    engine::VirtualClock mClock;
    // Declared last and so destroyed first, while the store, files and clock it was bound to by
    // pointer still exist.
    SessionManager mSessions;
};

} // namespace

TEST_F(SessionCounting, TheFirstCheckCountsFromTheMinimumDateAndAReturnCountsFromAnHourAway) {
    // The argument is true when the game is being left and false at a start or a return. With no
    // sessions file yet, the time away runs from the minimum date, far more than an hour, so the
    // first check counts.
    mSessions.CheckSessionCounter(false);
    EXPECT_EQ(mStore.GetInt("session"), 1);
    EXPECT_EQ(SessionManager::GetSessionCounter(), 1);
    EXPECT_EQ(SessionsFile(), "2026-03-01T12:00:00");

    struct Case {
        double awaySeconds;
        bool counts;
    };
    // The threshold is inclusive: 3599.9 s does not count and 3600 s does. Three of the six gaps
    // count, taking the total from 1 to 4.
    const Case cases[] = {{59 * 60.0, false}, {3599.9, false}, {3600.0, true}, {3601.0, true}, {10.0, false}, {86400.0, true}};
    int expected = 1;
    std::string expectedFile = SessionsFile();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.awaySeconds);
        // Each gap is judged by itself. The first two, 3540 s and 3599.9 s, come to 7139.9 s since
        // the last counted session, yet neither counts, because the time away does not build up
        // over several returns.
        mSessions.CheckSessionCounter(true);
        mClock.Advance(c.awaySeconds);
        mSessions.CheckSessionCounter(false);
        if (c.counts) {
            ++expected;
            // A counted return appends its own time after a semicolon; a return that does not
            // count leaves the file exactly as it was.
            expectedFile += ";" + mClock.UtcNow().ToIsoString();
        }
        EXPECT_EQ(mStore.GetInt("session"), expected);
        EXPECT_EQ(SessionsFile(), expectedFile);
    }
    // A pause alone never counts, however long since the last check.
    mClock.Advance(7200.0);
    // Twice the threshold has passed, so only the pause argument keeps this check from counting.
    mSessions.CheckSessionCounter(true);
    EXPECT_EQ(mStore.GetInt("session"), expected);
}

// Each case breaks the file access another way and expects an error line with the count and the
// file unchanged.
TEST_F(SessionCounting, AFileThatCannotBeReadOrWrittenLogsAnErrorAndChangesNeither) {
    struct Case {
        const char* name;
        std::function<void()> breakIt;
        // The cases share one fixture and run in order, so each must put back a working state for
        // the next. The folder case also rewrites the entry it deleted.
        std::function<void()> mendIt;
    };
    const Case cases[] = {
        {"failing data folder", [&] { mFiles.SetFailing(true); }, [&] { mFiles.SetFailing(false); }},
        {"sessions is a folder", [&] { fs::remove(mDir / "sessions"); fs::create_directory(mDir / "sessions"); },
         [&] { fs::remove(mDir / "sessions"); ASSERT_TRUE(mFiles.WriteAll("sessions", "2026-03-01T12:00:00")); }},
        {"temporary cannot be made", [&] { fs::create_directory(mDir / "sessions.tmp"); }, [&] { fs::remove(mDir / "sessions.tmp"); }},
    };
    mSessions.CheckSessionCounter(false);
    ASSERT_EQ(mStore.GetInt("session"), 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.breakIt();
        // When sessions is a folder there is no text to compare, so before stays empty and the
        // content check below is skipped.
        const std::string before = fs::is_regular_file(mDir / "sessions") ? SessionsFile() : std::string();
        engine::LogCapture log;
        // A full hour passes, so this check would count if the files worked; the failure alone
        // holds the count at 1.
        mClock.Advance(3600.0);
        mSessions.CheckSessionCounter(false);
        EXPECT_TRUE(log.ContainsPart("SessionManager : CheckSessionCounter failed: "));
        EXPECT_EQ(mStore.GetInt("session"), 1);
        if (!before.empty()) {
            EXPECT_EQ(SessionsFile(), before);
        }
        c.mendIt();
    }
    mClock.Advance(3600.0);
    mSessions.CheckSessionCounter(false);
    // The three failed returns are not made up later: the first working check moves the count from
    // 1 to 2 and adds a single entry, hence one separator.
    EXPECT_EQ(mStore.GetInt("session"), 2);
    const std::string entries = SessionsFile();
    EXPECT_EQ(std::count(entries.begin(), entries.end(), ';'), 1) << entries;
}
