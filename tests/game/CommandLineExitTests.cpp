// The executable started with good and bad command lines: every option error ends it with exit
// status 2, the reason and the whole usage on standard error; the log of the session before is kept.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Outcome {
    // Stays -1 unless the command ended with a normal exit; no test expects that value.
    int Status = -1;
    std::string Out;
    std::string Err;
};

// A file that can't be opened reads as an empty string, not as an error, so callers have to check
// for text they expect.
std::string Read(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class GameCommandLine : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running side by side out of each other's folders.
        // Anything left there by an earlier process with the same id is removed first.
        mRoot = fs::temp_directory_path() / ("splotchly_main_" + std::to_string(::getpid()));
        fs::remove_all(mRoot);
        fs::create_directories(mRoot / "data");
        fs::create_directories(mRoot / "folder");
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the game starts.
        std::ofstream(mRoot / "plain-file") << "not a folder\n";
    }
    void TearDown() override { fs::remove_all(mRoot); }

    // Runs the game with these arguments (and this environment prefix); no shell expansion in args.
    Outcome Run(const std::vector<std::string>& args, const std::string& environment = "") {
        // Single quotes make the shell pass each argument as it stands, even an empty one, so an
        // argument must not contain a single quote itself. The environment prefix is left unquoted
        // because it has to split into words, as in "env -u DISPLAY".
        std::string command = environment + " '" + std::string(SPLOTCHLY_GAME) + "'";
        for (const std::string& arg : args) command += " '" + arg + "'";
        // Both files are overwritten on every run, so an Outcome holds the output of its own run
        // only.
        command += " >'" + (mRoot / "out").string() + "' 2>'" + (mRoot / "err").string() + "'";
        const int raw = std::system(command.c_str());
        Outcome outcome;
        // std::system waits for the command and returns a wait status, not the exit code, which
        // has to be taken out with these macros.
        outcome.Status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        outcome.Out = Read(mRoot / "out");
        outcome.Err = Read(mRoot / "err");
        return outcome;
    }
    std::string Data() const { return (mRoot / "data").string(); }

    fs::path mRoot;
};

TEST_F(GameCommandLine, OptionErrorsExitTwoWithTheReasonAndTheUsage) {
    struct Case {
        const char* Name;
        std::vector<std::string> Args;
        std::string Reason; // a piece of the message on standard error
        // Empty for cases that run in the test's own environment.
        std::string Environment = "";
    };
    const std::string data = Data();
    const std::string file = (mRoot / "plain-file").string();
    // Each case should fail for its own reason only, so those about the scene or the input file
    // get a usable data folder. "/saves" below plain-file can't be created, because its parent is
    // not a folder.
    const std::vector<Case> cases = {
        {"unknown option", {"--bogus"}, "unknown option --bogus"},
        {"missing value", {"--headless", "--frames"}, "missing value for --frames"},
        {"bad clock", {"--headless", "--clock", "noon"}, "--clock"},
        {"offset out of range", {"--headless", "--utc-offset", "20"}, "--utc-offset"},
        {"bad dpi", {"--dpi", "lots"}, "--dpi"},
        {"empty data folder", {"--headless", "--data-dir", ""}, "--data-dir"},
        {"unknown scene", {"--headless", "--data-dir", data, "--scene", "NoSuchScene"}, "NoSuchScene"},
        {"input is a folder", {"--headless", "--data-dir", data, "--input", (mRoot / "folder").string()}, "folder"},
        {"input missing", {"--headless", "--data-dir", data, "--input", (mRoot / "absent.txt").string()}, "absent.txt"},
        {"data folder is a file", {"--headless", "--data-dir", file}, file},
        {"data folder cannot be made", {"--headless", "--data-dir", file + "/saves"}, file + "/saves"},
        {"window without a display", {"--data-dir", data, "--frames", "1"}, "no display", "env -u DISPLAY -u WAYLAND_DISPLAY"},
    };
    for (const Case& c : cases) {
        // Names the case in every failure message from this round of the loop.
        SCOPED_TRACE(c.Name);
        const Outcome outcome = Run(c.Args, c.Environment);
        EXPECT_EQ(outcome.Status, 2) << outcome.Err;
        EXPECT_NE(outcome.Err.find(c.Reason), std::string::npos) << outcome.Err;
        // The whole usage, the game's own options included.
        for (const char* option : {"Usage:", "--headless", "--clock", "--utc-offset", "--dpi", "--run", "--bot"}) {
            EXPECT_NE(outcome.Err.find(option), std::string::npos) << option << " missing from\n" << outcome.Err;
        }
    }
}

TEST_F(GameCommandLine, GoodCommandLinesRunAndKeepTheLogBefore) {
    // Asked-for help is not an error: the usage goes to standard output with status 0, and
    // standard error stays empty.
    const Outcome help = Run({"--help"});
    EXPECT_EQ(help.Status, 0);
    EXPECT_NE(help.Out.find("--bot"), std::string::npos);
    EXPECT_TRUE(help.Err.empty()) << help.Err;

    const Outcome first = Run({"--headless", "--data-dir", Data(), "--frames", "30", "--seed", "1"});
    EXPECT_EQ(first.Status, 0) << first.Err;
    // Read now, because the next run in the same data folder moves this log to splotchly.log.1.
    const std::string firstLog = Read(mRoot / "data/splotchly.log");
    // Also makes sure firstLog isn't empty; otherwise the comparison below could match a missing
    // file.
    EXPECT_NE(firstLog.find("Frames run: 30"), std::string::npos);

    // A different frame count tells the two logs apart: 30 in the kept one, 200 in the new one.
    const Outcome second = Run({"--headless", "--data-dir", Data(), "--frames", "200", "--seed", "1"});
    EXPECT_EQ(second.Status, 0) << second.Err;
    EXPECT_EQ(Read(mRoot / "data/splotchly.log.1"), firstLog);
    const std::string secondLog = Read(mRoot / "data/splotchly.log");
    EXPECT_NE(secondLog.find("Frames run: 200"), std::string::npos);
    // Without --run nothing starts a run; the log says how.
    EXPECT_NE(secondLog.find("start the game with --run"), std::string::npos) << secondLog;
}

} // namespace
