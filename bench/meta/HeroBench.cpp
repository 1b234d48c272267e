// The hero model: what a reload costs (a head, hat and torso swapped), and a warm frame of a hero
// that blinks, changes its mouth and blinks its power-up shading, with its heap allocations.
#include "core/CoreComponents.h"
#include "core/PlayerData.h"
#include "engine/app/CommandLine.h"
#include "engine/app/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TemplateLoader.h"
#include "engine/scene/World.h"
#include "meta/CharacterLoader.h"
#include "meta/FacialAnimator.h"
#include "meta/MetaComponents.h"
#include "run/RunComponents.h"
#include "tests/support/AllocationCounter.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>

namespace {

// Owns a headless engine with one hero in it. mLoader stays null if the engine fails to start, the
// template does not load or it lacks a CharacterLoader, so that one pointer tells a benchmark
// whether the world is usable.
class HeroWorld {
public:
    HeroWorld() {
        // The process id keeps two benchmark processes running at once out of each other's data.
        mDir = std::filesystem::temp_directory_path() / ("splotchly_bench_hero_" + std::to_string(::getpid()));
        std::filesystem::create_directories(mDir);
        engine::CommandLine options;
        options.Headless = true;
        options.FixedStep = true;
        options.HasSeed = true;
        options.Seed = 7;
        options.DataDir = mDir;
        mEngine = std::make_unique<engine::Engine>(options);
        if (!mEngine->Init()) return;
        // Must come before the hero is instantiated, because the template's components are looked
        // up among the registered types.
        RegisterCoreComponents(mEngine->Types());
        RegisterRunComponents(mEngine->Types());
        RegisterMetaComponents(mEngine->Types());
        // Created ahead of the hero, so player data is already there in the hero's first frames.
        mData = mEngine->GetWorld().CreateObject("PlayerData").AddComponent<PlayerData>();
        engine::GameObject* hero = mEngine->Templates().Instantiate("Characters/hero");
        mLoader = hero != nullptr ? hero->GetComponent<CharacterLoader>() : nullptr;
        mEngine->Step();
        mEngine->Step();
    }
    // The engine goes first, so it is no longer using its data directory when that is deleted.
    // mData and mLoader point into its world and are dead from here on.
    ~HeroWorld() {
        mEngine.reset();
        std::filesystem::remove_all(mDir);
    }

    std::unique_ptr<engine::Engine> mEngine;
    PlayerData* mData = nullptr;
    CharacterLoader* mLoader = nullptr;
    std::filesystem::path mDir;
};

void BM_HeroReload(benchmark::State& state) {
    HeroWorld world;
    if (world.mLoader == nullptr) {
        state.SkipWithError("no hero");
        return;
    }
    bool second = false;
    for (auto _ : state) {
        // The flag flips each time, so from the second iteration on every reload changes all three
        // parts and none is asked for twice running.
        world.mData->SetHeroHead(second ? "04-HeadBear" : "02-HeadCube");
        world.mData->SetHeroHat(second ? "08-Viking" : "02-TopHat");
        world.mData->SetHeroTorso(second ? "08-body_pirate" : "02-body_suit");
        world.mLoader->Reload();
        second = !second;
        // End-of-frame work is kept out of the timing but still done each iteration, so it doesn't
        // pile up across reloads.
        state.PauseTiming();
        world.mEngine->GetWorld().RunEndOfFrame();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_HeroReload)->Unit(benchmark::kMicrosecond);

// A warm frame with the face blinking, the mouth changing every few frames and the power-up look on.
void BM_HeroWarmFrame(benchmark::State& state) {
    HeroWorld world;
    if (world.mLoader == nullptr) {
        state.SkipWithError("no hero");
        return;
    }
    // Null if the face is of another type; the benchmark then still measures frames, only without
    // mouth changes.
    auto* face = dynamic_cast<FacialAnimator*>(world.mLoader->GetFace());
    world.mLoader->SetPowerupShading(true);
    // Every mouth state once, so the cache holds them all.
    for (int i = 0; i < 6; ++i) {
        if (face != nullptr) face->SetMouth(static_cast<HeroMouthState>(i));
        world.mEngine->Step();
    }
    for (int i = 0; i < 600; ++i) world.mEngine->Step();
    uint64_t allocations = 0;
    uint64_t frames = 0;
    int mouth = 0;
    for (auto _ : state) {
        // Frames 0, 7 and 14 set mouths 0, 1 and 2, and frame 42 is back at mouth 0. The call sits
        // before the counter is read: its time is measured, but only allocations made in the step
        // are counted.
        if (face != nullptr && frames % 7 == 0) face->SetMouth(static_cast<HeroMouthState>(mouth++ % 6));
        const uint64_t before = engine::bench::AllocationCount();
        world.mEngine->Step();
        allocations += engine::bench::AllocationCount() - before;
        ++frames;
    }
    state.counters["allocs_per_frame"] = frames > 0 ? static_cast<double>(allocations) / static_cast<double>(frames) : 0.0;
}
BENCHMARK(BM_HeroWarmFrame)->Unit(benchmark::kMicrosecond);

} // namespace
