/*
 * Exercises a key-value store against real files: typed values, deletes, damaged files, failing
 * writes, an outside lock and a process killed while writing. Tests that check the disk usually
 * flush a store, let it close at the end of a scope, then open a second store on the same path,
 * because the first one would also answer from memory. Log output is captured next to the store,
 * and the capture has to exist before the call whose messages are checked. A store that cannot
 * reach its file is expected to keep working from memory and report that once.
 */
#include "engine/prefs/PrefsStore.h"

#include <cerrno>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdint>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "engine/log/LogCapture.h"

namespace {

namespace fs = std::filesystem;

// Appending rather than `"k" + std::to_string(i)`, which trips a false -Wrestrict in GCC 12 at -O3.
std::string Numbered(std::string prefix, int32_t number) {
    prefix += std::to_string(number);
    return prefix;
}

// Each test gets its own directory, named after the test and the process id, so tests running in
// parallel processes do not share files.
class PrefsStoreTests : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        mDir = fs::temp_directory_path() /
               ("splotchly-prefs-" + std::string(info->name()) + "-" + std::to_string(getpid()));
        // Clears leftovers of an aborted run that happened to have the same process id; otherwise
        // old store files or corrupt copies would be counted here.
        fs::remove_all(mDir);
        fs::create_directories(mDir);
    }
    void TearDown() override { fs::remove_all(mDir); }

    fs::path DbPath() const { return mDir / std::string(engine::PrefsStore::kDefaultFileName); }
    // Lists the files that were moved aside, matched by name prefix. SQLite's "-wal" and "-shm"
    // companions are left out, so one moved database counts as one copy even when its companions
    // moved with it.
    std::vector<fs::path> CorruptCopies() const {
        std::vector<fs::path> copies;
        for (const fs::directory_entry& entry : fs::directory_iterator(mDir)) {
            const std::string name = entry.path().filename().string();
            if (name.rfind("prefs.db.corrupt-", 0) == 0 && name.find("-wal") == std::string::npos &&
                name.find("-shm") == std::string::npos) {
                copies.push_back(entry.path());
            }
        }
        return copies;
    }

    // A store file holding only "coins" = coins, flushed and closed.
    void WriteCoins(int32_t coins) const {
        // A failed ASSERT here leaves only this helper, not the calling test, which then runs on
        // with whatever file exists. The store closes on return, so callers may read, rename or
        // lock the file right away.
        engine::PrefsStore store;
        ASSERT_TRUE(store.Open(DbPath()));
        store.SetInt("coins", coins);
        ASSERT_TRUE(store.Flush());
    }
    // Reads the bytes unchanged, for exact comparisons. A path that cannot be opened gives an
    // empty string instead of a failure.
    static std::string ReadFile(const fs::path& path) {
        std::ifstream file(path, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    }
    // Counts captured lines of level Error that contain the part. An empty part is found in every
    // string, so passing "" counts all error lines, whatever their text.
    static int ErrorLines(const engine::LogCapture& capture, const std::string& part) {
        int count = 0;
        for (const engine::CapturedLine& line : capture.Lines()) {
            count += line.Level == engine::LogLevel::Error && line.Text.find(part) != std::string::npos ? 1 : 0;
        }
        return count;
    }

    fs::path mDir;
};

// The first store must be destroyed before the second opens: the last write to "coins" has no
// Flush of its own, so reading 5001 rather than 5000 proves the destructor wrote it.
TEST_F(PrefsStoreTests, TypedValuesSurviveReopen) {
    {
        engine::PrefsStore store;
        ASSERT_TRUE(store.Open(DbPath()));
        store.SetInt("coins", 5000);
        store.SetInt("v", -1);
        store.SetInt("max", INT32_MAX);
        store.SetInt("min", INT32_MIN);
        store.SetFloat("utz", 5.5f);
        // The smallest normal float; it would come back changed if the value passed through text
        // with too few digits or were flushed to zero.
        store.SetFloat("tiny", 1.17549435e-38f);
        store.SetString("userid", "3f2504e0-4f89-11d3-9a0c-0305e82c3301");
        // The explicit length 3 keeps the byte after the NUL; built from the bare literal, the
        // string would end at "a".
        store.SetString("with nul", std::string("a\0b", 3));
        store.SetString("empty", "");
        store.SetString("unicode", "Spieler \xE2\x9C\x93");
        ASSERT_TRUE(store.Flush());
        store.SetInt("coins", 5001);  // flushed by the destructor
    }
    engine::PrefsStore store;
    ASSERT_TRUE(store.Open(DbPath()));
    EXPECT_EQ(store.GetInt("coins"), 5001);
    // The default 29 differs from the stored -1, so a lost row cannot pass for a correct read.
    EXPECT_EQ(store.GetInt("v", 29), -1);
    EXPECT_EQ(store.GetInt("max"), INT32_MAX);
    EXPECT_EQ(store.GetInt("min"), INT32_MIN);
    EXPECT_EQ(store.GetFloat("utz"), 5.5f);
    EXPECT_EQ(store.GetFloat("tiny"), 1.17549435e-38f);
    EXPECT_EQ(store.GetString("userid"), "3f2504e0-4f89-11d3-9a0c-0305e82c3301");
    EXPECT_EQ(store.GetString("with nul"), std::string("a\0b", 3));
    // A stored empty string has to stay distinct from a missing key, hence both the key check and
    // a non-empty default on the next line.
    EXPECT_TRUE(store.HasKey("empty"));
    EXPECT_EQ(store.GetString("empty", "default"), "");
    EXPECT_EQ(store.GetString("unicode"), "Spieler \xE2\x9C\x93");
    EXPECT_FALSE(store.HasKey("missing"));
}

// A key has one type at a time. Reading it as another type gives the caller's default without
// conversion, so int 1 is not read as 1.0f or "1", and writing another type replaces the old
// value.
TEST_F(PrefsStoreTests, WrongTypeReadsAsDefaultAndRetypingReplaces) {
    engine::PrefsStore store = engine::PrefsStore::InMemory();
    store.SetInt("music", 1);
    store.SetFloat("utz", 2.0f);
    store.SetString("H_HE", "0101");
    EXPECT_EQ(store.GetFloat("music", -1.0f), -1.0f);
    EXPECT_EQ(store.GetString("music", "none"), "none");
    EXPECT_EQ(store.GetInt("utz", 7), 7);
    EXPECT_EQ(store.GetInt("H_HE", 3), 3);

    store.SetString("music", "on");
    EXPECT_EQ(store.GetInt("music", 9), 9);
    EXPECT_EQ(store.GetString("music"), "on");
}

TEST_F(PrefsStoreTests, DeleteAndDeleteAllReachTheFile) {
    {
        engine::PrefsStore store;
        ASSERT_TRUE(store.Open(DbPath()));
        store.SetInt("a", 1);
        store.SetInt("b", 2);
        store.SetInt("c", 3);
        ASSERT_TRUE(store.Flush());
        store.DeleteKey("b");
        // Deleting a key that was never stored must not make the following Flush fail.
        store.DeleteKey("never there");
        ASSERT_TRUE(store.Flush());
        EXPECT_FALSE(store.HasKey("b"));
    }
    {
        engine::PrefsStore store;
        ASSERT_TRUE(store.Open(DbPath()));
        EXPECT_EQ(store.GetInt("a"), 1);
        EXPECT_FALSE(store.HasKey("b"));
        EXPECT_EQ(store.GetInt("b", -5), -5);
        // Order matters within this one flush: the wipe has to apply before the later write. If it
        // were applied last, "music" would be gone and the final read would give its default 1
        // instead of 0.
        store.DeleteAll();
        store.SetInt("music", 0);  // as a progress reset keeps the sound switches
        ASSERT_TRUE(store.Flush());
    }
    engine::PrefsStore store;
    ASSERT_TRUE(store.Open(DbPath()));
    EXPECT_FALSE(store.HasKey("a"));
    EXPECT_FALSE(store.HasKey("c"));
    EXPECT_EQ(store.GetInt("music", 1), 0);
}

// Both stores are open on the same file at once. The writer must stay alive while the reader
// checks, because its destructor would flush "pending".
TEST_F(PrefsStoreTests, UnflushedWritesAreNotOnDiskForAnotherReader) {
    engine::PrefsStore writer;
    ASSERT_TRUE(writer.Open(DbPath()));
    writer.SetInt("flushed", 1);
    ASSERT_TRUE(writer.Flush());
    writer.SetInt("pending", 2);

    engine::PrefsStore reader;
    ASSERT_TRUE(reader.Open(mDir / "prefs.db"));
    EXPECT_EQ(reader.GetInt("flushed"), 1);
    EXPECT_FALSE(reader.HasKey("pending"));
}

TEST_F(PrefsStoreTests, UnusableFilesAreMovedAsideAndAFreshStoreIsUsed) {
    struct Case {
        const char* name;
        std::string content;
    };
    // Three kinds of unusable content: 4096 bytes without a valid header, a short text, and 106
    // bytes that start with the genuine 16-byte SQLite signature but continue with nonsense. The
    // last one gets past a check of the signature alone.
    const std::vector<Case> cases = {
        {"garbage", std::string(4096, '\x5a')},
        {"text", "coins=5000\n"},
        {"truncated header", std::string("SQLite format 3\0", 16) + std::string(90, '\x01')},
    };
    for (const Case& c : cases) {
        // Copies from the previous case are removed, so the count of exactly one below belongs to
        // this case.
        for (const fs::path& copy : CorruptCopies()) {
            fs::remove(copy);
        }
        {
            std::ofstream out(DbPath(), std::ios::binary | std::ios::trunc);
            out << c.content;
        }
        engine::LogCapture capture;
        engine::PrefsStore store;
        ASSERT_TRUE(store.Open(DbPath())) << c.name;
        // The "text" case contains the word coins and a number; none of it may turn up as a stored
        // value.
        EXPECT_FALSE(store.HasKey("coins"));
        store.SetInt("coins", 10);
        ASSERT_TRUE(store.Flush());

        const std::vector<fs::path> copies = CorruptCopies();
        ASSERT_EQ(copies.size(), 1u) << c.name;
        std::ifstream kept(copies[0], std::ios::binary);
        const std::string keptContent((std::istreambuf_iterator<char>(kept)), std::istreambuf_iterator<char>());
        // Moving aside must preserve the original bytes, so the copy is compared with what was
        // written.
        EXPECT_EQ(keptContent, c.content) << c.name;

        bool namedInError = false;
        for (const engine::CapturedLine& line : capture.Lines()) {
            // Both names must occur in the same error line: the path that failed and the file
            // where its content now lies. Two separate lines naming one each would not count.
            namedInError |= line.Level == engine::LogLevel::Error && line.Text.find(DbPath().string()) != std::string::npos &&
                            line.Text.find(copies[0].filename().string()) != std::string::npos;
        }
        EXPECT_TRUE(namedInError) << c.name;
    }
}

// Damage in the middle of a large file should cost only the rows on the damaged pages. The store
// salvages the others into a new file and keeps the damaged one as a copy.
TEST_F(PrefsStoreTests, DamagedPagesCarryOverEveryReadableRow) {
    constexpr int kKeys = 2000;
    {
        engine::PrefsStore store;
        ASSERT_TRUE(store.Open(DbPath()));
        for (int i = 0; i < kKeys; ++i) {
            store.SetString(Numbered("key", i), std::string(100, 'x'));
        }
        ASSERT_TRUE(store.Flush());
    }
    // Closing folded the journal into the file; now scribble over two pages in the middle.
    const auto size = fs::file_size(DbPath());
    // The file must be large enough for its middle to lie well away from the header and the schema
    // at the start; damage there would be a different case.
    ASSERT_GT(size, 64u * 1024u);
    {
        std::fstream file(DbPath(), std::ios::binary | std::ios::in | std::ios::out);
        // Rounds the midpoint down to a multiple of 4096 so that the 8192 junk bytes cover two
        // whole pages. With a size of 300000, the half is 150000, and 36 * 4096 gives offset
        // 147456.
        file.seekp(static_cast<std::streamoff>(size / 2 / 4096 * 4096));
        const std::string junk(8192, '\xff');
        file.write(junk.data(), static_cast<std::streamsize>(junk.size()));
    }
    // Taken before the store opens the file, since opening moves it aside and puts a new one under
    // the same name.
    const std::string damaged = ReadFile(DbPath());
    engine::LogCapture capture;
    int kept = 0;
    {
        engine::PrefsStore store;
        ASSERT_TRUE(store.Open(DbPath()));
        ASSERT_EQ(CorruptCopies().size(), 1u);
        EXPECT_EQ(ReadFile(CorruptCopies()[0]), damaged);
        kept = store.KeyCount();
        // Two pages of about 36 rows each are gone; every other row is carried over.
        EXPECT_GT(kept, kKeys - 200);
        // At least one row must be missing; otherwise the junk hit nothing and the test would
        // prove little.
        EXPECT_LT(kept, kKeys);
        // The first and last keys written are checked by name, so a salvage that stops at the
        // damage is noticed.
        EXPECT_TRUE(store.HasKey("key0"));
        EXPECT_TRUE(store.HasKey(Numbered("key", kKeys - 1)));
        const std::string counts = "carried over " + std::to_string(kept) + " entries, lost ";
        EXPECT_TRUE(capture.ContainsPart(counts)) << counts;
        EXPECT_TRUE(capture.ContainsPart("moved it to"));
    }
    // A second opening must find a healthy file: the same number of rows, and still one copy, so
    // the repair is not repeated.
    engine::PrefsStore reopened;
    ASSERT_TRUE(reopened.Open(DbPath()));
    EXPECT_EQ(reopened.KeyCount(), kept);
    EXPECT_EQ(CorruptCopies().size(), 1u);
}

TEST_F(PrefsStoreTests, UnopenableLocationFallsBackToMemory) {
    // A regular file takes the place of a parent directory. Opening a path beneath it fails for a
    // root user too, unlike a location closed off by permissions.
    std::ofstream(mDir / "not-a-dir") << "x";
    engine::LogCapture capture;
    engine::PrefsStore store;
    store.SetRetryInterval(0.0);
    EXPECT_FALSE(store.Open(mDir / "not-a-dir" / "prefs.db"));
    EXPECT_FALSE(store.IsSaving());
    store.SetInt("coins", 3);
    EXPECT_EQ(store.GetInt("coins"), 3);
    // Flush reports failure although the value can be read back: the return value speaks of the
    // disk, not of memory. The failed open and this failed flush together may log only one error.
    EXPECT_FALSE(store.Flush());
    EXPECT_EQ(ErrorLines(capture, "progress is not being saved"), 1);
}

// Faults that file modes cannot make for a root user, injected at each step through the store's
// hook. Whatever fails, the file keeps its last committed bytes, the session plays on from memory
// with one error line, and the writes land once the fault is gone.
TEST_F(PrefsStoreTests, WriteFaultsKeepTheFileAndLandOnceTheyPass) {
    struct Case {
        const char* name;
        engine::PrefsStore::Step step;
        int code;
    };
    const std::vector<Case> cases = {
        {"full disk at open", engine::PrefsStore::Step::Open, SQLITE_FULL},
        {"I/O error at open", engine::PrefsStore::Step::Open, SQLITE_IOERR},
        {"read-only at open", engine::PrefsStore::Step::Open, SQLITE_READONLY},
        {"locked at open", engine::PrefsStore::Step::Open, SQLITE_BUSY},
        {"full disk at write", engine::PrefsStore::Step::Write, SQLITE_FULL},
        {"I/O error at write", engine::PrefsStore::Step::Write, SQLITE_IOERR_WRITE},
        {"read-only at write", engine::PrefsStore::Step::Write, SQLITE_READONLY},
        {"locked at write", engine::PrefsStore::Step::Write, SQLITE_BUSY},
        {"full disk at commit", engine::PrefsStore::Step::Commit, SQLITE_FULL},
        {"I/O error at commit", engine::PrefsStore::Step::Commit, SQLITE_IOERR_FSYNC},
    };
    for (const Case& c : cases) {
        // Each case starts from an empty directory, so neither rows nor corrupt copies carry over.
        fs::remove_all(mDir);
        fs::create_directories(mDir);
        {
            engine::PrefsStore store;
            ASSERT_TRUE(store.Open(DbPath()));
            store.SetInt("v", 29);
            store.SetInt("coins", 100);
            store.SetString("H_HE", "0102");
            ASSERT_TRUE(store.Flush());
        }
        // Read after the preparing store has closed, so the comparison further down starts from a
        // settled file.
        const std::string before = ReadFile(DbPath());
        bool failing = true;
        engine::LogCapture capture;
        {
            engine::PrefsStore store;
            store.SetRetryInterval(0.0);
            // A result of 0 means no fault. The lambda holds references to "failing" and the case,
            // so clearing the flag later ends the fault without setting a new hook; both are
            // declared outside the store's scope and outlive it.
            store.SetFaultHook([&](engine::PrefsStore::Step step) { return failing && step == c.step ? c.code : 0; });
            const bool opened = store.Open(DbPath());
            // Only a fault in the Open step makes Open return false. Even then the two reads below
            // must give the stored values, because a file that cannot be written may still be
            // readable.
            EXPECT_EQ(opened, c.step != engine::PrefsStore::Step::Open) << c.name;
            EXPECT_EQ(store.GetInt("coins"), 100) << c.name;
            EXPECT_EQ(store.GetString("H_HE"), "0102") << c.name;
            // Ten failing flushes in a row, with "coins" from 110 to 200 and "p7" from 11 to 20.
            // Memory must keep the newest value of each key, not just the first that failed.
            for (int coins = 110; coins <= 200; coins += 10) {
                store.SetInt("coins", coins);
                store.SetInt("p7", coins / 10);
                EXPECT_FALSE(store.Flush()) << c.name;
            }
            // Deletes have to wait like writes do; the key must be gone from the file once saving
            // works again.
            store.DeleteKey("H_HE");
            EXPECT_FALSE(store.Flush()) << c.name;
            EXPECT_FALSE(store.IsSaving()) << c.name;
            EXPECT_EQ(store.GetInt("coins"), 200) << c.name;
            EXPECT_EQ(ReadFile(DbPath()), before) << c.name;
            {
                // This store has no fault hook, so it shows what another user of the file sees. It
                // also covers the journal, which the byte comparison above does not read.
                engine::PrefsStore reader;
                ASSERT_TRUE(reader.Open(DbPath())) << c.name;
                EXPECT_EQ(reader.GetInt("coins"), 100) << c.name;
            }
            EXPECT_EQ(ErrorLines(capture, "progress is not being saved"), 1) << c.name;
            // The empty part matches every error line, so the one message about saving must be the
            // only error, despite eleven failed flushes.
            EXPECT_EQ(ErrorLines(capture, ""), 1) << c.name;

            failing = false;
            // A single Flush must write everything that piled up. The retry interval of 0.0
            // matters here, as the attempt follows directly after a failed one.
            EXPECT_TRUE(store.Flush()) << c.name;
            EXPECT_TRUE(store.IsSaving()) << c.name;
            EXPECT_TRUE(capture.ContainsPart("saved to " + DbPath().string() + " again")) << c.name;
        }
        engine::PrefsStore reopened;
        ASSERT_TRUE(reopened.Open(DbPath())) << c.name;
        EXPECT_EQ(reopened.GetInt("coins"), 200) << c.name;
        EXPECT_EQ(reopened.GetInt("p7"), 20) << c.name;
        EXPECT_EQ(reopened.GetInt("v"), 29) << c.name;
        EXPECT_FALSE(reopened.HasKey("H_HE")) << c.name;
        // A write fault says nothing about the content, so the file must not have been treated as
        // corrupt and moved aside.
        EXPECT_TRUE(CorruptCopies().empty()) << c.name;
    }
}

// A second program holding the write lock for real: writes wait briefly, then play from memory
// until the lock is released.
TEST_F(PrefsStoreTests, ALockHeldByAnotherProgramDelaysWritesOnly) {
    WriteCoins(100);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(DbPath().c_str(), &other), SQLITE_OK);
    // BEGIN IMMEDIATE takes the write lock at once; a plain BEGIN would wait until the first
    // statement needs it. Reading stays possible, which is why Open and the first GetInt succeed.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    engine::LogCapture capture;
    engine::PrefsStore store;
    store.SetRetryInterval(0.0);
    ASSERT_TRUE(store.Open(DbPath()));
    EXPECT_EQ(store.GetInt("coins"), 100);
    store.SetInt("coins", 150);
    EXPECT_FALSE(store.Flush());
    EXPECT_EQ(store.GetInt("coins"), 150);
    EXPECT_TRUE(capture.ContainsPart("locked by another program"));
    // The lock has to be released before the next Flush, which is expected to write the value 150
    // kept in memory.
    ASSERT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);
    EXPECT_TRUE(store.Flush());
    engine::PrefsStore reader;
    ASSERT_TRUE(reader.Open(DbPath()));
    EXPECT_EQ(reader.GetInt("coins"), 150);
    EXPECT_EQ(ErrorLines(capture, ""), 1);
}

// A store whose file exists but cannot be read at all is never written over: its rows would be
// lost.
TEST_F(PrefsStoreTests, AFileThatCannotBeReadIsNeverWrittenOver) {
    WriteCoins(100);
    const std::string before = ReadFile(DbPath());
    // The real database is set aside under another name so its bytes can be compared at the end.
    fs::rename(DbPath(), mDir / "real.db");
    fs::create_directories(DbPath());  // a folder where the file was: neither readable nor writable
    {
        engine::LogCapture capture;
        engine::PrefsStore store;
        store.SetRetryInterval(0.0);
        EXPECT_FALSE(store.Open(DbPath()));
        store.SetInt("coins", 5);
        EXPECT_FALSE(store.Flush());
        EXPECT_EQ(ErrorLines(capture, "progress is not being saved"), 1);
    }
    // The folder must still be in place: a path that cannot be read is left alone, unlike a
    // readable file with bad content, which is moved aside.
    EXPECT_TRUE(fs::is_directory(DbPath()));
    EXPECT_EQ(ReadFile(mDir / "real.db"), before);
}

TEST_F(PrefsStoreTests, KeepCopyHoldsTheCommittedRows) {
    engine::PrefsStore store;
    ASSERT_TRUE(store.Open(DbPath()));
    store.SetInt("v", 31);
    store.SetInt("coins", 42);
    // There is no Flush before this call, yet the copy must contain 42 and 31, so KeepCopy has to
    // take pending writes along. Its argument becomes the suffix of the file name.
    const auto copy = store.KeepCopy("v31");
    ASSERT_TRUE(copy.has_value());
    EXPECT_EQ(copy->filename().string(), "prefs.db.v31");
    // Written after the copy was made; the copy must still say 42, which shows it is independent
    // of the live file.
    store.SetInt("coins", 43);
    ASSERT_TRUE(store.Flush());
    engine::PrefsStore kept;
    ASSERT_TRUE(kept.Open(*copy));
    EXPECT_EQ(kept.GetInt("coins"), 42);
    EXPECT_EQ(kept.GetInt("v"), 31);
}

TEST_F(PrefsStoreTests, RowsThatDoNotMatchTheirTypeReadAsDefaultsWithAWarning) {
    WriteCoins(5);
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(DbPath().c_str(), &raw), SQLITE_OK);
    // Rows the store's own setters would not produce, inserted through plain SQLite. For example,
    // 5000000000 is above INT32_MAX, 2147483647, and must not be cut down to a wrong number.
    ASSERT_EQ(sqlite3_exec(raw,
                           "INSERT INTO prefs VALUES ('ticks', 1, 'lots'), ('cmul', 3, 7), ('big', 1, 5000000000), "
                           "('selw', 9, 2)",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(raw);
    engine::LogCapture capture;
    engine::PrefsStore store;
    ASSERT_TRUE(store.Open(DbPath()));
    EXPECT_EQ(store.GetInt("coins"), 5);
    for (const char* key : {"ticks", "cmul", "big", "selw"}) {
        // Such a key counts as present although both typed reads give their defaults, so HasKey
        // alone does not promise a usable value.
        EXPECT_TRUE(store.HasKey(key)) << key;
        EXPECT_EQ(store.GetInt(key, -3), -3) << key;
        EXPECT_EQ(store.GetString(key, "none"), "none") << key;
        EXPECT_TRUE(capture.ContainsPart(std::string("\"") + key + "\" does not hold")) << key;
    }
    // Once per key, not once per read.
    const size_t lines = capture.Lines().size();
    EXPECT_EQ(store.GetInt("ticks", 0), 0);
    EXPECT_EQ(capture.Lines().size(), lines);
    // The rows stay in the file until the game writes those keys again.
    store.SetInt("coins", 6);
    ASSERT_TRUE(store.Flush());
    engine::PrefsStore reopened;
    ASSERT_TRUE(reopened.Open(DbPath()));
    // Flushing "coins" must not rewrite or drop rows the store could not interpret.
    EXPECT_TRUE(reopened.HasKey("ticks"));
}

// The child writes key i = i and flushes, then reports i; the parent kills it at a random moment.
// Every reported value must be there after the kill, and the file must open cleanly.
TEST_F(PrefsStoreTests, KillNineNeverLosesAFlushedValue) {
    // A fixed seed repeats the same series of delays on each run, though where the kill lands
    // still depends on timing.
    std::mt19937 random(12345);
    // The child's thousands of flushes would flood the console otherwise.
    struct QuietConsole {
        // Tied to scope, so the console comes back on even when an ASSERT leaves the test early.
        // The child inherits the quiet setting through fork.
        QuietConsole() { engine::Log::SetConsoleEnabled(false); }
        ~QuietConsole() { engine::Log::SetConsoleEnabled(true); }
    } quiet;
    for (int round = 0; round < 5; ++round) {
        const fs::path path = mDir / (Numbered("crash", round) + ".db");
        int pipeFds[2];
        ASSERT_EQ(pipe(pipeFds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(pipeFds[0]);
            engine::PrefsStore store;
            if (!store.Open(path)) {
                // _exit ends the child without running destructors or the test framework's
                // teardown, which would otherwise run a second time in the copied process. The
                // codes 2, 3 and 4 tell the parent which step failed.
                _exit(2);
            }
            for (int32_t i = 0;; ++i) {
                store.SetInt(Numbered("k", i), i);
                // Written in the same flush as key i, so the two must appear together or not at
                // all; the checks at the end rely on this.
                store.SetString("last", std::to_string(i));
                if (!store.Flush()) {
                    _exit(3);
                }
                // The report goes out only after Flush succeeded, so a number in the pipe is a
                // promise that its key is on disk.
                if (write(pipeFds[1], &i, sizeof(i)) != sizeof(i)) {
                    _exit(4);
                }
            }
        }
        // The parent must give up its own write end, or the draining loop below would never see
        // end of file and would hang.
        close(pipeFds[1]);
        // Wait for the first report, so the kill always lands in the middle of the write loop.
        int32_t lastReported = -1;
        if (read(pipeFds[0], &lastReported, sizeof(lastReported)) != static_cast<ssize_t>(sizeof(lastReported))) {
            kill(child, SIGKILL);
            waitpid(child, nullptr, 0);
            close(pipeFds[0]);
            FAIL() << "the child never reported a flush";
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(std::uniform_int_distribution<int>(20, 250)(random)));
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        // If the child exited by itself, a store or pipe call failed and the round proves nothing
        // about the kill.
        ASSERT_TRUE(WIFSIGNALED(status)) << "child ended on its own with " << WEXITSTATUS(status);

        int32_t value = 0;
        // Reports already in the pipe survive the child's death. Reading until end of file leaves
        // the newest one in lastReported.
        while (read(pipeFds[0], &value, sizeof(value)) == sizeof(value)) {
            lastReported = value;
        }
        close(pipeFds[0]);

        engine::LogCapture capture;
        engine::PrefsStore store;
        ASSERT_TRUE(store.Open(path));
        EXPECT_TRUE(CorruptCopies().empty());
        EXPECT_FALSE(capture.ContainsPart("cannot be used"));
        EXPECT_FALSE(capture.ContainsPart("not being saved"));
        int missing = 0;
        for (int32_t i = 0; i <= lastReported; ++i) {
            // The default -1 equals no i, so an absent key counts as missing.
            missing += store.GetInt(Numbered("k", i), -1) == i ? 0 : 1;
        }
        EXPECT_EQ(missing, 0) << "round " << round << ", last reported " << lastReported;
        // The flush after the last report may or may not have landed, but never half of it.
        const int32_t last = std::stoi(store.GetString("last", "-1"));
        EXPECT_GE(last, lastReported);
        EXPECT_LE(last, lastReported + 1);
        // If 120 was the last report, "last" may be 120 or 121. With 121, "k121" must exist and
        // "k122" must not; with 120, "k121" must be absent.
        EXPECT_EQ(store.GetInt(Numbered("k", last), -1), last);
        EXPECT_FALSE(store.HasKey(Numbered("k", last + 1)));
    }
}

}  // namespace
