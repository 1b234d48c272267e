// Once a run is warm, the headless game allocates nothing per frame: rooms arriving, props and
// buildings moving onto the street, jumps, slams and camera shakes included.
#include "core/GameEngine.h"
#include "core/MySceneManager.h"
#include "game/play/PlayOptions.h"
#include "run/RocketController.h"
#include "tests/play/PlayGame.h"
#include "tests/support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A run is warm once its first rooms are laid and their pools filled (as the whole-run benchmark
// counts it).
constexpr int kWarmAfterRunStart = 180;

bool Running() {
    const GameEngine* game = GameEngine::instance;
    return game != nullptr && game->gameState == GameEngine::GameState::Running &&
           RocketController::instance != nullptr &&
           RocketController::instance->state == RocketController::State::Running &&
           MySceneManager::instance != nullptr && !MySceneManager::instance->IsLoadRunning();
}

struct WarmCase {
    const char* Save;
    uint32_t Seed;
};

class WarmFrameAllocation : public ::testing::TestWithParam<WarmCase> {};

TEST_P(WarmFrameAllocation, AWarmStretchOfTheBotsRunAllocatesNothing) {
    playtest::PlayGame game(GetParam().Save, {std::string(PlayOptions::kRun), std::string(PlayOptions::kBot)},
                            GetParam().Seed);
    ASSERT_TRUE(game.ready());
    int sinceRunStart = -1;
    int warmFrames = 0;
    std::vector<std::string> allocating;
    for (int frame = 0; frame < 3600; ++frame) {
        const bool runningBefore = Running();
        const uint64_t before = engine::bench::AllocationCount();
        game.Engine().Step();
        const uint64_t made = engine::bench::AllocationCount() - before;
        const bool running = runningBefore && Running();
        if (!running) {
            // The first run's warm stretch is over once it ends.
            if (sinceRunStart >= kWarmAfterRunStart) break;
            sinceRunStart = -1;
            continue;
        }
        if (++sinceRunStart < kWarmAfterRunStart) continue;
        ++warmFrames;
        if (made > 0) allocating.push_back(std::to_string(frame) + ": " + std::to_string(made));
    }
    EXPECT_GT(warmFrames, 300);
    EXPECT_TRUE(allocating.empty()) << "frames that allocated: " << ::testing::PrintToString(allocating);
}

INSTANTIATE_TEST_SUITE_P(Saves, WarmFrameAllocation,
                         ::testing::Values(WarmCase{"world2", 1}, WarmCase{"world3", 1}, WarmCase{"world1", 7}));

} // namespace
