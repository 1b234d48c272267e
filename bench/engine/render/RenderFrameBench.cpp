/*
 * Times rendering of one generated test scene, once on a device without a GPU and once in a real
 * OpenGL window. Both benchmarks draw a few untimed frames or a single one first, then count
 * allocations over the loop and read the batch figures from the last frame. The first isolates
 * processor work; the second covers the whole frame up to the finished swap.
 */
#include <cstdlib>
#include <memory>

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include "tests/support/AllocationCounter.h"
#include "engine/render/GlRenderDevice.h"
#include "engine/render/NullRenderDevice.h"
#include "engine/render/TestScene.h"
#include "engine/render/Window.h"

namespace engine {
namespace {

constexpr int kBatchedBoxes = 2000;

// Culling, sorting and batching of the test scene with 2,000 boxes: the CPU cost of one frame's
// draw list, without a GPU.
void BM_NullDeviceFrameBuildAndCull(benchmark::State& state) {
    NullRenderDevice device({540, 960});
    const TestScene scene = TestScene::Create(device, kBatchedBoxes);
    device.RenderFrame(scene.Cameras, scene.Items, scene.Light, scene.Fog); // warm up
    const uint64_t before = engine::bench::AllocationCount();
    for (auto _ : state) {
        device.RenderFrame(scene.Cameras, scene.Items, scene.Light, scene.Fog);
        benchmark::DoNotOptimize(device.LastFrameStats());
    }
    state.counters["allocs/frame"] =
        static_cast<double>(engine::bench::AllocationCount() - before) / static_cast<double>(state.iterations());
    state.counters["items"] = static_cast<double>(scene.Items.size());
    // The scene is constant, so the last frame's figures stand for all of them.
    state.counters["visible"] = device.LastFrameStats().Draws.Visible;
    state.counters["batches"] = device.LastFrameStats().Draws.Batches;
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(scene.Items.size()));
}
BENCHMARK(BM_NullDeviceFrameBuildAndCull)->Unit(benchmark::kMicrosecond);

// Whole frames of the same scene in a 540x960 window, swap included. Needs a display (Xvfb in CI).
void BM_GlTestSceneFrame(benchmark::State& state) {
    // Checked before a window is attempted, so a machine without a display reports a skip with a
    // usable hint.
    if (std::getenv("DISPLAY") == nullptr) {
        state.SkipWithError("no DISPLAY; run under xvfb-run -a -s \"-screen 0 1280x1024x24\"");
        return;
    }
    std::unique_ptr<Window> window = Window::Create();
    // A missing window also yields a null device, so the one check below covers both failures. The
    // device is declared after the window and is therefore destroyed before it.
    std::unique_ptr<GlRenderDevice> device = window ? GlRenderDevice::Create(*window) : nullptr;
    if (device == nullptr) {
        state.SkipWithError("no OpenGL 3.3 context");
        return;
    }
    const TestScene scene = TestScene::Create(*device, kBatchedBoxes);
    for (int i = 0; i < 3; ++i) {
        device->RenderFrame(scene.Cameras, scene.Items, scene.Light, scene.Fog);
        window->Swap();
    }
    // Waits for the warm-up frames to finish on the GPU, so the first timed iteration does not pay
    // for them.
    glFinish();
    const uint64_t before = engine::bench::AllocationCount();
    for (auto _ : state) {
        device->RenderFrame(scene.Cameras, scene.Items, scene.Light, scene.Fog);
        window->Swap();
        // Without this wait the loop could time little more than queuing commands.
        glFinish();
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["allocs/frame"] =
        static_cast<double>(engine::bench::AllocationCount() - before) / static_cast<double>(state.iterations());
    state.counters["batches"] = device->LastFrameStats().Draws.Batches;
}
// Time spent waiting for the GPU may use little processor time, so wall time is measured, and the
// fps rate follows it.
BENCHMARK(BM_GlTestSceneFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
} // namespace engine
