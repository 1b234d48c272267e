/*
 * Times the preference store in two ways: a write with an immediate flush to a file, and a lookup
 * in a filled in-memory store.
 */
#include "engine/prefs/PrefsStore.h"

#include <filesystem>
#include <string>
#include <unistd.h>

#include <benchmark/benchmark.h>

namespace {

std::filesystem::path BenchPath() {
    return std::filesystem::temp_directory_path() / ("splotchly-prefs-bench-" + std::to_string(getpid())) / "prefs.db";
}

// The game writes a key and flushes at once, so this pair is the cost of most progress updates.
void BM_SetIntAndFlush(benchmark::State& state) {
    const std::filesystem::path path = BenchPath();
    // Clears any leftover directory under the same process id, so the store starts empty.
    std::filesystem::remove_all(path.parent_path());
    {
        // This scope destroys the store before its directory is deleted.
        engine::PrefsStore store;
        if (!store.Open(path)) {
            state.SkipWithError("cannot open the store");
            return;
        }
        int32_t value = 0;
        for (auto _ : state) {
            // The value changes every time, so no write repeats the stored one.
            store.SetInt("coins", ++value);
            benchmark::DoNotOptimize(store.Flush());
        }
    }
    std::filesystem::remove_all(path.parent_path());
}
BENCHMARK(BM_SetIntAndFlush);

void BM_GetInt(benchmark::State& state) {
    engine::PrefsStore store = engine::PrefsStore::InMemory();
    for (int i = 0; i < 500; ++i) {
        store.SetInt("C_" + std::to_string(i), i);
    }
    // Built outside the loop so that making the string is not timed.
    const std::string key = "C_250";
    for (auto _ : state) {
        benchmark::DoNotOptimize(store.GetInt(key, 0));
    }
}
BENCHMARK(BM_GetInt);

}  // namespace
