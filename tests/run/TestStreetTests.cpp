// The runner template on the test street in the headless game, driven by an input script.
#include "core/CoreComponents.h"
#include "core/GameEngine.h"
#include "engine/app/Engine.h"
#include "engine/scene/World.h"
#include "run/RocketController.h"
#include "run/RunComponents.h"
#include "run/RunnerPresentationStandIn.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <unistd.h>

namespace {

class TestStreetRun : public ::testing::Test {
protected:
    TestStreetRun() {
        mDir = std::filesystem::temp_directory_path() / ("splotchly_run_street_" + std::to_string(::getpid()));
        std::filesystem::remove_all(mDir);
        std::filesystem::create_directories(mDir);
    }
    ~TestStreetRun() override {
        if (mEngine) {
            engine::World& world = mEngine->GetWorld();
            const std::vector<engine::GameObject*> roots = world.RootObjects();
            for (engine::GameObject* root : roots) world.Destroy(*root);
            world.RunEndOfFrame();
        }
        mEngine.reset();
        std::filesystem::remove_all(mDir);
    }
    bool Open(const std::string& script = {}) {
        engine::CommandLine options;
        options.Headless = true;
        options.DataDir = mDir;
        if (!script.empty()) {
            const auto file = mDir / "input.txt";
            std::FILE* out = std::fopen(file.c_str(), "w");
            std::fputs(script.c_str(), out);
            std::fclose(out);
            options.InputScript = file;
        }
        mEngine = std::make_unique<engine::Engine>(options);
        if (!mEngine->Init()) return false;
        RegisterCoreComponents(mEngine->Types());
        RegisterRunComponents(mEngine->Types());
        mEngine->OpenFirstScene("TestStreet");
        mEngine->Step();
        mEngine->Step();
        return RocketController::instance != nullptr;
    }
    std::filesystem::path mDir;
    std::unique_ptr<engine::Engine> mEngine;
};

// Straight down the street: the slippery patch, the trampoline's throw over the hole, the landing,
// and the deadly barrier at 200 m.
TEST_F(TestStreetRun, WithoutInputTheRunnerSlidesIsThrownAndDiesAtTheBarrier) {
    ASSERT_TRUE(Open());
    RocketController& runner = *RocketController::instance;
    auto* look = runner.GetGameObject().GetComponent<RunnerPresentationStandIn>();
    ASSERT_NE(look, nullptr);
    GameEngine::instance->StartGame();
    runner.StartRun();
    bool slid = false;
    float highest = 0.0f;
    for (int i = 0; i < 1800 && runner.state == RocketController::State::Running; ++i) {
        mEngine->Step();
        slid = slid || runner.isSliding;
        highest = std::max(highest, runner.GetTransform().Position().y);
    }
    EXPECT_TRUE(slid);
    EXPECT_GT(highest, 10.0f);
    EXPECT_EQ(look->spins, 1);
    EXPECT_EQ(runner.state, RocketController::State::Dead);
    EXPECT_NEAR(runner.GetTransform().Position().z, 199.0f, 2.0f);
    EXPECT_EQ(GameEngine::instance->gameState, GameEngine::GameState::GameOver);
    EXPECT_EQ(GameEngine::instance->dieReason, GameEngine::DieReason::Damage);
}

// The same run with a swipe up scripted shortly before the barrier: the jump carries it over.
TEST_F(TestStreetRun, AScriptedSwipeUpJumpsTheBarrier) {
    ASSERT_TRUE(Open("360 down 0 540 900\n361 move 0 540 980\n362 up 0 540 980\n"));
    RocketController& runner = *RocketController::instance;
    GameEngine::instance->StartGame();
    runner.StartRun();
    bool jumped = false;
    for (int i = 0; i < 600 && runner.GetTransform().Position().z < 215.0f; ++i) {
        mEngine->Step();
        jumped = jumped || runner.isJumping();
    }
    EXPECT_TRUE(jumped);
    EXPECT_EQ(runner.state, RocketController::State::Running);
    EXPECT_GT(runner.GetTransform().Position().z, 215.0f);
}

} // namespace
