#pragma once

// A fresh assets folder per test, named after the running test and removed afterwards, so a test
// can hand the loaders exactly the content it is about.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace testsupport {

class TempAssets {
public:
    // tag tells apart two folders of one test.
    explicit TempAssets(const std::string& tag = "assets") {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = "splotchly_" + tag + "_" + std::to_string(::getpid()) + "_" +
                           (info ? std::string(info->test_suite_name()) + "_" + info->name() : "x");
        for (char& c : name) {
            if (c == '/') c = '_';
        }
        mRoot = std::filesystem::temp_directory_path() / name;
        std::filesystem::remove_all(mRoot);
        std::filesystem::create_directories(mRoot);
    }
    ~TempAssets() {
        std::error_code error;
        std::filesystem::remove_all(mRoot, error);
    }
    TempAssets(const TempAssets&) = delete;
    TempAssets& operator=(const TempAssets&) = delete;

    const std::filesystem::path& Root() const { return mRoot; }

    // A path without an extension is a resource path and gets ".json".
    void Write(const std::string& relativePath, const std::string& text) const {
        std::filesystem::path file = mRoot / relativePath;
        if (!file.has_extension()) file += ".json";
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
    }

private:
    std::filesystem::path mRoot;
};

} // namespace testsupport
