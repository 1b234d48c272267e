/*
 * Gives hero tests a headless engine with the core, run and meta components registered and a
 * PlayerData object in the world. The constructor does the set-up and records success in a flag,
 * since fatal assertions cannot be used there; derived fixtures assert the flag before they touch
 * the world. Tests then instantiate templates and advance time by stepping. The destructor empties
 * the world while the engine still exists, then drops the engine, and removes the data directory
 * last.
 */
#pragma once

// A headless engine over the real assets with the player data in place: hero models are built
// from the templates exactly as the game builds them.

#include "core/CoreComponents.h"
#include "core/PlayerData.h"
#include "engine/app/CommandLine.h"
#include "engine/app/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TemplateLoader.h"
#include "engine/scene/World.h"
#include "meta/MetaComponents.h"
#include "run/RunComponents.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

namespace herotest {

class HeroGame : public ::testing::Test {
protected:
    HeroGame() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // Process id and test name keep tests that run in parallel out of each other's data.
        mDir = std::filesystem::temp_directory_path() /
               ("splotchly_hero_" + std::to_string(::getpid()) + "_" + (info ? std::string(info->name()) : "x"));
        std::filesystem::remove_all(mDir);
        std::filesystem::create_directories(mDir);
        engine::CommandLine options;
        options.Headless = true;
        options.DataDir = mDir;
        mEngine = std::make_unique<engine::Engine>(options);
        mReady = mEngine->Init();
        if (!mReady) return;
        RegisterCoreComponents(mEngine->Types());
        RegisterRunComponents(mEngine->Types());
        RegisterMetaComponents(mEngine->Types());
        mData = World().CreateObject("PlayerData").AddComponent<PlayerData>();
        Step();
    }
    ~HeroGame() override {
        if (mEngine && mReady) {
            engine::World& world = World();
            // A copy of the list, so destroying the roots cannot disturb the iteration.
            const std::vector<engine::GameObject*> roots = world.RootObjects();
            for (engine::GameObject* root : roots) world.Destroy(*root);
            world.RunEndOfFrame();
        }
        mEngine.reset();
        std::filesystem::remove_all(mDir);
    }

    engine::World& World() { return mEngine->GetWorld(); }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) mEngine->Step();
    }
    engine::GameObject* Make(const std::string& path) { return mEngine->Templates().Instantiate(path); }

    std::filesystem::path mDir;
    std::unique_ptr<engine::Engine> mEngine;
    PlayerData* mData = nullptr;
    bool mReady = false;
};

} // namespace herotest
