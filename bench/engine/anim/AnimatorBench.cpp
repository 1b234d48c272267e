/*
 * Measures what it costs to animate many runners, first as components inside a world and then as
 * bare playback objects. Both benchmarks use the same controller, flip its Jump bool on the same
 * 90-frame cycle and count heap allocations across the timed loop. The gap between their times is
 * therefore roughly the price of the scene around the state machine: objects, bone writes and
 * named events. Assets are loaded before the loop, so disk access is not timed.
 */
#include "engine/anim/AnimatorPlayback.h"
#include "engine/assets/Resources.h"
#include "engine/components/AnimComponents.h"
#include "engine/components/Animator.h"
#include "engine/components/AnimatorAssets.h"
#include "engine/log/Log.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"

#include "tests/support/AllocationCounter.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

namespace {

// About one sixtieth of a second. The step is fixed, so animation advances equally per iteration
// however long the iteration really takes.
constexpr double kFrameSeconds = 0.0166667;

// Answers the run cycle's footstep events, as the runner's sound component would.
class StepListener : public engine::Component {
public:
    // Events find their receiver by this string, so it has to match the method name carried by the
    // clips.
    static void DeclareMethods(engine::MethodSet<StepListener>& m) { m.Add("PlayRun", &StepListener::PlayRun); }
    void PlayRun() { ++Steps; }
    uint64_t Steps = 0;
};

std::filesystem::path AssetsRoot() { return std::filesystem::path(SPLOTCHLY_SOURCE_DIR) / "assets"; }

// A runner-shaped model: the bones the runner's clips animate.
engine::GameObject& MakeRunner(engine::World& world, int index) {
    engine::GameObject& root = world.CreateObject("Runner" + std::to_string(index));
    // Parents come first, because each child is created with its parent's transform. Bone names
    // repeat from runner to runner; only the root's name carries the index.
    engine::Transform& pelvis = world.CreateObject("Pelvis", &root.GetTransform()).GetTransform();
    engine::Transform& torso = world.CreateObject("Torso", &pelvis).GetTransform();
    for (const char* name : {"Head", "ArmL", "ArmR"}) world.CreateObject(name, &torso);
    for (const char* name : {"LegL", "LegR"}) world.CreateObject(name, &pelvis);
    root.AddComponent<StepListener>();
    return root;
}

// 200 runners through the world's frame: each animator samples, blends on the bools the game
// flips, writes its bones and sends its footstep events by name.
void BM_WorldFrame200Runners(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    engine::Log::SetConsoleEnabled(false);
    engine::Resources resources(AssetsRoot());
    engine::TypeRegistry types;
    engine::RegisterAnimComponents(types);
    // StepListener belongs to this benchmark, so the engine's own registration call cannot cover
    // it.
    types.Register<StepListener>("StepListener");
    engine::Time time;
    engine::World world(types, time);
    world.SetService<engine::Resources>(&resources);
    std::vector<engine::Animator*> animators;
    for (int i = 0; i < count; ++i) {
        engine::GameObject& runner = MakeRunner(world, i);
        auto* animator = runner.AddComponent<engine::Animator>();
        // SkipWithError only marks the run as failed and does not leave the function, hence the
        // return before the timed loop.
        if (!animator->SetController("Animations/Runner/RunnerController")) {
            state.SkipWithError("runner controller missing");
            return;
        }
        // Speeds run from 0.8 for the first runner to about 1.2 for the 200th, so the runners
        // drift out of step and their events spread over different frames.
        animator->SetSpeed(0.8f + 0.002f * static_cast<float>(i));
        animators.push_back(animator);
    }
    // Ten untimed frames keep first-use work out of both the timing and the allocation count.
    for (int i = 0; i < 10; ++i) world.Frame(kFrameSeconds);
    const uint64_t before = engine::bench::AllocationCount();
    uint64_t frame = 0;
    for (auto _ : state) {
        // Every runner jumps now and then and lands, so transitions and blends are part of the cost.
        const int phase = static_cast<int>(frame++ % 90);
        // Jump goes true at frame 0 and false at frame 30, then true again at frame 90: half a
        // second set, one second clear.
        if (phase == 0 || phase == 30) {
            for (engine::Animator* animator : animators) animator->SetBool("Jump", phase == 0);
        }
        world.Frame(kFrameSeconds);
    }
    // Read after the loop, once the iteration count is final.
    const double frames = static_cast<double>(state.iterations());
    state.counters["allocs/frame"] = static_cast<double>(engine::bench::AllocationCount() - before) / frames;
    state.counters["frames/s"] = benchmark::Counter(frames, benchmark::Counter::kIsRate);
    // An item is one runner for one frame, so 100 iterations with 200 runners count as 20,000
    // items.
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_WorldFrame200Runners)->Arg(200)->Unit(benchmark::kMicrosecond);

// The state machine and sampling alone, without the scene: 200 playbacks of one controller.
void BM_Playback200Runners(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    engine::Log::SetConsoleEnabled(false);
    engine::Resources resources(AssetsRoot());
    const auto controller = engine::AnimatorAssets::LoadController(resources, "Animations/Runner/RunnerController");
    if (!controller) {
        state.SkipWithError("runner controller missing");
        return;
    }
    std::vector<std::unique_ptr<engine::AnimatorPlayback>> playbacks;
    // All playbacks are built from one loaded controller, which is declared earlier and so
    // destroyed after them.
    for (int i = 0; i < count; ++i) playbacks.push_back(std::make_unique<engine::AnimatorPlayback>(*controller));
    const uint64_t before = engine::bench::AllocationCount();
    uint64_t frame = 0;
    for (auto _ : state) {
        const int phase = static_cast<int>(frame++ % 90);
        for (auto& playback : playbacks) {
            // Speeds are not varied here, so every playback gets identical input and changes state
            // on the same frame.
            if (phase == 0 || phase == 30) (void)playback->SetBool("Jump", phase == 0);
            playback->Update(static_cast<float>(kFrameSeconds));
        }
        // Using the pose keeps the compiler from discarding the work. front() needs at least one
        // playback, which Arg(200) provides.
        benchmark::DoNotOptimize(playbacks.front()->Pose().data());
    }
    const double frames = static_cast<double>(state.iterations());
    state.counters["allocs/frame"] = static_cast<double>(engine::bench::AllocationCount() - before) / frames;
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_Playback200Runners)->Arg(200)->Unit(benchmark::kMicrosecond);

} // namespace
