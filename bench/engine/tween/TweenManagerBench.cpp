#include "engine/tween/TweenManager.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

using engine::Ease;
using engine::LoopType;
using engine::TweenManager;

// One frame of Update with `count` float tweens running (endless ping-pong, so none finishes),
// a mix of eases, and an update callback on every fourth tween.
void BM_UpdateFloatTweens(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    TweenManager tweens(count);
    std::vector<float> values(static_cast<std::size_t>(count), 0.0f);
    int callbacks = 0;
    constexpr Ease kEases[] = {Ease::Linear, Ease::OutCubic, Ease::InOutSine, Ease::OutElastic, Ease::OutBack};
    for (int i = 0; i < count; ++i) {
        float* value = &values[static_cast<std::size_t>(i)];
        auto builder = tweens.To([value] { return *value; }, [value](float v) { *value = v; }, 1.0f,
                                 0.5f + 0.001f * static_cast<float>(i % 500))
                           .SetEase(kEases[i % 5])
                           .SetLoops(-1, LoopType::Yoyo);
        if (i % 4 == 0) {
            builder.OnUpdate([&callbacks] { ++callbacks; });
        }
    }
    for (auto _ : state) {
        tweens.Update(1.0f / 60.0f, 1.0f / 60.0f);
        benchmark::DoNotOptimize(values.data());
    }
    benchmark::DoNotOptimize(callbacks);
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_UpdateFloatTweens)->Arg(800)->Arg(10000)->Unit(benchmark::kMicrosecond);

} // namespace
