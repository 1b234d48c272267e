#include "engine/input/Input.h"

#include "tests/support/AllocationCounter.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdint>

namespace {

constexpr double kFrameSeconds = 0.0166667;

// A warm frame of a busy touch screen: three fingers moving (several motion events each, as SDL
// delivers them), one finger lifting and another going down, and a key press now and then.
// Reports heap allocations per frame; the target is zero.
void BM_InputFrame(benchmark::State& state) {
    engine::Input input;
    SDL_Event motion{};
    motion.type = SDL_FINGERMOTION;
    motion.tfinger.touchId = 3;
    for (int f = 0; f < 3; ++f) input.InjectFingerDown(f, 100.0f * f, 100.0f);
    input.BeginFrame(kFrameSeconds);

    int64_t frame = 0;
    uint64_t allocations = 0;
    auto runFrame = [&] {
        for (int f = 0; f < 3; ++f) {
            for (int m = 0; m < 4; ++m) {
                input.InjectFingerMove(f, 100.0f * f + static_cast<float>(frame % 50), 100.0f + static_cast<float>(m));
            }
        }
        input.HandleSdlEvent(motion, 1080, 1920); // an unknown SDL finger: looked up, ignored
        if (frame % 20 == 0) input.InjectFingerUp(3, 500.0f, 500.0f);
        if (frame % 20 == 10) input.InjectFingerDown(3, 500.0f, 500.0f);
        if (frame % 30 == 0) input.InjectKeyPress("escape");
        input.BeginFrame(kFrameSeconds);
        benchmark::DoNotOptimize(input.GetTouch(0).Position);
        benchmark::DoNotOptimize(input.IsBackKeyDown());
        ++frame;
    };
    for (int i = 0; i < 120; ++i) runFrame();
    for (auto _ : state) {
        const uint64_t before = engine::bench::AllocationCount();
        runFrame();
        allocations += engine::bench::AllocationCount() - before;
    }
    state.counters["allocs/frame"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_InputFrame);

} // namespace
