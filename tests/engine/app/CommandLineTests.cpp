/*
 * Runs the command line parser over a full set of options and a table of malformed ones, then
 * compares its usage text with the README. The first two tests go through Parse, which supplies
 * the program name and declares --run as the one game flag. The last reads the option table from
 * the source tree, so it needs SPLOTCHLY_SOURCE_DIR to point there.
 */
#include "engine/app/CommandLine.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <vector>

namespace {

std::optional<engine::CommandLine> Parse(std::vector<const char*> args, std::string& error) {
    // By convention argv starts with the program name, so the options under test begin at index 1.
    // The vector is a copy, which leaves the caller's list unchanged.
    args.insert(args.begin(), "splotchly");
    return engine::ParseCommandLine(static_cast<int>(args.size()), args.data(), error, {"--run"});
}

} // namespace

TEST(CommandLine, ReadsEveryOption) {
    std::string error;
    auto options = Parse({"--headless", "--frames", "120", "--seed", "-7", "--data-dir", "/tmp/x", "--clock",
                          "2026-03-01T00:00:00Z", "--utc-offset", "5.5", "--input", "in.txt", "--screenshot",
                          "out.png", "--frame-stats", "frames.csv", "--scene", "Master", "--window", "720x1280", "--fixed-step",
                          "--run"},
                         error);
    ASSERT_TRUE(options) << error;
    EXPECT_TRUE(options->Headless);
    EXPECT_EQ(options->Frames, 120);
    EXPECT_TRUE(options->HasSeed);
    // The cast compares the seed as a signed 32-bit value, so -7 has to survive the trip through
    // the field's own type.
    EXPECT_EQ(static_cast<int32_t>(options->Seed), -7);
    EXPECT_EQ(options->DataDir->string(), "/tmp/x");
    EXPECT_EQ(*options->ClockStart, "2026-03-01T00:00:00Z");
    EXPECT_DOUBLE_EQ(*options->UtcOffsetHours, 5.5);
    EXPECT_EQ(options->InputScript->string(), "in.txt");
    EXPECT_EQ(options->Screenshot->string(), "out.png");
    EXPECT_EQ(options->FrameStats->string(), "frames.csv");
    EXPECT_EQ(*options->Scene, "Master");
    EXPECT_EQ(options->WindowWidth, 720);
    EXPECT_EQ(options->WindowHeight, 1280);
    EXPECT_TRUE(options->FixedStep);
    EXPECT_EQ(options->GameFlags, std::vector<std::string>{"--run"});
}

TEST(CommandLine, RefusesMalformedOptions) {
    // Covers missing, empty, non-numeric and out-of-range values and an unknown option.
    // 99999999999 does not fit in 32 bits, and 10x10 is well formed but still refused.
    const std::vector<std::vector<const char*>> cases = {
        {"--frames"}, {"--frames", "-1"}, {"--frames", "ten"}, {"--seed", "99999999999"},
        {"--window", "540"}, {"--window", "10x10"}, {"--utc-offset", "east"}, {"--bogus"}, {"--frame-stats"},
        {"--clock", "yesterday"}, {"--clock", "2026-13-01T00:00:00Z"}, {"--utc-offset", "15"},
        {"--utc-offset", "nan"}, {"--data-dir", ""}, {"--input", ""}, {"--scene", ""}, {"--dpi", "-1"},
        {"--dpi"}, {"--scene"},
    };
    for (const auto& args : cases) {
        // A fresh string for each case, so a message left by the previous one cannot satisfy the
        // check below.
        std::string error;
        EXPECT_FALSE(Parse(args, error)) << args.front();
        EXPECT_FALSE(error.empty());
    }
}

// The README's option table is what a player reads: the usage after an error lists every one of them.
TEST(CommandLine, UsageListsEveryOptionOfTheReadme) {
    std::ifstream readme(std::filesystem::path(SPLOTCHLY_SOURCE_DIR) / "README.md");
    ASSERT_TRUE(readme);
    // Rows of the option table start "| `--name".
    const std::string rowStart = "| `--";
    std::set<std::string> documented;
    for (std::string line; std::getline(readme, line);) {
        if (line.rfind(rowStart, 0) != 0) continue;
        // Steps back over the two dashes so the name keeps them: rowStart has 5 characters, so
        // begin is 3, and a row starting "| `--seed`" yields "--seed".
        const size_t begin = rowStart.size() - 2;
        const size_t end = line.find_first_of(" `", begin);
        if (end != std::string::npos) documented.insert(line.substr(begin, end - begin));
    }
    // Without a minimum count, a changed table format would leave the set empty and the loop below
    // would pass without checking anything.
    EXPECT_GE(documented.size(), 15u);
    const std::string usage =
        engine::CommandLine::Usage(
            {{"--run", "start runs by themselves"}, {"--bot", "the bot plays"}, {"--challenge", "challenge runs"}});
    for (const std::string& option : documented) {
        // The spaces on both sides demand the whole name, so a longer option sharing the same
        // beginning does not count as a match.
        EXPECT_NE(usage.find("  " + option + " "), std::string::npos) << option;
    }
}
