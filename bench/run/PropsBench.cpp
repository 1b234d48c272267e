// Room props headless on the game's "Master" scene: one frame of a prop-filled stretch (movers,
// explosives, kickables, balls, a bowling set, a chain) with the allocations each warm frame makes,
// and a TNT chain from the kick that sets off the first box to the last box's break.
#include "tests/support/AllocationCounter.h"
#include "core/CoreComponents.h"
#include "core/GameEngine.h"
#include "engine/app/Engine.h"
#include "engine/components/BoxCollider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TemplateLoader.h"
#include "engine/scene/World.h"
#include "meta/MetaComponents.h"
#include "run/KickableObject.h"
#include "run/RunComponents.h"
#include "run/TNTBox.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// A headless engine with a running game and a floor, on which benchmarks place props. mReady turns
// true when the engine starts and false when a template fails to load, and nothing turns it back,
// so a caller can place many props and check once.
class PropStage {
public:
    PropStage() {
        mDir = std::filesystem::temp_directory_path() / ("splotchly_bench_props_" + std::to_string(::getpid()));
        std::filesystem::create_directories(mDir);
        engine::CommandLine options;
        options.Headless = true;
        options.HasSeed = true;
        options.Seed = 11;
        options.DataDir = mDir;
        mEngine = std::make_unique<engine::Engine>(options);
        mReady = mEngine->Init();
        if (!mReady) return;
        RegisterCoreComponents(mEngine->Types());
        RegisterRunComponents(mEngine->Types());
        RegisterMetaComponents(mEngine->Types());
        mEngine->OpenFirstScene("Master");
        // Gives the opened scene five frames before the game object and floor are added by hand.
        for (int i = 0; i < 5; ++i) mEngine->Step();
        engine::World& world = mEngine->GetWorld();
        GameEngine* game = world.CreateObject("GameEngine").AddComponent<GameEngine>();
        // Set directly instead of through StartGame, so the props find a running game although
        // this stage adds no runner.
        game->gameState = GameEngine::GameState::Running;
        engine::GameObject& floor = world.CreateObject("Floor");
        floor.SetLayer(23);
        // The box is 1 high and centred at -0.5, so its top lies at y = 0. It covers x from -15 to
        // 15 and z from -20 to 100, which holds every prop placed below.
        floor.GetTransform().SetPosition({0.0f, -0.5f, 40.0f});
        floor.AddComponent<engine::BoxCollider>()->SetSize({30.0f, 1.0f, 120.0f});
    }
    ~PropStage() {
        mEngine.reset();
        std::filesystem::remove_all(mDir);
    }

    [[nodiscard]] bool Ready() const { return mReady; }
    engine::World& World() { return mEngine->GetWorld(); }
    void Step() { mEngine->Step(); }

    // The prop belongs to the world; the returned pointer is only for further set-up. On failure
    // it returns null and also marks the whole stage as not ready.
    engine::GameObject* Place(const char* path, const glm::vec3& at) {
        engine::GameObject* prop = mEngine->Templates().Instantiate(path, nullptr);
        if (prop == nullptr) {
            mReady = false;
            return nullptr;
        }
        prop->GetTransform().SetPosition(at);
        return prop;
    }

private:
    std::filesystem::path mDir;
    std::unique_ptr<engine::Engine> mEngine;
    bool mReady = false;
};

void BM_PropFilledStretchFrame(benchmark::State& state) {
    PropStage stage;
    struct Prop {
        const char* path;
        glm::vec3 at;
    };
    // Eighteen props between z = 10 and z = 60, with x kept within 5 of the middle. The three TNT
    // boxes stand 1.5 apart in one row.
    const Prop props[] = {
        {"Objects/Props/TNTBox", {-3.0f, 0.6f, 10.0f}},   {"Objects/Props/TNTBox", {-1.5f, 0.6f, 10.0f}},
        {"Objects/Props/TNTBox", {0.0f, 0.6f, 10.0f}},    {"Objects/Props/Barrel", {4.0f, 0.6f, 14.0f}},
        {"Objects/Props/KickableBox", {-4.0f, 0.4f, 18.0f}}, {"Objects/Props/KickableCone", {4.0f, 0.0f, 18.0f}},
        {"Objects/Props/KickableMultiplier", {0.0f, 0.5f, 22.0f}}, {"Objects/Props/MovingObstacle", {0.0f, 0.75f, 26.0f}},
        {"Objects/Props/MovingObstacleCurve", {0.0f, 0.8f, 30.0f}}, {"Objects/Props/Ball", {-3.0f, 1.0f, 36.0f}},
        {"Objects/Props/BallBreakable", {3.0f, 1.0f, 36.0f}}, {"Objects/Props/BowlingSet", {0.0f, 0.0f, 42.0f}},
        {"Objects/Props/Chain", {5.0f, 0.0f, 48.0f}},     {"Objects/Props/SpikeBall", {-5.0f, 0.8f, 50.0f}},
        {"Objects/Props/TrafficCone", {2.0f, 0.0f, 52.0f}}, {"Objects/Props/RollSpikes", {0.0f, 0.0f, 56.0f}},
        {"Objects/Props/Barrier", {-4.0f, 0.6f, 60.0f}},  {"Objects/Props/BoxObject", {4.0f, 0.5f, 60.0f}},
    };
    // The returned pointers are ignored, since one failed template shows up in the Ready check
    // that follows.
    for (const Prop& prop : props) stage.Place(prop.path, prop.at);
    if (!stage.Ready()) {
        state.SkipWithError("a prop template did not load");
        return;
    }
    for (int i = 0; i < 120; ++i) stage.Step(); // settled and warm
    uint64_t allocations = 0, frames = 0;
    for (auto _ : state) {
        const uint64_t before = engine::bench::AllocationCount();
        stage.Step();
        allocations += engine::bench::AllocationCount() - before;
        ++frames;
    }
    state.counters["allocs_per_frame"] = frames > 0 ? static_cast<double>(allocations) / static_cast<double>(frames) : 0.0;
}
BENCHMARK(BM_PropFilledStretchFrame)->Unit(benchmark::kMicrosecond);

// Each iteration builds a fresh row of boxes, lets it settle, times the stretch from the kick to
// the last break, and clears up. Only that stretch runs with the timer on.
void BM_TNTChain(benchmark::State& state) {
    PropStage stage;
    if (!stage.Ready()) {
        state.SkipWithError("the stage did not load");
        return;
    }
    constexpr int kBoxes = 6;
    std::vector<TNTBox*> boxes;
    uint64_t frames = 0, runs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // The pointers left from the previous iteration belong to destroyed boxes.
        boxes.clear();
        for (int i = 0; i < kBoxes; ++i) {
            // x runs from -3.75 for the first box to 3.75 for the sixth, in steps of 1.5, so the
            // row is centred on x = 0.
            engine::GameObject* box = stage.Place("Objects/Props/TNTBox", {-3.75f + 1.5f * static_cast<float>(i), 0.6f, 10.0f});
            if (box != nullptr) boxes.push_back(box->GetComponent<TNTBox>());
        }
        // Same x as the first box and 3 units in front of it, so the kick along +z sends it at
        // that end of the row.
        engine::GameObject* prop = stage.Place("Objects/Props/KickableBox", {-3.75f, 0.4f, 7.0f});
        if (!stage.Ready() || prop == nullptr) {
            state.SkipWithError("a template did not load");
            return;
        }
        // Untimed frames for the new objects to settle before the kick.
        for (int i = 0; i < 20; ++i) stage.Step();
        state.ResumeTiming();
        prop->GetComponent<KickableObject>()->Kick({0.0f, 0.0f, 1.0f}, 0.3f);
        // The cap of 240 frames ends the iteration even if some box never breaks; such a chain
        // then counts as 240 frames.
        for (int i = 0; i < 240; ++i) {
            stage.Step();
            ++frames;
            bool all = true;
            // Tested after each step, so the count includes the frame in which the last box broke.
            for (const TNTBox* box : boxes) all = all && box->state == Explosive::State::Broke;
            if (all) break;
        }
        state.PauseTiming();
        // The step after the destroy calls lets the world finish with these objects before the
        // next iteration puts new ones in the same places.
        for (TNTBox* box : boxes) stage.World().Destroy(box->GetGameObject());
        stage.World().Destroy(*prop);
        stage.Step();
        ++runs;
        state.ResumeTiming();
    }
    // Averages over all chains: ten chains taking 650 frames in total would give 65.
    state.counters["frames_per_chain"] = runs > 0 ? static_cast<double>(frames) / static_cast<double>(runs) : 0.0;
}
BENCHMARK(BM_TNTChain)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace
