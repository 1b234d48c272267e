// One frame of the test street with the runner running and the camera rig filming it: the whole frame
// (physics, runner, rig, animators, tweens, draw-list build), headless on the null renderer, and in a
// real window (drawn by the GL device and presented) when a display exists, as under Xvfb.
#include "tests/support/AllocationCounter.h"
#include "core/CoreComponents.h"
#include "core/GameEngine.h"
#include "engine/app/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/TemplateLoader.h"
#include "engine/scene/World.h"
#include "run/CameraFollow.h"
#include "run/RocketController.h"
#include "run/RunComponents.h"
#include "meta/MetaComponents.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <unistd.h>

namespace {

// The street is short (a hole at 63 m), so the run starts over before the runner reaches it.
constexpr int kFramesPerRun = 120;

class StreetWithRig {
public:
    explicit StreetWithRig(bool window) {
        mDir = std::filesystem::temp_directory_path() / ("splotchly_bench_run_" + std::to_string(::getpid()));
        std::filesystem::create_directories(mDir);
        engine::CommandLine options;
        options.Headless = !window;
        options.FixedStep = true;
        options.HasSeed = true;
        options.Seed = 7;
        options.DataDir = mDir;
        mEngine = std::make_unique<engine::Engine>(options);
        mReady = mEngine->Init();
        if (!mReady) return;
        RegisterCoreComponents(mEngine->Types());
        RegisterRunComponents(mEngine->Types());
        RegisterMetaComponents(mEngine->Types());
        mEngine->OpenFirstScene("TestStreet");
        mReady = Restart();
    }
    ~StreetWithRig() {
        mEngine.reset();
        std::filesystem::remove_all(mDir);
    }

    [[nodiscard]] bool Ready() const { return mReady; }

    // Loads the street again, puts the rig in place of its camera and starts the run.
    bool Restart() {
        if (mStarted) mEngine->Scenes().LoadSceneAsync("TestStreet", engine::LoadSceneMode::Single);
        mStarted = true;
        mEngine->Step();
        mEngine->Step();
        engine::World& world = mEngine->GetWorld();
        if (engine::GameObject* fixed = world.Find("Main Camera")) fixed->SetActive(false);
        if (mEngine->Templates().Instantiate("Objects/CameraRig") == nullptr) return false;
        mEngine->Step();
        if (CameraFollow::instance == nullptr || RocketController::instance == nullptr || GameEngine::instance == nullptr) {
            return false;
        }
        GameEngine::instance->StartGame();
        RocketController::instance->StartRun();
        CameraFollow::instance->SetGameStartCam();
        // Past the start move, so the frames measured are the steady run.
        for (int i = 0; i < 20; ++i) mEngine->Step();
        mFrames = 0;
        return true;
    }

    void Frame(benchmark::State& state) {
        if (++mFrames > kFramesPerRun) {
            state.PauseTiming();
            mReady = Restart();
            state.ResumeTiming();
        }
        const uint64_t before = engine::bench::AllocationCount();
        mEngine->Step();
        allocations += engine::bench::AllocationCount() - before;
        ++frames;
    }

    // Heap allocations during the measured frames, and how many frames that was.
    uint64_t allocations = 0;
    uint64_t frames = 0;

private:
    std::filesystem::path mDir;
    std::unique_ptr<engine::Engine> mEngine;
    bool mReady = false;
    bool mStarted = false;
    int mFrames = 0;
};

void RunStreetFrames(benchmark::State& state, bool window) {
    StreetWithRig street(window);
    if (!street.Ready()) {
        state.SkipWithError("the test street or the camera rig did not load");
        return;
    }
    for (auto _ : state) {
        street.Frame(state);
        if (!street.Ready()) {
            state.SkipWithError("restart failed");
            return;
        }
    }
    state.counters["allocs_per_frame"] =
        street.frames > 0 ? static_cast<double>(street.allocations) / static_cast<double>(street.frames) : 0.0;
}
void BM_TestStreetFrameWithCameraRig(benchmark::State& state) { RunStreetFrames(state, false); }
BENCHMARK(BM_TestStreetFrameWithCameraRig)->Unit(benchmark::kMicrosecond);

void BM_TestStreetFrameWithCameraRigWindow(benchmark::State& state) {
    if (std::getenv("DISPLAY") == nullptr) {
        state.SkipWithError("no display");
        return;
    }
    RunStreetFrames(state, true);
}
BENCHMARK(BM_TestStreetFrameWithCameraRigWindow)->Unit(benchmark::kMicrosecond);

} // namespace
