/*
 * Exercises the logger through two outlets: an in-memory LogCapture and the file that Log::Init
 * opens. Tests that need a file take a fresh path from MakeTempDir, log between Init and Shutdown,
 * then read the text back with ReadAll. The logger's state is process-wide, so a test that changes
 * it must put it back before the next one runs.
 */
#include "engine/log/Log.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

#include "engine/log/LogCapture.h"

namespace {

// Deletes leftovers and returns a path that does not exist yet; a caller that needs the folder
// creates it. The process id keeps simultaneous runs apart.
std::filesystem::path MakeTempDir(const std::string& name) {
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("splotchly-log-" + name + "-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    return dir;
}

// A file that cannot be opened reads as an empty string, so the caller's find checks fail instead
// of throwing.
std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

TEST(LogTests, TextsPassThroughUnchangedAtEachLevel) {
    engine::LogCapture capture;
    // Braces and percent signs must not be treated as format directives.
    engine::LogInfo("Level loading time 1234");
    engine::LogWarning("Not localization found for string {0} 100%");
    engine::LogError("MyLocalization - language not localized xx");

    const std::vector<engine::CapturedLine> lines = capture.Lines();
    // Must be an ASSERT, since the lines below index up to lines[2].
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].Level, engine::LogLevel::Info);
    EXPECT_EQ(lines[0].Text, "Level loading time 1234");
    EXPECT_EQ(lines[1].Level, engine::LogLevel::Warning);
    EXPECT_EQ(lines[1].Text, "Not localization found for string {0} 100%");
    EXPECT_EQ(lines[2].Level, engine::LogLevel::Error);
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "MyLocalization - language not localized xx"));
    EXPECT_FALSE(capture.Contains(engine::LogLevel::Info, "MyLocalization - language not localized xx"));
}

TEST(LogTests, FormattedOverloadsUsePositionalPlaceholders) {
    engine::LogCapture capture;
    engine::LogInfoF("MyLocalication - Error parsing line {0} - {1}", 7, "a,\"b");
    engine::LogErrorF("Timezone: {0} , {1}", "05:30:00", 5.5);
    EXPECT_TRUE(capture.Contains("MyLocalication - Error parsing line 7 - a,\"b"));
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "Timezone: 05:30:00 , 5.5"));
}

TEST(LogTests, InitWritesFileInDataFolderWithTextAtLineEnd) {
    const std::filesystem::path dir = MakeTempDir("file");
    ASSERT_TRUE(engine::Log::Init(dir / "nested"));
    engine::LogInfo("Server - GET timestamp OK");
    engine::LogWarning("warned {}");
    engine::Log::Shutdown();
    engine::LogInfo("not in the file");

    const std::string content = ReadAll(dir / "nested" / "splotchly.log");
    EXPECT_NE(content.find("] Server - GET timestamp OK\n"), std::string::npos) << content;
    EXPECT_NE(content.find("[warning] warned {}\n"), std::string::npos) << content;
    EXPECT_EQ(content.find("not in the file"), std::string::npos);
    std::filesystem::remove_all(dir);
}

TEST(LogTests, InitFailsGracefullyWhenFolderIsAFile) {
    const std::filesystem::path dir = MakeTempDir("blocked");
    std::filesystem::create_directories(dir);
    // The temporary stream closes at the end of this statement, so a regular file is in place
    // before Init is given its path as a folder.
    std::ofstream(dir / "file") << "x";
    engine::LogCapture capture;
    EXPECT_FALSE(engine::Log::Init(dir / "file"));
    EXPECT_TRUE(capture.ContainsPart("Log: cannot open"));
    engine::LogInfo("still logging");
    EXPECT_TRUE(capture.Contains("still logging"));
    std::filesystem::remove_all(dir);
}

TEST(LogTests, ConcurrentWritersLoseNoLines) {
    engine::LogCapture capture;
    // This switch is shared by the whole process, so it is turned back on once the writers are
    // done.
    engine::Log::SetConsoleEnabled(false);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([] {
            for (int i = 0; i < 250; ++i) {
                engine::LogInfo("line");
            }
        });
    }
    for (std::thread& thread : threads) {
        // Joining comes before the count so that all 4 * 250 = 1000 lines are in; destroying a
        // joinable thread would also end the process.
        thread.join();
    }
    engine::Log::SetConsoleEnabled(true);
    EXPECT_EQ(capture.Count("line"), 1000);
}

}  // namespace
