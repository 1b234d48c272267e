/*
 * Checks the named-file store against a real folder on disk: whole-file writes, appends, reads,
 * refused names and failed writes. Each test gets an empty folder from the fixture and looks at
 * the result both through the store and directly through the file system. The common rule is that
 * a failed write returns false, fills the error text and leaves the earlier content readable.
 */
#include "engine/platform/DataFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// The process id and the test name keep parallel runs apart, and the folder is emptied first in
// case an earlier run with the same name left files behind.
class DataFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        mDir = fs::temp_directory_path() / ("splotchly_datafiles_" + std::to_string(::getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(mDir);
        fs::create_directories(mDir);
        mFiles.SetFolder(mDir);
    }
    void TearDown() override { fs::remove_all(mDir); }

    fs::path mDir;
    engine::DataFiles mFiles;
};

} // namespace

TEST_F(DataFilesTest, WriteAllReplacesTheFileWholeAndLeavesNoTemporaryBehind) {
    EXPECT_FALSE(mFiles.Exists("sessions"));
    EXPECT_FALSE(mFiles.ReadAll("sessions").has_value());
    ASSERT_TRUE(mFiles.WriteAll("sessions", "a long first text"));
    // The second text is shorter than the first, so leftover bytes of the old content would show
    // up in the read below.
    ASSERT_TRUE(mFiles.WriteAll("sessions", "short"));
    EXPECT_TRUE(mFiles.Exists("sessions"));
    EXPECT_EQ(mFiles.ReadAll("sessions"), "short");
    EXPECT_FALSE(fs::exists(mDir / "sessions.tmp"));
    ASSERT_TRUE(mFiles.Append("log.jsonl", "1\n"));
    ASSERT_TRUE(mFiles.Append("log.jsonl", "2\n"));
    EXPECT_EQ(mFiles.ReadAll("log.jsonl"), "1\n2\n");
}

TEST_F(DataFilesTest, NamesOutsideTheFolderAndTheFailSettingAreRefusedWithAnError) {
    for (const char* name : {"", ".", "..", "../escape", "sub/file", "a\\b"}) {
        std::string error;
        EXPECT_FALSE(mFiles.WriteAll(name, "x", &error)) << name;
        EXPECT_FALSE(error.empty()) << name;
        // Names such as "." and ".." do exist on disk as folders, yet must be reported as absent
        // because the name itself is refused.
        EXPECT_FALSE(mFiles.Exists(name)) << name;
    }
    EXPECT_FALSE(fs::exists(mDir.parent_path() / "escape"));

    ASSERT_TRUE(mFiles.WriteAll("sessions", "kept"));
    mFiles.SetFailing(true);
    std::string error;
    EXPECT_FALSE(mFiles.WriteAll("sessions", "lost", &error));
    EXPECT_NE(error.find("sessions"), std::string::npos);
    // The fail setting also blocks reading, but it must not alter the stored bytes, which are
    // readable again once it is switched off.
    EXPECT_FALSE(mFiles.ReadAll("sessions").has_value());
    EXPECT_FALSE(mFiles.Append("sessions", "lost"));
    mFiles.SetFailing(false);
    EXPECT_EQ(mFiles.ReadAll("sessions"), "kept");
}

TEST_F(DataFilesTest, AFolderThatCannotBeWrittenFailsWithoutTouchingTheOldFile) {
    ASSERT_TRUE(mFiles.WriteAll("sessions", "kept"));
    // A folder under the temporary's name stops the write even for a user whom file permissions
    // would not stop.
    fs::create_directory(mDir / "sessions.tmp"); // the temporary cannot be created
    std::string error;
    EXPECT_FALSE(mFiles.WriteAll("sessions", "lost", &error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(mFiles.ReadAll("sessions"), "kept");
}
