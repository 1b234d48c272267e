// The splotchly executable, started as a separate process on temporary data folders and asset
// trees: what a player's system sees when content is missing, two games share a folder or the
// game is asked to quit by a signal.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path kGame = fs::path(SPLOTCHLY_BINARY_DIR) / "game" / "splotchly";
const fs::path kAssets = fs::path(SPLOTCHLY_SOURCE_DIR) / "assets";

std::string ReadFile(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

fs::path TempDir(const std::string& tag) {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    fs::path dir = fs::temp_directory_path() /
                   ("splotchly-main-" + std::string(info->name()) + "-" + tag + "-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

// A started game; its console output goes to a file.
struct Process {
    pid_t Pid = -1;
    fs::path Output;

    // Exit code, or 128 + signal; -1 when it did not end in time (it is killed then).
    int Wait(double seconds = 60.0) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        int status = 0;
        while (waitpid(Pid, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > until) {
                kill(Pid, SIGKILL);
                waitpid(Pid, &status, 0);
                return -1;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    std::string Log() const { return ReadFile(Output); }
    // Waits until the output holds text; false after the timeout.
    bool WaitFor(const std::string& text, double seconds = 30.0) const {
        const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < until) {
            if (Log().find(text) != std::string::npos) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }
};

Process Start(const std::vector<std::string>& args, const fs::path& output, const fs::path& assets = kAssets,
              const std::vector<std::string>& env = {}) {
    Process process;
    process.Output = output;
    process.Pid = fork();
    if (process.Pid == 0) {
        const int fd = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(fd, 1);
        dup2(fd, 2);
        setenv("SPLOTCHLY_ASSETS", assets.c_str(), 1);
        setenv("SPLOTCHLY_AUDIO", "silent", 1);
        for (const std::string& entry : env) putenv(const_cast<char*>(entry.c_str()));
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(kGame.c_str()));
        for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        execv(kGame.c_str(), argv.data());
        _exit(127);
    }
    return process;
}

// The shipped assets, seen through links, with one file taken away or replaced by broken text.
fs::path AssetsWithout(const fs::path& root, const std::string& relative, std::optional<std::string> content) {
    const fs::path target = root / "assets";
    fs::create_directories(target);
    for (const fs::directory_entry& entry : fs::directory_iterator(kAssets)) {
        fs::create_directory_symlink(entry.path(), target / entry.path().filename());
    }
    // Replace the links along the way to the file by real folders of links.
    fs::path inside;
    const fs::path file(relative);
    for (const fs::path& part : file.parent_path()) {
        inside /= part;
        fs::remove(target / inside);
        fs::create_directories(target / inside);
        for (const fs::directory_entry& entry : fs::directory_iterator(kAssets / inside)) {
            const fs::path link = target / inside / entry.path().filename();
            if (entry.is_directory()) {
                fs::create_directory_symlink(entry.path(), link);
            } else {
                fs::create_symlink(entry.path(), link);
            }
        }
    }
    fs::remove(target / file);
    if (content) std::ofstream(target / file) << *content;
    return target;
}

bool IntegrityOk(const fs::path& db) {
    sqlite3* handle = nullptr;
    if (sqlite3_open_v2(db.c_str(), &handle, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(handle);
        return false;
    }
    sqlite3_stmt* statement = nullptr;
    bool ok = sqlite3_prepare_v2(handle, "PRAGMA integrity_check", -1, &statement, nullptr) == SQLITE_OK &&
              sqlite3_step(statement) == SQLITE_ROW &&
              std::string(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0))) == "ok";
    sqlite3_finalize(statement);
    sqlite3_close(handle);
    return ok;
}

struct FatalCase {
    const char* file;          // under assets/
    const char* resourcePath;  // as the log names it
};
const FatalCase kFatalCases[] = {
    {"Scenes/Start.json", "Scenes/Start"},
    {"Scenes/Master.json", "Scenes/Master"},
    {"Scenes/GameplayMaster.json", "Scenes/GameplayMaster"},
    {"Objects/Runner.json", "Objects/Runner"},
    {"RoomIndex.json", "RoomIndex"},
};

void ExpectFatal(bool window) {
    for (const FatalCase& c : kFatalCases) {
        for (const bool broken : {false, true}) {
            const std::string name = std::string(c.resourcePath) + (broken ? " unreadable" : " missing");
            SCOPED_TRACE(name);
            const fs::path dir = TempDir(broken ? "broken" : "missing");
            const fs::path assets = AssetsWithout(dir, c.file, broken ? std::optional<std::string>("{ \"objects\": [") : std::nullopt);
            std::vector<std::string> args = {"--frames", "900", "--data-dir", (dir / "data").string()};
            if (window) {
                args.push_back("--fixed-step");
            } else {
                args.push_back("--headless");
            }
            // Mesa keeps allocations alive to process exit, so a sanitizer build does not look for
            // leaks in a window.
            std::vector<std::string> env = {"SPLOTCHLY_MESSAGE_SECONDS=1"};
            if (window) env.push_back("ASAN_OPTIONS=detect_leaks=0");
            Process game = Start(args, dir / "out.txt", assets, env);
            EXPECT_EQ(game.Wait(), 3) << game.Log();
            const std::string log = game.Log();
            const std::string line = std::string("Fatal content error: ") + c.resourcePath + " (";
            EXPECT_NE(log.find(line), std::string::npos) << log;
            EXPECT_NE(log.find(broken ? "cannot be read" : "file is missing"), std::string::npos) << log;
            EXPECT_NE(log.find("Frames run: "), std::string::npos);
            if (window) {
                EXPECT_NE(log.find("Showing the message: Fatal content error"), std::string::npos) << log;
                // The message box may outlive the game; the data folder must not stay locked by it.
                Process next = Start({"--headless", "--frames", "1", "--data-dir", (dir / "data").string()},
                                     dir / "next.txt");
                EXPECT_EQ(next.Wait(), 0) << next.Log();
            }
            fs::remove_all(dir);
        }
    }
}

TEST(GameMain, ContentTheGameCannotRunWithoutExitsWithThreeHeadless) { ExpectFatal(false); }

TEST(GameMain, ContentTheGameCannotRunWithoutExitsWithThreeInAWindow) {
    if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no display";
    ExpectFatal(true);
}

TEST(GameMain, ASecondGameOnOneDataFolderIsRefused) {
    const fs::path dir = TempDir("lock");
    Process first = Start({"--headless", "--data-dir", (dir / "data").string()}, dir / "first.txt");
    ASSERT_TRUE(first.WaitFor("Level loading time")) << first.Log();
    Process second = Start({"--headless", "--frames", "60", "--data-dir", (dir / "data").string()}, dir / "second.txt");
    EXPECT_EQ(second.Wait(), 2) << second.Log();
    EXPECT_NE(second.Log().find("Another Splotchly! is already running on the data folder " + (dir / "data").string()),
              std::string::npos)
        << second.Log();
    kill(first.Pid, SIGTERM);
    EXPECT_EQ(first.Wait(), 0);
    // Once the first has gone the folder is free again.
    Process third = Start({"--headless", "--frames", "60", "--data-dir", (dir / "data").string()}, dir / "third.txt");
    EXPECT_EQ(third.Wait(), 0) << third.Log();
    fs::remove_all(dir);
}

// A signal in the middle of a run ends it like a quit: the frame ends, the store is closed (its
// journal folded in and removed), "Frames run" is logged, and the exit code is 0.
TEST(GameMain, QuitSignalsEndARunCleanly) {
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(signal);
        const fs::path dir = TempDir(std::to_string(signal));
        fs::copy(fs::path(SPLOTCHLY_SOURCE_DIR) / "tests/fixtures/saves/world2", dir / "data");
        Process game = Start({"--headless", "--run", "--bot", "--seed", "1", "--data-dir", (dir / "data").string()},
                             dir / "out.txt");
        ASSERT_TRUE(game.WaitFor("GameStart : run started")) << game.Log();
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        kill(game.Pid, signal);
        EXPECT_EQ(game.Wait(), 0) << game.Log();
        const std::string log = game.Log();
        EXPECT_NE(log.find("Quit on SIG"), std::string::npos) << log;
        EXPECT_NE(log.find("Frames run: "), std::string::npos) << log;
        EXPECT_EQ(log.find("[error]"), std::string::npos) << log;
        EXPECT_FALSE(fs::exists(dir / "data" / "prefs.db-wal"));
        EXPECT_TRUE(IntegrityOk(dir / "data" / "prefs.db"));
        fs::remove_all(dir);
    }
}

}  // namespace
