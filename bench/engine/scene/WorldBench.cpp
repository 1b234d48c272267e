/*
 * Measures the per-frame overhead of the world's ways of calling components: virtual updates,
 * coroutine resumes and repeating calls by name. Each benchmark fills a world with objects that
 * merely bump a counter, then passes it to one shared runner, which warms it up, times whole
 * frames and reports the rates. With so little work in each component, the results mostly show
 * dispatch cost, and the empty scene gives the baseline to subtract.
 */
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Routine.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"

#include "tests/support/AllocationCounter.h"

#include <benchmark/benchmark.h>

#include <cstdint>

namespace {

using engine::Component;
using engine::GameObject;
using engine::MethodSet;
using engine::Routine;
using engine::Time;
using engine::TypeRegistry;
using engine::World;

constexpr double kFrameSeconds = 0.0166667;

class Ticker : public Component {
public:
    void Update() override { ++Ticks; }
    uint64_t Ticks = 0;
};

class Looper : public Component {
public:
    // Never finishes: each resume counts once and suspends again at the wait. The body uses the
    // component's own members, so the component must outlive the routine.
    Routine Loop() {
        for (;;) {
            co_await engine::NextFrame();
            ++Ticks;
        }
    }
    uint64_t Ticks = 0;
};

class Repeater : public Component {
public:
    // InvokeRepeating is given the text "Tick", so the method has to be declared under exactly
    // that name.
    static void DeclareMethods(MethodSet<Repeater>& methods) { methods.Add("Tick", &Repeater::Tick); }
    void Tick() { ++Ticks; }
    uint64_t Ticks = 0;
};

// Runs warm frames and reports frames per second and heap allocations per frame.
void RunFrames(benchmark::State& state, World& world, int components) {
    for (int i = 0; i < 10; ++i) world.Frame(kFrameSeconds); // starts, first resumes, reserves
    // Read after the warm-up, so object creation and first-frame work stay out of the count.
    const uint64_t before = engine::bench::AllocationCount();
    for (auto _ : state) world.Frame(kFrameSeconds);
    const double frames = static_cast<double>(state.iterations());
    state.counters["allocs/frame"] = static_cast<double>(engine::bench::AllocationCount() - before) / frames;
    state.counters["frames/s"] = benchmark::Counter(frames, benchmark::Counter::kIsRate);
    // Counts component calls rather than frames: 1,000 components over 50 iterations make 50,000
    // items. The empty scene passes 0 and so reports no items.
    state.SetItemsProcessed(state.iterations() * components);
}

void BM_FrameEmptyScene(benchmark::State& state) {
    TypeRegistry types;
    Time time;
    World world(types, time);
    RunFrames(state, world, 0);
}
BENCHMARK(BM_FrameEmptyScene);

// One component per object, each overriding Update.
void BM_FrameUpdateDispatch(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    TypeRegistry types;
    Time time;
    World world(types, time);
    // Component types are added directly by template argument, and the registry is left without
    // registrations in this file.
    for (int i = 0; i < count; ++i) world.CreateObject("Ticker").AddComponent<Ticker>();
    RunFrames(state, world, count);
}
BENCHMARK(BM_FrameUpdateDispatch)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Every component runs one routine that waits for the next frame in a loop.
void BM_FrameRoutinesNextFrame(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    TypeRegistry types;
    Time time;
    World world(types, time);
    for (int i = 0; i < count; ++i) {
        Looper* looper = world.CreateObject("Looper").AddComponent<Looper>();
        // Calling Loop only makes the routine object; StartRoutine hands it to the component that
        // will run it.
        looper->StartRoutine(looper->Loop());
    }
    RunFrames(state, world, count);
}
BENCHMARK(BM_FrameRoutinesNextFrame)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Every component has a repeating delayed call due every frame.
void BM_FrameRepeatingInvoke(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    TypeRegistry types;
    Time time;
    World world(types, time);
    for (int i = 0; i < count; ++i) {
        Repeater* repeater = world.CreateObject("Repeater").AddComponent<Repeater>();
        // The interval equals the frame step and the first delay is zero. A longer interval would
        // leave frames with no call due, and the item count would then overstate the work.
        repeater->InvokeRepeating("Tick", 0.0f, static_cast<float>(kFrameSeconds));
    }
    RunFrames(state, world, count);
}
BENCHMARK(BM_FrameRepeatingInvoke)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

} // namespace
