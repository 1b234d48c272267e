#pragma once

// Shared by the run-flow tests: the whole game, headless, from its first scene, on a copy of one
// of the save fixtures, with the developer options of the run flow.

#include "engine/app/Engine.h"
#include "game/play/GameComponents.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

namespace playtest {

namespace fs = std::filesystem;

inline fs::path SaveFixture(const std::string& name) {
    return fs::path(SPLOTCHLY_SOURCE_DIR) / "tests/fixtures/saves" / name;
}

// A copy of the fixture in a fresh folder (the game writes to its data folder), removed afterwards.
class PlayGame {
public:
    PlayGame(const std::string& fixture, std::vector<std::string> flags, uint32_t seed,
             std::optional<fs::path> assets = std::nullopt, const std::string& firstScene = "Start") {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = "splotchly_play_" + std::to_string(::getpid()) + "_" +
                           (info != nullptr ? std::string(info->name()) : std::string("x"));
        for (char& c : name) {
            if (c == '/') c = '_';
        }
        mDir = fs::temp_directory_path() / name;
        fs::remove_all(mDir);
        fs::create_directories(mDir);
        if (!fixture.empty()) fs::copy(SaveFixture(fixture), mDir, fs::copy_options::recursive);
        engine::CommandLine options;
        options.Headless = true;
        options.HasSeed = true;
        options.Seed = seed;
        options.DataDir = mDir;
        options.GameFlags = std::move(flags);
        mEngine = std::make_unique<engine::Engine>(options);
        mReady = mEngine->Init(assets);
        if (!mReady) return;
        RegisterGameComponents(mEngine->Types());
        mEngine->OpenFirstScene(firstScene);
    }
    ~PlayGame() {
        mEngine.reset();
        std::error_code ec;
        fs::remove_all(mDir, ec);
    }

    [[nodiscard]] bool ready() const { return mReady; }
    engine::Engine& Engine() { return *mEngine; }
    const fs::path& dir() const { return mDir; }

private:
    fs::path mDir;
    std::unique_ptr<engine::Engine> mEngine;
    bool mReady = false;
};

} // namespace playtest
