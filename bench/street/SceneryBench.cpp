// The street scenery's cost per frame: the road-tile ring following a camera rig at run speed,
// with tiles jumping ahead and redrawing their buildings and props from the pools, and the bend
// fed to the shaders. No rooms: only the scenery and the headless renderer.
#include "tests/support/AllocationCounter.h"
#include "core/CoreComponents.h"
#include "core/MyRandom.h"
#include "engine/app/Engine.h"
#include "engine/assets/Resources.h"
#include "engine/components/Camera.h"
#include "engine/log/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TemplateLoader.h"
#include "engine/scene/World.h"
#include "run/RunComponents.h"
#include "meta/MetaComponents.h"
#include "street/BackgroundScroller.h"
#include "street/ICameraRig.h"
#include "street/StreetComponents.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

class MovingRig : public ICameraRig {
public:
    float z = 0.0f;
    [[nodiscard]] float CameraRigZ() const override { return z; }
    void SetPlayCam() override {}
};

void BM_SceneryFrame(benchmark::State& state) {
    engine::Log::SetConsoleEnabled(false);
    const fs::path dir = fs::temp_directory_path() / ("splotchly_scenery_bench_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    engine::CommandLine options;
    options.Headless = true;
    options.DataDir = dir;
    auto engine = std::make_unique<engine::Engine>(options);
    if (!engine->Init()) {
        state.SkipWithError("engine did not start");
        return;
    }
    RegisterCoreComponents(engine->Types());
    RegisterRunComponents(engine->Types());
    RegisterMetaComponents(engine->Types());
    RegisterStreetComponents(engine->Types());
    MyRandom::ResetAll();
    MovingRig rig;
    ICameraRig::current = &rig;
    engine::World& world = engine->GetWorld();
    engine::GameObject& camera = world.CreateObject("Main Camera");
    camera.SetTag("MainCamera");
    camera.AddComponent<engine::Camera>();
    if (world.Service<engine::TemplateLoader>()->Instantiate("Street/Scenery") == nullptr) {
        state.SkipWithError("no scenery template");
        return;
    }
    constexpr float kSpeed = 30.0f; // metres per second, a fast run
    auto frame = [&] {
        rig.z += kSpeed * 0.0166667f;
        camera.GetTransform().SetPosition({0.0f, 5.0f, rig.z - 8.0f});
        engine->Step();
    };
    // Warm: every pooled model has been shown once and every tile has jumped a few times.
    for (int i = 0; i < 9000; ++i) frame();
    uint64_t frames = 0;
    const uint64_t allocationsBefore = engine::bench::AllocationCount();
    for (auto _ : state) {
        frame();
        ++frames;
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(engine::bench::AllocationCount() - allocationsBefore) / static_cast<double>(frames);
    ICameraRig::current = nullptr;
    const std::vector<engine::GameObject*> roots = world.RootObjects();
    for (engine::GameObject* root : roots) world.Destroy(*root);
    world.RunEndOfFrame();
    engine.reset();
    MyRandom::ResetAll();
    std::error_code ignored;
    fs::remove_all(dir, ignored);
}
BENCHMARK(BM_SceneryFrame)->Unit(benchmark::kMicrosecond);

} // namespace
