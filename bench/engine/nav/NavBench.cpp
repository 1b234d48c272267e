#include "engine/nav/NavSourceShapes.h"
#include "engine/nav/NavWorld.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

using engine::NavSource;

NavSource Box(glm::vec3 centre, glm::vec3 size) {
    return engine::MakeBoxSource(glm::mat4(1.0f), centre, size * 0.5f);
}

// One room as the street lays it: an 18 m by 40 m road with curbs and a handful of obstacles.
void AddRoom(std::vector<NavSource>& out, float z) {
    out.push_back(Box({0, -0.5f, z + 20}, {18, 1, 40}));
    out.push_back(Box({-8.5f, 0.1f, z + 20}, {1, 0.2f, 40}));
    out.push_back(Box({8.5f, 0.1f, z + 20}, {1, 0.2f, 40}));
    for (int i = 0; i < 6; ++i) {
        const float x = static_cast<float>((i * 7) % 12) - 6.0f;
        out.push_back(Box({x, 1, z + 5.0f + static_cast<float>(i) * 6.0f}, {2.6f, 2, 1}));
    }
}

// A room laid ahead of three others: only its tiles (and the seam's) are rebuilt. Reports the
// worker's build time and the main thread's wait when it adopts at once. Argument 0: the default
// cells (0.3 m, 64 to a tile); 1: the run scene's (0.5 m, 48 to a tile).
void BM_RoomTileRebuild(benchmark::State& state) {
    engine::NavSurfaceSettings settings;
    if (state.range(0) == 1) {
        settings.CellSize = 0.5f;
        settings.TileSizeCells = 48;
    }
    engine::NavWorld nav(settings);
    std::vector<NavSource> street;
    for (int r = 0; r < 3; ++r) AddRoom(street, static_cast<float>(r) * 40.0f);
    nav.RequestRebuild(street, {}, 0);
    nav.AdoptAll();
    std::vector<NavSource> longer = street;
    AddRoom(longer, 120.0f);
    double build = 0.0;
    double wait = 0.0;
    int tiles = 0;
    int64_t frame = 1;
    for (auto _ : state) {
        // Laid and taken away in turn, so every round has the room's tiles to build or drop.
        const bool grow = (frame % 4) == 1;
        nav.RequestRebuild(grow ? longer : street, {}, frame);
        nav.AdoptDue(frame + 1);
        frame += 2;
        build += nav.LastBuildSeconds();
        wait += nav.LastWaitSeconds();
        tiles += nav.LastTilesBuilt();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["worker_ms"] = build / n * 1000.0;
    state.counters["wait_ms"] = wait / n * 1000.0;
    state.counters["tiles"] = static_cast<double>(tiles) / n;
}
BENCHMARK(BM_RoomTileRebuild)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The crowd step with 20 agents running down a street of rooms, weaving round the obstacles.
void BM_CrowdStep20(benchmark::State& state) {
    engine::NavSurfaceSettings settings;
    settings.MaxAgents = 24;
    engine::NavWorld nav(settings);
    std::vector<NavSource> street;
    for (int r = 0; r < 8; ++r) AddRoom(street, static_cast<float>(r) * 40.0f);
    nav.RequestRebuild(street, {}, 0);
    nav.AdoptAll();
    std::vector<engine::NavAgentId> ids;
    for (int i = 0; i < 20; ++i) {
        const glm::vec3 at(static_cast<float>(i % 5) * 3.0f - 6.0f, 0, 2.0f + static_cast<float>(i / 5) * 3.0f);
        ids.push_back(nav.AddAgent(at, {.Speed = 8.0f + static_cast<float>(i % 3), .Acceleration = 30.0f}));
        (void)nav.SetDestination(ids.back(), {at.x, 0, 300.0f});
    }
    int frames = 0;
    for (auto _ : state) {
        nav.Step(0.0166667f);
        if (++frames == 1800) { // half a minute of running: start them again
            state.PauseTiming();
            frames = 0;
            for (size_t i = 0; i < ids.size(); ++i) {
                nav.RemoveAgent(ids[i]);
                const glm::vec3 at(static_cast<float>(i % 5) * 3.0f - 6.0f, 0, 2.0f + static_cast<float>(i / 5) * 3.0f);
                ids[i] = nav.AddAgent(at, {.Speed = 8.0f, .Acceleration = 30.0f});
                (void)nav.SetDestination(ids[i], {at.x, 0, 300.0f});
            }
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_CrowdStep20)->Unit(benchmark::kMicrosecond);

} // namespace
