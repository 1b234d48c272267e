// Draws from the keyed random streams (every street spawner draws through them each room) and the
// text hash of a challenge date.
#include "core/MyRandom.h"
#include "core/TextHash.h"

#include <benchmark/benchmark.h>

namespace {

void BM_OrdinaryDraw(benchmark::State& state) {
    MyRandom::ResetAll();
    engine::Random generator(1);
    MyRandom::BindGenerator(&generator);
    for (auto _ : state) {
        benchmark::DoNotOptimize(MyRandom::Range(0, 1000));
    }
    MyRandom::ResetAll();
}
BENCHMARK(BM_OrdinaryDraw);

void BM_KeyedDraw(benchmark::State& state) {
    MyRandom::ResetAll();
    engine::Random generator(1);
    MyRandom::BindGenerator(&generator);
    for (int key = 1; key <= 5; ++key) MyRandom::SetSeed(key, 20261226);
    int key = 1;
    for (auto _ : state) {
        benchmark::DoNotOptimize(MyRandom::Range(0, 1000, key));
        key = key == 5 ? 1 : key + 1;
    }
    MyRandom::ResetAll();
}
BENCHMARK(BM_KeyedDraw);

void BM_TextHashDate(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(TextHash::Of("20261226"));
    }
}
BENCHMARK(BM_TextHashDate);

} // namespace
