/*
 * Checks how the build number is parsed from text and read from a streaming file by a routine that
 * runs over world frames. When the file is missing or its text is not a number, the value stays 0.
 */
#include "core/DataAppInfo.h"

#include "engine/assets/Resources.h"
#include "engine/platform/Platform.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// An empty component, needed because a routine is started on a component.
struct Reader : engine::Component {};

// Runs the read routine on a component of a bare world, the way the settings menu awaits it.
int ReadBuildNumber(const fs::path& assetsRoot) {
    engine::Resources resources(assetsRoot);
    engine::TypeRegistry types;
    engine::Time time;
    engine::World world(types, time);
    Reader* reader = world.CreateObject("reader").AddComponent<Reader>();
    engine::Platform platform;
    std::unique_ptr<DataAppInfo> info = DataAppInfo::Load(platform);
    EXPECT_EQ(info->buildNumber, 0);
    EXPECT_EQ(info->version(), platform.Version);
    reader->StartRoutine(info->Read(resources));
    // The routine advances with the frames, and three are enough for it to finish and fill in
    // buildNumber.
    for (int i = 0; i < 3; ++i) world.Frame(0.0166667);
    return info->buildNumber;
}

} // namespace

TEST(DataAppInfo, BuildNumberTextsParseAsOneDecimalInteger) {
    struct Case {
        const char* text;
        std::optional<int> number;
    };
    // Whitespace around the number and a single sign are accepted. Trailing letters, a second
    // number, hexadecimal and a value beyond the int range, such as 99999999999, give no number
    // rather than a partial one.
    const Case cases[] = {
        {"0", 0},       {"1234\n", 1234}, {"  77 \r\n", 77}, {"-3", -3},       {"+8", 8},
        {"", std::nullopt}, {"12a", std::nullopt}, {"1 2", std::nullopt}, {"0x1F", std::nullopt},
        {"99999999999", std::nullopt}, {"+-1", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(DataAppInfo::ParseBuildNumber(c.text), c.number) << '"' << c.text << '"';
}

TEST(DataAppInfo, ReadsTheStreamingFileAndKeepsZeroWhenItIsMissingOrBad) {
    // The process id keeps test runs in parallel processes out of each other's folder.
    const fs::path root = fs::temp_directory_path() / ("splotchly_appinfo_" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "StreamingAssets");
    EXPECT_EQ(ReadBuildNumber(root), 0) << "missing file";
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // read. Opening it again below truncates the file.
    std::ofstream(root / "StreamingAssets/AppInfo.txt") << "4711\n";
    EXPECT_EQ(ReadBuildNumber(root), 4711);
    std::ofstream(root / "StreamingAssets/AppInfo.txt") << "build 12";
    EXPECT_EQ(ReadBuildNumber(root), 0);
    fs::remove_all(root);
}
