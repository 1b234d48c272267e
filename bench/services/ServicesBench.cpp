// The services' cost: one report through both sinks (the engine's analytics and attribution, each
// a JSON line appended to its data-folder file), and a quiet frame with every manager of the first
// scene alive (no allocation when nothing is reported).
#include "core/CoreComponents.h"
#include "core/RemoteConfig.h"
#include "data/DataGameConfig.h"
#include "engine/app/Engine.h"
#include "engine/log/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "services/AdTransitionStandIn.h"
#include "services/AdsMediation.h"
#include "services/Analytics.h"
#include "services/AttributionService.h"
#include "services/ServicesComponents.h"
#include "services/ServicesSettings.h"
#include "services/VideoAds.h"
#include "tests/support/AllocationCounter.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>

namespace fs = std::filesystem;

namespace {

// A headless engine with the services of "Start" initialised, on a fresh data folder.
class ServicesBed {
public:
    ServicesBed() {
        engine::Log::SetConsoleEnabled(false);
        mDir = fs::temp_directory_path() / ("splotchly_bench_services_" + std::to_string(::getpid()));
        fs::remove_all(mDir);
        fs::create_directories(mDir);
        engine::CommandLine options;
        options.Headless = true;
        options.DataDir = mDir;
        mEngine = std::make_unique<engine::Engine>(options);
        mReady = mEngine->Init();
        if (!mReady) return;
        RegisterCoreComponents(mEngine->Types());
        RegisterServicesComponents(mEngine->Types());
        engine::World& world = mEngine->GetWorld();
        world.CreateObject("AttributionService").AddComponent<AttributionService>();
        analytics = world.CreateObject("Analytics").AddComponent<Analytics>();
        engine::GameObject& videos = world.CreateObject("VideoAds");
        VideoAds* ads = videos.AddComponent<VideoAds>();
        videos.AddComponent<AdsMediation>();
        videos.AddComponent<AdTransitionStandIn>();
        analytics->isEulaAccepted = true;
        ads->Init();
        for (int i = 0; i < 120; ++i) mEngine->Step();
        mReady = Analytics::isInitialized() && ads->isReady();
    }
    ~ServicesBed() {
        if (mEngine) {
            engine::World& world = mEngine->GetWorld();
            const std::vector<engine::GameObject*> roots = world.RootObjects();
            for (engine::GameObject* root : roots) world.Destroy(*root);
            world.RunEndOfFrame();
            mEngine.reset();
        }
        RemoteConfig::Reset();
        DataGameConfig::ResetInstance();
        ServicesSettings::ResetInstance();
        fs::remove_all(mDir);
    }

    bool Ready() const { return mReady; }
    engine::Engine& Engine() { return *mEngine; }
    Analytics* analytics = nullptr;

private:
    fs::path mDir;
    std::unique_ptr<engine::Engine> mEngine;
    bool mReady = false;
};

// A completed video: its line, the engine's advert-complete event, the attribution view event and
// the stored count, flushed.
void BM_CompletedVideoReportThroughBothSinks(benchmark::State& state) {
    ServicesBed bed;
    if (!bed.Ready()) {
        state.SkipWithError("services did not start");
        return;
    }
    for (auto _ : state) bed.analytics->LogRewardedVideoCompleted("Continue");
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CompletedVideoReportThroughBothSinks)->Unit(benchmark::kMicrosecond);

// The very first run's start: its line, the engine's level-start event and the attribution event.
void BM_FirstRunStartReportThroughBothSinks(benchmark::State& state) {
    ServicesBed bed;
    if (!bed.Ready()) {
        state.SkipWithError("services did not start");
        return;
    }
    for (auto _ : state) bed.analytics->LogLevelStart(1, 1, 1, 1);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FirstRunStartReportThroughBothSinks)->Unit(benchmark::kMicrosecond);

// A frame with the services alive and nothing to report.
void BM_QuietFrameWithTheServices(benchmark::State& state) {
    ServicesBed bed;
    if (!bed.Ready()) {
        state.SkipWithError("services did not start");
        return;
    }
    for (int i = 0; i < 60; ++i) bed.Engine().Step();
    const uint64_t before = engine::bench::AllocationCount();
    int64_t frames = 0;
    for (auto _ : state) {
        bed.Engine().Step();
        ++frames;
    }
    state.counters["allocs_per_frame"] =
        frames > 0 ? static_cast<double>(engine::bench::AllocationCount() - before) / static_cast<double>(frames) : 0.0;
}
BENCHMARK(BM_QuietFrameWithTheServices);

} // namespace
