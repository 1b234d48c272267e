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

#include "engine/log/LogCapture.h"

namespace {

namespace fs = std::filesystem;

// Appending rather than `"k" + std::to_string(i)`, which trips a false -Wrestrict in GCC 12 at -O3.
std::string Numbered(std::string prefix, int32_t number) {
    prefix += std::to_string(number);
    return prefix;
}

class PrefsStoreTests : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        mDir = fs::temp_directory_path() /
               ("splotchly-prefs-" + std::string(info->name()) + "-" + std::to_string(getpid()));
        fs::remove_all(mDir);
        fs::create_directories(mDir);
    }
    void TearDown() override { fs::remove_all(mDir); }

    fs::path DbPath() const { return mDir / std::string(engine::PrefsStore::kDefaultFileName); }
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

    fs::path mDir;
};

TEST_F(PrefsStoreTests, TypedValuesSurviveReopen) {
    {
        engine::PrefsStore store;
        ASSERT_TRUE(store.Open(DbPath()));
        store.SetInt("coins", 5000);
        store.SetInt("v", -1);
        store.SetInt("max", INT32_MAX);
        store.SetInt("min", INT32_MIN);
        store.SetFloat("utz", 5.5f);
        store.SetFloat("tiny", 1.17549435e-38f);
        store.SetString("userid", "3f2504e0-4f89-11d3-9a0c-0305e82c3301");
        store.SetString("with nul", std::string("a\0b", 3));
        store.SetString("empty", "");
        store.SetString("unicode", "Spieler \xE2\x9C\x93");
        ASSERT_TRUE(store.Flush());
        store.SetInt("coins", 5001);  // flushed by the destructor
    }
    engine::PrefsStore store;
    ASSERT_TRUE(store.Open(DbPath()));
    EXPECT_EQ(store.GetInt("coins"), 5001);
    EXPECT_EQ(store.GetInt("v", 29), -1);
    EXPECT_EQ(store.GetInt("max"), INT32_MAX);
    EXPECT_EQ(store.GetInt("min"), INT32_MIN);
    EXPECT_EQ(store.GetFloat("utz"), 5.5f);
    EXPECT_EQ(store.GetFloat("tiny"), 1.17549435e-38f);
    EXPECT_EQ(store.GetString("userid"), "3f2504e0-4f89-11d3-9a0c-0305e82c3301");
    EXPECT_EQ(store.GetString("with nul"), std::string("a\0b", 3));
    EXPECT_TRUE(store.HasKey("empty"));
    EXPECT_EQ(store.GetString("empty", "default"), "");
    EXPECT_EQ(store.GetString("unicode"), "Spieler \xE2\x9C\x93");
    EXPECT_FALSE(store.HasKey("missing"));
}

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
    const std::vector<Case> cases = {
        {"garbage", std::string(4096, '\x5a')},
        {"text", "coins=5000\n"},
        {"truncated header", std::string("SQLite format 3\0", 16) + std::string(90, '\x01')},
    };
    for (const Case& c : cases) {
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
        EXPECT_FALSE(store.HasKey("coins"));
        store.SetInt("coins", 10);
        ASSERT_TRUE(store.Flush());

        const std::vector<fs::path> copies = CorruptCopies();
        ASSERT_EQ(copies.size(), 1u) << c.name;
        std::ifstream kept(copies[0], std::ios::binary);
        const std::string keptContent((std::istreambuf_iterator<char>(kept)), std::istreambuf_iterator<char>());
        EXPECT_EQ(keptContent, c.content) << c.name;

        bool namedInError = false;
        for (const engine::CapturedLine& line : capture.Lines()) {
            namedInError |= line.Level == engine::LogLevel::Error && line.Text.find(DbPath().string()) != std::string::npos &&
                            line.Text.find(copies[0].filename().string()) != std::string::npos;
        }
        EXPECT_TRUE(namedInError) << c.name;
    }
}

TEST_F(PrefsStoreTests, DamagedPagesFailTheIntegrityCheck) {
    {
        engine::PrefsStore store;
        ASSERT_TRUE(store.Open(DbPath()));
        for (int i = 0; i < 2000; ++i) {
            store.SetString(Numbered("key", i), std::string(100, 'x'));
        }
        ASSERT_TRUE(store.Flush());
    }
    // Fold the journal into the file, then scribble over the middle of the table's pages.
    {
        engine::PrefsStore store;
        ASSERT_TRUE(store.Open(DbPath()));
    }
    const auto size = fs::file_size(DbPath());
    ASSERT_GT(size, 64u * 1024u);
    {
        std::fstream file(DbPath(), std::ios::binary | std::ios::in | std::ios::out);
        file.seekp(static_cast<std::streamoff>(size / 2));
        const std::string junk(8192, '\xff');
        file.write(junk.data(), static_cast<std::streamsize>(junk.size()));
    }
    engine::LogCapture capture;
    engine::PrefsStore store;
    ASSERT_TRUE(store.Open(DbPath()));
    EXPECT_EQ(CorruptCopies().size(), 1u);
    EXPECT_FALSE(store.HasKey("key0"));
    EXPECT_TRUE(capture.ContainsPart("moved it to"));
}

TEST_F(PrefsStoreTests, UnopenableLocationFallsBackToMemory) {
    std::ofstream(mDir / "not-a-dir") << "x";
    engine::LogCapture capture;
    engine::PrefsStore store;
    EXPECT_FALSE(store.Open(mDir / "not-a-dir" / "prefs.db"));
    EXPECT_FALSE(store.IsOpen());
    store.SetInt("coins", 3);
    EXPECT_EQ(store.GetInt("coins"), 3);
    EXPECT_TRUE(store.Flush());
    EXPECT_TRUE(capture.ContainsPart("kept in memory only"));
}

// The child writes key i = i and flushes, then reports i; the parent kills it at a random moment.
// Every reported value must be there after the kill, and the file must open cleanly.
TEST_F(PrefsStoreTests, KillNineNeverLosesAFlushedValue) {
    std::mt19937 random(12345);
    // The child's thousands of flushes would flood the console otherwise.
    struct QuietConsole {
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
                _exit(2);
            }
            for (int32_t i = 0;; ++i) {
                store.SetInt(Numbered("k", i), i);
                store.SetString("last", std::to_string(i));
                if (!store.Flush()) {
                    _exit(3);
                }
                if (write(pipeFds[1], &i, sizeof(i)) != sizeof(i)) {
                    _exit(4);
                }
            }
        }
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
        ASSERT_TRUE(WIFSIGNALED(status)) << "child ended on its own with " << WEXITSTATUS(status);

        int32_t value = 0;
        while (read(pipeFds[0], &value, sizeof(value)) == sizeof(value)) {
            lastReported = value;
        }
        close(pipeFds[0]);

        engine::LogCapture capture;
        engine::PrefsStore store;
        ASSERT_TRUE(store.Open(path));
        EXPECT_TRUE(CorruptCopies().empty());
        EXPECT_FALSE(capture.ContainsPart("cannot be used"));
        int missing = 0;
        for (int32_t i = 0; i <= lastReported; ++i) {
            missing += store.GetInt(Numbered("k", i), -1) == i ? 0 : 1;
        }
        EXPECT_EQ(missing, 0) << "round " << round << ", last reported " << lastReported;
        // The flush after the last report may or may not have landed, but never half of it.
        const int32_t last = std::stoi(store.GetString("last", "-1"));
        EXPECT_GE(last, lastReported);
        EXPECT_LE(last, lastReported + 1);
        EXPECT_EQ(store.GetInt(Numbered("k", last), -1), last);
        EXPECT_FALSE(store.HasKey(Numbered("k", last + 1)));
    }
}

}  // namespace
