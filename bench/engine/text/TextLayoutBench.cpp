#include "engine/text/FontLibrary.h"
#include "engine/text/TextLayout.h"

#include <benchmark/benchmark.h>

namespace {

// A label's re-measure when its text changes (a counter, a caption): shaping and line breaking.
void BM_MeasureWrappedLabel(benchmark::State& state) {
    engine::FontLibrary library;
    engine::Font* font = library.Default();
    engine::TextLayout layout;
    for (auto _ : state) {
        benchmark::DoNotOptimize(layout.Measure(*font, "Watch a video or pay tickets to continue your run", 40.0f, 400.0f));
    }
}
BENCHMARK(BM_MeasureWrappedLabel);

// Auto-size: a search of about a dozen measures.
void BM_FitSizeCjk(benchmark::State& state) {
    engine::FontLibrary library;
    engine::Font* font = library.Get({"Noto Sans CJK SC", ""});
    engine::TextLayout layout;
    const char* text = "\xE8\xA7\x82\xE7\x9C\x8B\xE8\xA7\x86\xE9\xA2\x91\xE6\x88\x96\xE4\xBD\xBF\xE7\x94\xA8"
                       "\xE9\x97\xA8\xE7\xA5\xA8\xE7\xBB\xA7\xE7\xBB\xAD\xE6\x9C\xAC\xE6\xAC\xA1\xE5\xA5\x94\xE8\xB7\x91";
    for (auto _ : state) {
        benchmark::DoNotOptimize(layout.FitSize(*font, text, 300.0f, 120.0f, 12.0f, 72.0f, true));
    }
}
BENCHMARK(BM_FitSizeCjk);

} // namespace
