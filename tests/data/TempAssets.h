#pragma once

// Shared by the data record tests: a fresh assets folder per test, removed afterwards, and the
// real assets folder of the source tree.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace datatest {

namespace fs = std::filesystem;

inline fs::path RealAssets() { return fs::path(SPLOTCHLY_SOURCE_DIR) / "assets"; }

class TempAssets {
public:
    // tag tells apart two folders of one test.
    explicit TempAssets(const std::string& tag = "assets") {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = "splotchly_data_" + tag + "_" + std::to_string(::getpid()) + "_" +
                           (info ? std::string(info->test_suite_name()) + "_" + info->name() : "x");
        for (char& c : name) {
            if (c == '/') c = '_';
        }
        mRoot = fs::temp_directory_path() / name;
        fs::remove_all(mRoot);
        fs::create_directories(mRoot);
    }
    ~TempAssets() {
        std::error_code error;
        fs::remove_all(mRoot, error);
    }
    TempAssets(const TempAssets&) = delete;
    TempAssets& operator=(const TempAssets&) = delete;

    const fs::path& Root() const { return mRoot; }

    void Write(const std::string& relativePath, const std::string& text) const {
        const fs::path file = mRoot / relativePath;
        fs::create_directories(file.parent_path());
        std::ofstream out(file, std::ios::binary);
        out << text;
    }

private:
    fs::path mRoot;
};

}  // namespace datatest
