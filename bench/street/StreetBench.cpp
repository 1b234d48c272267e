// The street generator's costs: planning and pre-creating a run's rooms when the run scene starts,
// and a headless frame of a run while rooms are laid ahead and released behind.
#include "tests/support/AllocationCounter.h"
#include "core/BuildingManager.h"
#include "core/CoreComponents.h"
#include "core/MyRandom.h"
#include "engine/app/Engine.h"
#include "engine/log/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "run/RunComponents.h"
#include "meta/MetaComponents.h"
#include "engine/scene/TemplateLoader.h"
#include "engine/tween/TweenManager.h"
#include "engine/components/Rigidbody.h"
#include "run/Coin.h"
#include "run/EffectManager.h"
#include "run/FxPaintCollectManager.h"
#include "run/IBlastTargets.h"
#include "run/Magnet.h"
#include "run/PowerupBlast.h"
#include "street/RoomGenerator.h"
#include "street/StreetComponents.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// The game with "Master" and the street test scene, on a fresh data folder, world 2 selected.
class BenchGame {
public:
    // The process id in the folder name keeps two benches running at once out of each other's
    // data. Each stage of the start that fails returns with mReady false, so callers must check
    // Ready() before they use the generator or the runner.
    BenchGame() : mDir(fs::temp_directory_path() / ("splotchly_street_bench_" + std::to_string(::getpid()))) {
        engine::Log::SetConsoleEnabled(false);
        // A folder left by an earlier process with the same id would bring old saved data into the
        // run, so it is emptied first.
        fs::remove_all(mDir);
        fs::create_directories(mDir);
        engine::CommandLine options;
        options.Headless = true;
        options.DataDir = mDir;
        // A fixed start date gives every run the same calendar day, whatever the machine's clock
        // says.
        options.ClockStart = "2026-03-01T12:00:00Z";
        mEngine = std::make_unique<engine::Engine>(options);
        mReady = mEngine->Init();
        if (!mReady) return;
        RegisterCoreComponents(mEngine->Types());
        RegisterRunComponents(mEngine->Types());
        RegisterMetaComponents(mEngine->Types());
        RegisterStreetComponents(mEngine->Types());
        mEngine->OpenFirstScene("Master");
        // The manager appears some frames after the scene is opened, so frames are stepped until
        // its instance is set. The limit of 60 ends the wait when it never comes, and the check
        // below tells that case from success.
        for (int i = 0; i < 60 && BuildingManager::instance == nullptr; ++i) mEngine->Step();
        if (BuildingManager::instance == nullptr) {
            mReady = false;
            return;
        }
        // The world is chosen before the street scene is requested, so the generator finds the
        // choice already made when it starts.
        BuildingManager::instance->UpdateSelectedWorld(2);
        mEngine->Scenes().LoadSceneAsync("StreetTest", engine::LoadSceneMode::Additive);
        for (int i = 0; i < 60 && RoomGenerator::instance == nullptr; ++i) mEngine->Step();
        mReady = RoomGenerator::instance != nullptr;
    }
    // The order matters: the objects go while the engine still runs, then the engine, and its data
    // folder last. The roots are copied into a local list because destroying objects may change
    // the world's own, and RunEndOfFrame completes the destruction.
    ~BenchGame() {
        if (mEngine && mReady) {
            engine::World& world = mEngine->GetWorld();
            const std::vector<engine::GameObject*> roots = world.RootObjects();
            for (engine::GameObject* root : roots) world.Destroy(*root);
            world.RunEndOfFrame();
        }
        mEngine.reset();
        MyRandom::ResetAll();
        // The error-code overload reports a failed removal without throwing. An exception leaving
        // a destructor would end the program.
        std::error_code ignored;
        fs::remove_all(mDir, ignored);
    }
    bool Ready() const { return mReady; }
    engine::Engine& Engine() { return *mEngine; }
    engine::GameObject* Runner() { return mEngine->GetWorld().FindWithTag("Player"); }

private:
    fs::path mDir;
    std::unique_ptr<engine::Engine> mEngine;
    bool mReady = false;
};

// Forgets the planned rooms and their copies, so the next plan starts from an empty run.
void ForgetPlan(engine::World& world, RoomGenerator& generator) {
    // The old copies are destroyed, and RunEndOfFrame lets that finish, before emplace replaces
    // the pool that handed them out. The sequence and the marker then return to the same values on
    // each call, so every timed plan has the same starting state.
    if (engine::GameObject* root = generator.poolRoot.Get()) {
        for (engine::Transform* child : root->GetTransform().Children()) world.Destroy(child->GetGameObject());
    }
    world.RunEndOfFrame();
    generator.pool.emplace(world);
    generator.roomSequence = RoomSeqeuence{};
    generator.marker = 500.0f;
}

// Times GenerateNextRoomSequence alone. ForgetPlan runs with the timer paused, because without it
// later passes would add to the sequence and find copies already in the pool, and so measure
// different work from the first.
void BM_PlanAndPreCreateRun(benchmark::State& state) {
    BenchGame game;
    if (!game.Ready()) {
        state.SkipWithError("street scene did not start");
        return;
    }
    RoomGenerator& generator = *RoomGenerator::instance;
    engine::World& world = game.Engine().GetWorld();
    for (auto _ : state) {
        state.PauseTiming();
        ForgetPlan(world, generator);
        state.ResumeTiming();
        generator.GenerateNextRoomSequence(RoomGenerator::kRoomsNormal, true);
        // Marks the result as used, so the optimiser can't discard the work that leads to it.
        benchmark::DoNotOptimize(generator.roomSequence.totalLength);
    }
    state.counters["rooms"] = generator.roomCounter();
}
BENCHMARK(BM_PlanAndPreCreateRun)->Unit(benchmark::kMillisecond);

// A whole headless frame of a run at 14 m/s: the runner moves, rooms are laid (at most one
// started per frame, spread over four) and released behind the camera rig.
void BM_RunFrameLayingAndReleasing(benchmark::State& state) {
    // The runner is moved by hand before each Step, so the generator sees the new position within
    // the same frame. Laying and releasing are then whatever the engine's normal frame does in
    // answer to that movement.
    BenchGame game;
    if (!game.Ready()) {
        state.SkipWithError("street scene did not start");
        return;
    }
    RoomGenerator& generator = *RoomGenerator::instance;
    generator.StartRoomGeneration();
    engine::GameObject* runner = game.Runner();
    // Read after StartRoomGeneration, so rooms that call has already passed in the sequence don't
    // count as laid by the measured frames.
    const int startIterator = generator.roomSequenceIterator;
    int64_t frames = 0;
    const uint64_t allocationsBefore = engine::bench::AllocationCount();
    for (auto _ : state) {
        glm::vec3 p = runner->GetTransform().Position();
        // One frame at sixty per second: 14 * 0.0166667 is about 0.233 m.
        p.z += 14.0f * 0.0166667f;
        runner->GetTransform().SetPosition(p);
        game.Engine().Step();
        ++frames;
    }
    // The divisor is at least 1, so a loop that never ran gives a number and not a division by
    // zero. The explicit int64_t makes both arguments of max the same type.
    state.counters["allocsPerFrame"] =
        static_cast<double>(engine::bench::AllocationCount() - allocationsBefore) / static_cast<double>(std::max<int64_t>(frames, 1));
    state.counters["roomsLaid"] = generator.roomSequenceIterator - startIterator;
    // This is the runner's final z, so its starting position is included.
    state.counters["metres"] = runner->GetTransform().Position().z;
    // With 6000 frames and 60 rooms laid this gives 100. When no room was laid the divisor becomes
    // 1 and the counter shows the frame count itself.
    state.counters["framesPerRoom"] =
        static_cast<double>(frames) / std::max(1, generator.roomSequenceIterator - startIterator);
}
// The fixed count makes the distance the same on every machine: 6000 frames of 0.233 m are about
// 1400 m. A count chosen by elapsed time would lay a different stretch of street on each run.
BENCHMARK(BM_RunFrameLayingAndReleasing)->Unit(benchmark::kMicrosecond)->Iterations(6000);

// The generator's own per-frame work on a frame with nothing to lay or release.
void BM_UpdateRoomsIdleFrame(benchmark::State& state) {
    BenchGame game;
    if (!game.Ready()) {
        state.SkipWithError("street scene did not start");
        return;
    }
    RoomGenerator& generator = *RoomGenerator::instance;
    generator.StartRoomGeneration();
    // The untimed frames let the opening rooms finish, since the laying of one room is spread over
    // several frames. Nothing here moves the runner afterwards, so the timed calls find no new
    // street to lay.
    for (int i = 0; i < 120; ++i) game.Engine().Step();
    const uint64_t allocationsBefore = engine::bench::AllocationCount();
    int64_t frames = 0;
    for (auto _ : state) {
        // Called directly and not through Step, which leaves the cost of the rest of the frame out
        // of the figure.
        generator.Update();
        ++frames;
    }
    state.counters["allocsPerFrame"] =
        static_cast<double>(engine::bench::AllocationCount() - allocationsBefore) / static_cast<double>(std::max<int64_t>(frames, 1));
}
BENCHMARK(BM_UpdateRoomsIdleFrame)->Unit(benchmark::kNanosecond);

// The street full of pickups: the rooms' coins spinning, a magnet pulling 60 coins, and a coin
// number shown every tenth frame, with the runner (idling far behind) that keeps numbers alive.
void BM_PickupStreetFrame(benchmark::State& state) {
    BenchGame game;
    if (!game.Ready()) {
        state.SkipWithError("street scene did not start");
        return;
    }
    engine::World& world = game.Engine().GetWorld();
    auto* loader = world.Service<engine::TemplateLoader>();
    engine::TemplateLoader::Options options;
    options.OverridePose = true;
    // The run's runner, carried along the street (kinematic) in place of the scene's bare one, so
    // the numbers live as in a run.
    options.Position = game.Runner()->GetTransform().Position();
    engine::GameObject* runner = loader->Instantiate("Objects/Runner", options);
    if (runner == nullptr) {
        state.SkipWithError("no runner template");
        return;
    }
    // A kinematic body isn't moved by gravity or contacts, so the position set in the loop alone
    // carries the runner forward.
    if (auto* body = runner->GetComponent<engine::Rigidbody>()) body->SetIsKinematic(true);
    game.Runner()->SetActive(false);
    EffectManager* effects = world.CreateObject("EffectManager").AddComponent<EffectManager>();
    auto* numbers = world.CreateObject("Numbers").AddComponent<FxPaintCollectManager>();
    // Set before any frame runs, so the first number shown already uses this template.
    numbers->numberTemplate = "Items/PaintNumber";
    engine::GameObject& magnet = world.CreateObject("Magnet");
    magnet.GetTransform().SetPosition({0.0f, 1.0f, 100.0f});
    magnet.GetTransform().SetLocalEulerAngles({0.0f, 90.0f, 0.0f});
    magnet.AddComponent<Magnet>();
    for (int i = 0; i < 60; ++i) {
        // Three columns 0.3 m apart, in a line from z 80 to 115.4 that passes the magnet at z 100.
        // Coin 34, for example, lands at x 0.3 and z 100.4. The options object is reused, so the
        // pose override set earlier still applies.
        options.Position = {static_cast<float>(i % 3) * 0.3f, 1.0f, 80.0f + static_cast<float>(i) * 0.6f};
        loader->Instantiate("Items/Coin", options);
    }
    RoomGenerator::instance->StartRoomGeneration();
    // Start-up work and the first rooms fall in these frames, ahead of the allocation reading.
    for (int i = 0; i < 120; ++i) game.Engine().Step();
    int64_t frames = 0;
    const uint64_t allocationsBefore = engine::bench::AllocationCount();
    for (auto _ : state) {
        glm::vec3 p = runner->GetTransform().Position();
        p.z += 14.0f * 0.0166667f;
        runner->GetTransform().SetPosition(p);
        // True on frame 0 and every tenth after it, which makes 300 calls in 3000 frames. The
        // point lies 20 m ahead of the runner's new position.
        if (frames % 10 == 0) effects->CollectCoinBowling(p + glm::vec3(0.0f, 0.0f, 20.0f), 3);
        game.Engine().Step();
        ++frames;
    }
    state.counters["allocsPerFrame"] =
        static_cast<double>(engine::bench::AllocationCount() - allocationsBefore) / static_cast<double>(std::max<int64_t>(frames, 1));
    // The counters from here on are gathered after the allocation figure, so the vector filled
    // below doesn't add to it.
    state.counters["numbersMade"] = numbers->created();
    std::vector<Coin*> coins;
    for (engine::GameObject* root : world.RootObjects()) root->GetComponentsInChildren(coins, false);
    state.counters["coinsLive"] = static_cast<double>(coins.size());
    state.counters["tweens"] = game.Engine().Tweens().ActiveCount();
    state.counters["tweensRefused"] = game.Engine().Tweens().RefusedCount();
}
BENCHMARK(BM_PickupStreetFrame)->Unit(benchmark::kMicrosecond)->Iterations(3000);

// The blast's first frame on a laid street: the search of every room object ahead, the sort and
// the first advance.
void BM_BlastFirstFrame(benchmark::State& state) {
    // Each pass creates a fresh blast, times its Collect and the frame after it, then removes it.
    // Creation and removal happen with the timer paused.
    BenchGame game;
    if (!game.Ready()) {
        state.SkipWithError("street scene did not start");
        return;
    }
    engine::World& world = game.Engine().GetWorld();
    // The street test scene keeps its laid rooms beside the generator, not under it.
    struct Rooms : IBlastTargets {
        // The generator is asked on every call, so the answer follows whichever parent it holds at
        // that moment.
        [[nodiscard]] engine::GameObject* StreetRoot() const override { return RoomGenerator::instance->roomParent.Get(); }
        [[nodiscard]] engine::GameObject* RivalRoot() const override { return nullptr; }
    } rooms;
    // The targets object is local to this function, so the global pointer must be put back before
    // it returns. Otherwise it would point at a dead object.
    IBlastTargets* before = IBlastTargets::current;
    IBlastTargets::current = &rooms;
    RoomGenerator::instance->StartRoomGeneration();
    for (int i = 0; i < 120; ++i) game.Engine().Step();
    auto* loader = world.Service<engine::TemplateLoader>();
    size_t listed = 0;
    for (auto _ : state) {
        state.PauseTiming();
        engine::TemplateLoader::Options options;
        options.Parent = &RoomGenerator::instance->GetTransform();
        options.OverridePose = true;
        options.Position = {6.0f, 1.2f, game.Runner()->GetTransform().Position().z};
        engine::GameObject* object = loader->Instantiate("Items/PowerupBlast", options);
        // One untimed frame takes the new object's start-up work, which would otherwise be counted
        // with the blast.
        game.Engine().Step();
        PowerupBlast* blast = object->GetComponent<PowerupBlast>();
        state.ResumeTiming();
        blast->Collect();
        game.Engine().Step();
        state.PauseTiming();
        // The list belongs to the blast, so its size must be read before the object is destroyed.
        // After the loop, listed holds the value of the last pass.
        listed = blast->objectList.size();
        world.Destroy(*object);
        // Lets the destruction finish before the next pass, so only one blast is present at a
        // time.
        game.Engine().Step();
        state.ResumeTiming();
    }
    state.counters["objectsListed"] = static_cast<double>(listed);
    IBlastTargets::current = before;
}
// Every pass steps the engine three times, so 50 passes come to 150 frames, of which 50 are timed.
BENCHMARK(BM_BlastFirstFrame)->Unit(benchmark::kMicrosecond)->Iterations(50);

} // namespace
