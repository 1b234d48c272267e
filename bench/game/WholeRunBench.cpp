// The whole game, headless, as the bot plays it: three minutes of game time on world 2's (and world
// 3's) save with a fixed seed, through start-up, runs, deaths and reloads. Reports how much faster
// than real time the game runs, the frame's CPU time (median and 99th percentile, with and without
// the frames of a reload), the game's own share of it apart from the bot's, instructions per frame
// (where the kernel lets a process count its own), heap allocations per warm frame and the peak
// memory of the process.
#include "tests/support/AllocationCounter.h"
#include "game/play/GameComponents.h"
#include "core/GameEngine.h"
#include "core/MySceneManager.h"
#include "engine/app/Engine.h"
#include "engine/log/Log.h"
#include "engine/tween/TweenManager.h"
#include "game/play/GameStartStandIn.h"
#include "game/play/PlayOptions.h"
#include "game/play/RunBot.h"
#include "game/play/RunFlowStandIn.h"
#include "run/RocketController.h"

#include <benchmark/benchmark.h>
#include <linux/perf_event.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int kFrames = 10800; // 3 minutes at 60 frames per second
// A run is warm once its first rooms are laid and their pools filled.
constexpr int kWarmAfterRunStart = 180;

double Percentile(std::vector<double> values, double p) {
    if (values.empty()) return 0.0;
    std::sort(values.begin(), values.end());
    const size_t i = std::min(values.size() - 1, static_cast<size_t>(p * static_cast<double>(values.size() - 1) + 0.5));
    return values[i];
}

// Instructions this process runs in user space, or nothing where performance counters are closed.
class InstructionCounter {
public:
    InstructionCounter() {
        perf_event_attr attr{};
        attr.type = PERF_TYPE_HARDWARE;
        attr.size = sizeof(attr);
        attr.config = PERF_COUNT_HW_INSTRUCTIONS;
        attr.exclude_kernel = 1;
        attr.exclude_hv = 1;
        mFd = static_cast<int>(syscall(SYS_perf_event_open, &attr, 0, -1, -1, 0));
    }
    ~InstructionCounter() {
        if (mFd >= 0) close(mFd);
    }
    InstructionCounter(const InstructionCounter&) = delete;
    InstructionCounter& operator=(const InstructionCounter&) = delete;
    bool IsOpen() const { return mFd >= 0; }
    uint64_t Read() const {
        uint64_t value = 0;
        if (mFd < 0 || read(mFd, &value, sizeof(value)) != static_cast<ssize_t>(sizeof(value))) return 0;
        return value;
    }

private:
    int mFd = -1;
};

// The bot's time so far; it is looked for again only when the game engine changes (a reload).
class BotClock {
public:
    double Seconds() {
        const GameEngine* game = GameEngine::instance;
        if (game != mGame) {
            mGame = game;
            mBot.Reset(game != nullptr ? game->GetWorld().FindObjectOfType<RunBot>() : nullptr);
        }
        const RunBot* bot = mBot.Get();
        return bot != nullptr ? bot->costSeconds : 0.0;
    }

private:
    const GameEngine* mGame = nullptr;
    engine::Ref<RunBot> mBot;
};

void WholeRunBot(benchmark::State& state, const char* save) {
    for (auto _ : state) {
        state.PauseTiming();
        const fs::path dir = fs::temp_directory_path() / ("splotchly_bench_game_" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        fs::copy(fs::path(SPLOTCHLY_SOURCE_DIR) / "tests/fixtures/saves" / save, dir, fs::copy_options::recursive);
        engine::CommandLine options;
        options.Headless = true;
        options.HasSeed = true;
        options.Seed = 1;
        options.DataDir = dir;
        options.GameFlags = {std::string(PlayOptions::kRun), std::string(PlayOptions::kBot)};
        engine::Log::SetConsoleEnabled(false);
        auto engine = std::make_unique<engine::Engine>(options);
        if (!engine->Init()) {
            state.SkipWithError("engine init failed");
            return;
        }
        RegisterGameComponents(engine->Types());
        engine->OpenFirstScene("Start");
        state.ResumeTiming();

        std::vector<double> all;
        std::vector<double> outsideReloads;
        all.reserve(kFrames);
        outsideReloads.reserve(kFrames);
        uint64_t warmAllocations = 0;
        int warmFrames = 0;
        int warmFramesAllocating = 0;
        uint64_t warmMaxAllocations = 0;
        int sinceRunStart = -1;
        int runs = 0;
        const GameEngine* lastGame = nullptr;
        std::vector<double> gameOnly;
        gameOnly.reserve(kFrames);
        double botSeconds = 0.0;
        BotClock botClock;
        const InstructionCounter instructions;
        const uint64_t instructionsStart = instructions.Read();
        const auto wallStart = std::chrono::steady_clock::now();
        for (int frame = 0; frame < kFrames; ++frame) {
            const bool loadingBefore = MySceneManager::instance == nullptr || MySceneManager::instance->IsLoadRunning();
            const GameEngine* gameBefore = GameEngine::instance;
            const uint64_t allocationsBefore = engine::bench::AllocationCount();
            const double botBefore = botClock.Seconds();
            const auto t0 = std::chrono::steady_clock::now();
            engine->Step();
            const auto t1 = std::chrono::steady_clock::now();
            // A reload makes a new bot, whose count starts again.
            const double botAfter = botClock.Seconds();
            const double botMicros = botAfter >= botBefore ? (botAfter - botBefore) * 1e6 : botAfter * 1e6;
            botSeconds += botMicros * 1e-6;
            const uint64_t allocations = engine::bench::AllocationCount() - allocationsBefore;
            const double micros = std::chrono::duration<double, std::micro>(t1 - t0).count();
            const bool loadingAfter = MySceneManager::instance == nullptr || MySceneManager::instance->IsLoadRunning();
            const bool reloadFrame = loadingBefore || loadingAfter || gameBefore != GameEngine::instance;
            all.push_back(micros);
            if (!reloadFrame) {
                outsideReloads.push_back(micros);
                gameOnly.push_back(std::max(0.0, micros - botMicros));
            }

            const GameEngine* game = GameEngine::instance;
            if (game != lastGame) {
                lastGame = game;
                sinceRunStart = -1;
            }
            if (sinceRunStart < 0 && game != nullptr && game->gameState == GameEngine::GameState::Running) {
                sinceRunStart = 0;
                ++runs;
            } else if (sinceRunStart >= 0) {
                ++sinceRunStart;
            }
            const bool running = game != nullptr && game->gameState == GameEngine::GameState::Running &&
                                 RocketController::instance != nullptr &&
                                 RocketController::instance->state == RocketController::State::Running;
            if (!reloadFrame && running && sinceRunStart >= kWarmAfterRunStart) {
                ++warmFrames;
                warmAllocations += allocations;
                if (allocations > 0) ++warmFramesAllocating;
                warmMaxAllocations = std::max(warmMaxAllocations, allocations);
            }
        }
        const double wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
        const uint64_t instructionsRun = instructions.Read() - instructionsStart;
        state.PauseTiming();
        const double gameSeconds = kFrames * engine::Engine::kHeadlessFrameSeconds;
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        state.counters["sim_x_realtime"] = gameSeconds / wallSeconds;
        // The same without the bot's own time: what a player's run would cost.
        state.counters["sim_x_realtime_game_only"] = gameSeconds / std::max(wallSeconds - botSeconds, 1e-9);
        state.counters["bot_share_pct"] = 100.0 * botSeconds / wallSeconds;
        state.counters["frame_median_game_only_us"] = Percentile(gameOnly, 0.5);
        state.counters["frame_p99_game_only_us"] = Percentile(gameOnly, 0.99);
        // -1 where the kernel keeps performance counters closed.
        state.counters["instructions_per_frame"] =
            instructions.IsOpen() ? static_cast<double>(instructionsRun) / kFrames : -1.0;
        state.counters["frame_median_us"] = Percentile(all, 0.5);
        state.counters["frame_p99_us"] = Percentile(all, 0.99);
        state.counters["frame_median_no_reload_us"] = Percentile(outsideReloads, 0.5);
        state.counters["frame_p99_no_reload_us"] = Percentile(outsideReloads, 0.99);
        state.counters["warm_frames"] = warmFrames;
        state.counters["warm_allocs_per_frame"] = warmFrames > 0 ? static_cast<double>(warmAllocations) / warmFrames : 0.0;
        state.counters["warm_frames_allocating"] = warmFramesAllocating;
        state.counters["warm_max_allocs_frame"] = static_cast<double>(warmMaxAllocations);
        state.counters["runs"] = runs;
        state.counters["tweens_refused"] = engine->Tweens().RefusedCount();
        state.counters["peak_rss_mb"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
        engine.reset();
        fs::remove_all(dir);
        state.ResumeTiming();
    }
}

void BM_WholeRunBotWorld2(benchmark::State& state) { WholeRunBot(state, "world2"); }
void BM_WholeRunBotWorld3(benchmark::State& state) { WholeRunBot(state, "world3"); }

BENCHMARK(BM_WholeRunBotWorld2)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_WholeRunBotWorld3)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace
