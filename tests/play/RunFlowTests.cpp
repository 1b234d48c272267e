// The run flow of the developer options end to end on the real scenes: start-up, a run started by
// --run, played by --bot on world 2's save, a death, the death camera, the reload, and the next run.
#include "PlayGame.h"

#include "core/GameEngine.h"
#include "core/PlayerData.h"
#include "engine/log/LogCapture.h"
#include "game/play/GameStartStandIn.h"
#include "game/play/PlayOptions.h"
#include "game/play/RunBot.h"
#include "game/play/RunFlowStandIn.h"
#include "run/CameraFollow.h"
#include "run/RocketController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

using playtest::PlayGame;

const std::vector<std::string> kRunAndBot = {std::string(PlayOptions::kRun), std::string(PlayOptions::kBot)};

TEST(RunFlow, BotRunDiesReloadsAndRunsAgain) {
    engine::LogCapture log;
    PlayGame game("world2", kRunAndBot, 1);
    ASSERT_TRUE(game.ready());
    const int runsBefore = RunFlowStandIn::runsStarted;

    bool sawRunning = false;
    bool sawGameOver = false;
    bool cameraLeftTheRunner = false;
    int runningAgainFrames = 0;
    int jumpsBeforeDeath = 0;
    bool runnerJumped = false;
    float widestSideStep = 0.0f;
    constexpr int kMaxFrames = 9000; // 2.5 minutes of game time
    int frame = 0;
    for (; frame < kMaxFrames && runningAgainFrames < 120; ++frame) {
        game.Engine().Step();
        const GameEngine* state = GameEngine::instance;
        if (state == nullptr) continue;
        if (!sawGameOver && state->gameState == GameEngine::GameState::Running) sawRunning = true;
        if (!sawGameOver && RocketController::instance != nullptr) {
            // The bot's finger reaches the runner: it jumps and steers off the middle of the street.
            runnerJumped = runnerJumped || RocketController::instance->isJumping();
            widestSideStep = std::max(widestSideStep, std::fabs(RocketController::instance->GetTransform().Position().x));
        }
        if (!sawGameOver) {
            if (const RunBot* bot = game.Engine().GetWorld().FindObjectOfType<RunBot>()) jumpsBeforeDeath = bot->jumps;
        }
        if (sawRunning && state->gameState == GameEngine::GameState::GameOver) {
            if (!sawGameOver && CameraFollow::instance != nullptr) cameraLeftTheRunner = !CameraFollow::instance->followEnabled;
            sawGameOver = true;
        }
        if (sawGameOver && RunFlowStandIn::runsStarted >= runsBefore + 2 && state->gameState == GameEngine::GameState::Running &&
            RocketController::instance != nullptr && RocketController::instance->state == RocketController::State::Running) {
            ++runningAgainFrames;
        }
    }
    ASSERT_TRUE(sawRunning);
    ASSERT_TRUE(sawGameOver) << "the bot never died in " << frame << " frames";
    EXPECT_TRUE(cameraLeftTheRunner) << "the death or drop camera did not take over";
    EXPECT_GE(runningAgainFrames, 120) << "no second run after the reload";

    // World 2's save is the one in use: its selection and its street.
    ASSERT_NE(PlayerData::instance, nullptr);
    EXPECT_EQ(PlayerData::instance->GetWorldSelection(), 2);
    EXPECT_TRUE(log.Contains("Room difficulty distance 280"));

    EXPECT_GE(log.Count(RunFlowStandIn::kPlayLog), 2);
    EXPECT_GE(log.Count(GameStartStandIn::kRunStartedLog), 2);
    EXPECT_TRUE(log.ContainsPart(RunFlowStandIn::kGameOverLog));
    EXPECT_GE(log.Count(RunFlowStandIn::kReloadLog), 1);
    // The bot played: it jumped at least once in its first run.
    EXPECT_GT(jumpsBeforeDeath, 0);
    EXPECT_TRUE(runnerJumped);
    EXPECT_GT(widestSideStep, 1.0f);
    for (const engine::CapturedLine& line : log.Lines()) {
        EXPECT_NE(line.Level, engine::LogLevel::Error) << line.Text;
    }
}

TEST(RunFlow, WithoutTheOptionsTheRunWaitsForPlay) {
    engine::LogCapture log;
    PlayGame game("world2", {}, 1);
    ASSERT_TRUE(game.ready());
    for (int frame = 0; frame < 600; ++frame) game.Engine().Step();
    ASSERT_NE(GameEngine::instance, nullptr);
    EXPECT_EQ(GameEngine::instance->gameState, GameEngine::GameState::Start);
    ASSERT_NE(RocketController::instance, nullptr);
    EXPECT_TRUE(RocketController::instance->isIdle);
    EXPECT_FALSE(log.Contains(RunFlowStandIn::kPlayLog));
    // The gameplay scene put physics on the game's step.
    EXPECT_FLOAT_EQ(game.Engine().GetTime().fixedDeltaTime(), GameStartStandIn::kFixedStep);
}

TEST(RunFlow, PlayIsTakenOnce) {
    PlayGame game("world1", {}, 1);
    ASSERT_TRUE(game.ready());
    for (int frame = 0; frame < 400; ++frame) game.Engine().Step();
    GameStartStandIn* start = game.Engine().GetWorld().FindObjectOfType<GameStartStandIn>();
    ASSERT_NE(start, nullptr);
    ASSERT_TRUE(start->isTakingInput());
    start->OnClick();
    EXPECT_FALSE(start->isTakingInput());
    start->OnClick();
    game.Engine().Step();
    game.Engine().Step();
    EXPECT_TRUE(start->hasStarted());
    ASSERT_NE(GameEngine::instance, nullptr);
    EXPECT_EQ(GameEngine::instance->gameState, GameEngine::GameState::Running);
    EXPECT_FLOAT_EQ(game.Engine().GetTime().timeScale(), 1.0f);
}

} // namespace
