/*
 * Checks the platform object's defaults, the choice and creation of the data folder, the
 * command-line override for it, and the quit and screen-sleep requests. Environment lookups go
 * through a function built from a table, so path results do not depend on the variables of the
 * machine running the tests. Tests that create folders work below a temporary one owned by the
 * fixture.
 */
#include "engine/platform/Platform.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

#include "engine/log/LogCapture.h"
#include "engine/platform/ScreenSleep.h"

namespace {

namespace fs = std::filesystem;

// The returned function owns its copy of the table, so it stays valid after the caller's map is
// gone. An absent name gives nullopt while a name with an empty value gives an empty string, which
// lets the tests tell the two cases apart.
engine::Environment TableEnvironment(std::map<std::string, std::string> values) {
    return [values = std::move(values)](std::string_view name) -> std::optional<std::string> {
        const auto found = values.find(std::string(name));
        if (found == values.end()) {
            return std::nullopt;
        }
        return found->second;
    };
}

// Gives each test an empty folder, with the process id in its name so that simultaneous runs do
// not delete each other's files.
class PlatformTests : public ::testing::Test {
protected:
    void SetUp() override {
        mDir = fs::temp_directory_path() /
               ("splotchly-platform-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
                "-" + std::to_string(getpid()));
        fs::remove_all(mDir);
        fs::create_directories(mDir);
    }
    void TearDown() override { fs::remove_all(mDir); }
    fs::path mDir;
};

TEST_F(PlatformTests, Defaults) {
    const engine::Platform platform;
    EXPECT_EQ(platform.TargetFrameRate, 60);
    EXPECT_FALSE(platform.IsQuitRequested);
    EXPECT_FALSE(platform.Version.empty());
    EXPECT_EQ(platform.Version, engine::Platform::CompiledVersion());
#ifdef NDEBUG
    EXPECT_FALSE(platform.IsDevelopmentBuild);
#else
    EXPECT_TRUE(platform.IsDevelopmentBuild);
#endif
}

TEST_F(PlatformTests, DataPathResolution) {
    struct Case {
        std::map<std::string, std::string> environment;
        fs::path expected;
    };
    // XDG_DATA_HOME wins when it holds an absolute path. An empty value counts as unset, so the
    // third case falls back to .local/share below HOME.
    const std::vector<Case> cases = {
        {{{"XDG_DATA_HOME", "/data/xdg"}, {"HOME", "/home/player"}}, "/data/xdg/splotchly"},
        {{{"HOME", "/home/player"}}, "/home/player/.local/share/splotchly"},
        {{{"XDG_DATA_HOME", ""}, {"HOME", "/home/player"}}, "/home/player/.local/share/splotchly"},
        // A relative XDG_DATA_HOME is not valid and is ignored.
        {{{"XDG_DATA_HOME", "relative/dir"}, {"HOME", "/home/player"}}, "/home/player/.local/share/splotchly"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(engine::Platform::DefaultPersistentDataPath(TableEnvironment(c.environment)), c.expected);
    }
    // Without HOME the user database still knows the home folder.
    const fs::path noHome = engine::Platform::DefaultPersistentDataPath(TableEnvironment({}));
    EXPECT_EQ(noHome.filename(), "splotchly");
    // The actual home folder varies by machine, so only the last component and the path being
    // absolute can be checked.
    EXPECT_TRUE(noHome.is_absolute()) << noHome;
}

TEST_F(PlatformTests, SetUpCreatesTheFolderAndHonoursTheOverride) {
    engine::Platform platform;
    ASSERT_TRUE(platform.SetUpPersistentDataPath(std::nullopt, TableEnvironment({{"XDG_DATA_HOME", mDir.string()}})));
    EXPECT_EQ(platform.PersistentDataPath, mDir / "splotchly");
    EXPECT_TRUE(fs::is_directory(mDir / "splotchly"));

    // An explicit folder beats XDG_DATA_HOME and is used exactly as given, with no application
    // folder appended. Both missing levels, custom and deep, have to be created.
    ASSERT_TRUE(platform.SetUpPersistentDataPath(mDir / "custom" / "deep",
                                                 TableEnvironment({{"XDG_DATA_HOME", mDir.string()}})));
    EXPECT_EQ(platform.PersistentDataPath, mDir / "custom" / "deep");
    EXPECT_TRUE(fs::is_directory(mDir / "custom" / "deep"));

    // The temporary stream closes at the end of the statement, leaving a regular file where the
    // next call wants a folder, which makes creation fail.
    std::ofstream(mDir / "file") << "x";
    engine::LogCapture capture;
    EXPECT_FALSE(platform.SetUpPersistentDataPath(mDir / "file", TableEnvironment({})));
    EXPECT_TRUE(capture.ContainsPart("cannot create the data folder"));
}

TEST_F(PlatformTests, DataDirArgument) {
    struct Case {
        std::vector<const char*> arguments;
        std::optional<fs::path> expected;
    };
    // Both the two-argument form and the form with an equals sign are accepted. A missing or empty
    // value counts as no override, a longer option with the same beginning does not match, and of
    // two uses the last wins, so /a followed by /b gives /b.
    const std::vector<Case> cases = {
        {{"splotchly"}, std::nullopt},
        {{"splotchly", "--headless", "--data-dir", "/tmp/a"}, fs::path("/tmp/a")},
        {{"splotchly", "--data-dir=/tmp/b", "--frames", "10"}, fs::path("/tmp/b")},
        {{"splotchly", "--data-dir"}, std::nullopt},
        {{"splotchly", "--data-dir="}, std::nullopt},
        {{"splotchly", "--data-directory=/x"}, std::nullopt},
        {{"splotchly", "--data-dir", "/a", "--data-dir=/b"}, fs::path("/b")},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(engine::Platform::DataDirFromArguments(c.arguments), c.expected);
    }
}

TEST_F(PlatformTests, QuitAndScreenSleepAreRecordedHeadless) {
    engine::Platform platform;
    platform.Quit();
    EXPECT_TRUE(platform.IsQuitRequested);

    engine::ScreenSleep sleep;
    EXPECT_EQ(sleep.Get(), engine::SleepTimeout::SystemSetting);
    sleep.Set(engine::SleepTimeout::NeverSleep);
    EXPECT_EQ(sleep.Get(), engine::SleepTimeout::NeverSleep);
    // The requested value is remembered even though nothing was applied to a real screen, so Get
    // reports the request and WasApplied reports its effect.
    EXPECT_FALSE(sleep.WasApplied());
    sleep.Set(engine::SleepTimeout::SystemSetting);
    EXPECT_EQ(sleep.Get(), engine::SleepTimeout::SystemSetting);
}

}  // namespace
