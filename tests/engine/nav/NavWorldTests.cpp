#include "engine/nav/NavWorld.h"

#include "engine/nav/NavSourceShapes.h"

#include "engine/log/LogCapture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <thread>
#include <vector>

namespace engine {
namespace {

constexpr float kStep = 0.0166667f;

NavSource Box(glm::vec3 min, glm::vec3 max) { return MakeBoxSource(glm::mat4(1.0f), (min + max) * 0.5f, (max - min) * 0.5f); }

NavSource Floor(float x0, float z0, float x1, float z1) { return Box({x0, -1.0f, z0}, {x1, 0.0f, z1}); }

NavSurfaceSettings SmallTiles() {
    NavSurfaceSettings s;
    s.TileSizeCells = 32; // 9.6 m tiles, so the fixtures cross tile edges
    s.MaxAgents = 4;
    return s;
}

struct Walk {
    std::vector<glm::vec3> Path;
    bool SawLink = false;
};

Walk WalkFor(NavWorld& nav, NavAgentId id, int frames) {
    Walk w;
    for (int i = 0; i < frames; ++i) {
        nav.Step(kStep);
        w.Path.push_back(nav.NextPosition(id));
        w.SawLink = w.SawLink || nav.IsOnLink(id);
    }
    return w;
}

TEST(NavWorld, SamplingFindsWalkableTopsOnly) {
    NavWorld nav(SmallTiles());
    // A floor with a tall block on it: its top is too high to climb but still walkable; a thin wall
    // too narrow for the agent has no walkable top.
    nav.RequestRebuild({Floor(-10, -10, 10, 10), Box({2, 0, -2}, {6, 3, 2}), Box({-6, 0, -3}, {-5.8f, 3, 3})}, {}, 0);
    nav.AdoptAll();
    struct Case {
        glm::vec3 At;
        glm::vec3 Extents;
        bool Found;
        float Y;
    };
    const Case cases[] = {
        {{-3, 0.5f, -6}, {0.5f, 1, 0.5f}, true, 0.0f},  // on the floor
        {{4, 3.2f, 0}, {0.5f, 0.5f, 0.5f}, true, 3.0f},  // on the block's top
        {{4, 1.5f, 0}, {0.5f, 0.5f, 0.5f}, false, 0.0f}, // inside the block
        {{-5.9f, 3.1f, 0}, {0.05f, 0.3f, 0.05f}, false, 0.0f}, // on the thin wall
        {{30, 0, 30}, {1, 1, 1}, false, 0.0f},           // off the floor
    };
    for (const Case& c : cases) {
        glm::vec3 p;
        const bool found = nav.SamplePosition(c.At, c.Extents, p);
        EXPECT_EQ(found, c.Found) << c.At.x << "," << c.At.y << "," << c.At.z;
        if (found && c.Found) {
            EXPECT_NEAR(p.y, c.Y, 0.3f);
        }
    }
}

TEST(NavWorld, AgentGoesRoundAnObstacle) {
    NavWorld nav(SmallTiles());
    nav.RequestRebuild({Floor(-6, -4, 6, 24), Box({-3, 0, 8}, {3, 2, 10})}, {}, 0);
    nav.AdoptAll();
    const NavAgentId id = nav.AddAgent({0, 0, 0}, {.Speed = 4.0f, .Acceleration = 20.0f});
    ASSERT_NE(id, kNoNavAgent);
    ASSERT_TRUE(nav.SetDestination(id, {0, 0, 20}));
    const Walk w = WalkFor(nav, id, 600);
    for (const glm::vec3& p : w.Path) {
        const bool inside = p.x > -3.0f && p.x < 3.0f && p.z > 8.0f && p.z < 10.0f;
        ASSERT_FALSE(inside) << p.x << "," << p.z;
    }
    EXPECT_NEAR(w.Path.back().z, 20.0f, 0.5f);
    EXPECT_LT(nav.RemainingDistance(id), 0.5f);
}

TEST(NavWorld, CrossesACutOnlyByItsLinkAndSaysSo) {
    // Two floors with a 4 m gap between them.
    const std::vector<NavSource> floors = {Floor(-4, -4, 4, 8), Floor(-4, 12, 4, 24)};
    {
        NavWorld nav(SmallTiles());
        nav.RequestRebuild(floors, {}, 0);
        nav.AdoptAll();
        const NavAgentId id = nav.AddAgent({0, 0, 0}, {.Speed = 4.0f, .Acceleration = 20.0f});
        // Without a link the goal beyond is on the surface but out of reach: the agent stops at the edge.
        ASSERT_TRUE(nav.SetDestination(id, {0, 0, 20}));
        const Walk w = WalkFor(nav, id, 400);
        EXPECT_FALSE(w.SawLink);
        EXPECT_LT(w.Path.back().z, 8.0f);
    }
    NavWorld nav(SmallTiles());
    nav.RequestRebuild(floors, {{.Start = {0, 0, 7}, .End = {0, 0, 13}, .Radius = 1.0f}}, 0);
    nav.AdoptAll();
    const NavAgentId id = nav.AddAgent({0, 0, 0}, {.Speed = 4.0f, .Acceleration = 20.0f});
    ASSERT_TRUE(nav.SetDestination(id, {0, 0, 20}));
    const Walk w = WalkFor(nav, id, 600);
    EXPECT_TRUE(w.SawLink);
    EXPECT_NEAR(w.Path.back().z, 20.0f, 0.5f);
    // One way: back across is out of reach.
    ASSERT_TRUE(nav.SetDestination(id, {0, 0, 0}));
    const Walk back = WalkFor(nav, id, 400);
    EXPECT_FALSE(back.SawLink);
    EXPECT_GT(back.Path.back().z, 12.0f);
}

TEST(NavWorld, GoalsOffTheSurfaceAreRefused) {
    NavWorld nav(SmallTiles());
    nav.RequestRebuild({Floor(-4, -4, 4, 8)}, {}, 0);
    nav.AdoptAll();
    const NavAgentId id = nav.AddAgent({0, 0, 0}, {});
    EXPECT_FALSE(nav.SetDestination(id, {0, 0, 40}));
    EXPECT_FALSE(nav.SetDestination(id, {0, 10, 0}));
    EXPECT_FALSE(nav.HasPath(id));
    EXPECT_TRUE(nav.SetDestination(id, {0, 0, 6}));
    // An agent placed nowhere near the surface takes no goal at all.
    const NavAgentId lost = nav.AddAgent({50, 0, 50}, {});
    EXPECT_FALSE(nav.IsOnSurface(lost));
    EXPECT_FALSE(nav.SetDestination(lost, {0, 0, 6}));
}

TEST(NavWorld, TheCrowdRefusesOneAgentTooManyAndLogsIt) {
    NavWorld nav(SmallTiles());
    nav.RequestRebuild({Floor(-4, -4, 4, 8)}, {}, 0);
    nav.AdoptAll();
    for (int i = 0; i < 4; ++i) ASSERT_NE(nav.AddAgent({static_cast<float>(i) - 2.0f, 0, 0}, {}), kNoNavAgent);
    LogCapture log;
    EXPECT_EQ(nav.AddAgent({0, 0, 4}, {}), kNoNavAgent);
    EXPECT_TRUE(log.ContainsPart("the crowd is full"));
    nav.RemoveAgent(2);
    EXPECT_NE(nav.AddAgent({0, 0, 4}, {}), kNoNavAgent);
}

TEST(NavWorld, StopsWithinItsStoppingDistance) {
    NavWorld nav(SmallTiles());
    nav.RequestRebuild({Floor(-4, -4, 4, 24)}, {}, 0);
    nav.AdoptAll();
    const NavAgentId id = nav.AddAgent({0, 0, 0}, {.Speed = 4.0f, .Acceleration = 20.0f, .StoppingDistance = 3.0f});
    ASSERT_TRUE(nav.SetDestination(id, {0, 0, 20}));
    WalkFor(nav, id, 600);
    const float left = nav.RemainingDistance(id);
    EXPECT_GT(left, 2.0f);
    EXPECT_LE(left, 3.2f);
    EXPECT_LT(glm::length(nav.Velocity(id)), 0.1f);
}

TEST(NavWorld, ABoxShowsFromTheFrameItsRebuildIsAdoptedAndOnlyItsTilesAreRebuilt) {
    NavSurfaceSettings settings = SmallTiles();
    settings.AdoptAfterFrames = 3;
    NavWorld nav(settings);
    std::vector<NavSource> floor = {Floor(-4, -4, 4, 40)};
    nav.RequestRebuild(floor, {}, 0);
    nav.AdoptAll();
    const int tiles = nav.TileCount();
    EXPECT_GE(tiles, 5);
    const NavAgentId id = nav.AddAgent({0, 0, 0}, {.Speed = 3.0f, .Acceleration = 20.0f});
    ASSERT_TRUE(nav.SetDestination(id, {0, 0, 38}));

    // A block across the road at z 30..31 (one tile row), requested at frame 10.
    std::vector<NavSource> blocked = floor;
    blocked.push_back(Box({-4, 0, 30}, {4, 3, 31}));
    nav.RequestRebuild(blocked, {}, 10);
    glm::vec3 p;
    for (int64_t frame = 11; frame <= 13; ++frame) {
        nav.AdoptDue(frame);
        nav.Step(kStep);
        EXPECT_EQ(nav.SamplePosition({0, 0.2f, 30.5f}, {0.2f, 0.5f, 0.2f}, p), frame < 13) << frame;
    }
    // The block's tiles only (two columns, the two rows its border reaches), not the whole road.
    EXPECT_EQ(nav.LastTilesBuilt(), 4);
    EXPECT_GT(tiles, 4);
    // The agent keeps going where it was (its tile may have been replaced) and now stops short of the block.
    for (int i = 0; i < 900; ++i) nav.Step(kStep);
    EXPECT_LT(nav.NextPosition(id).z, 30.0f);
    EXPECT_GT(nav.NextPosition(id).z, 20.0f);

    nav.RequestRebuild(floor, {}, 20);
    nav.AdoptDue(23);
    EXPECT_TRUE(nav.SamplePosition({0, 0.2f, 30.5f}, {0.2f, 0.5f, 0.2f}, p));
    ASSERT_TRUE(nav.SetDestination(id, {0, 0, 38}));
    for (int i = 0; i < 900; ++i) nav.Step(kStep);
    EXPECT_GT(nav.NextPosition(id).z, 37.0f);

    // Emptied tiles go.
    nav.RequestRebuild({Floor(-4, -4, 4, 4)}, {}, 30);
    nav.AdoptDue(33);
    EXPECT_LT(nav.TileCount(), tiles);
}

// The same requests with a worker that is slow on purpose give the same positions, bit for bit.
TEST(NavWorld, ASlowWorkerChangesNoPosition) {
    auto run = [](bool slow) {
        NavSurfaceSettings settings = SmallTiles();
        settings.AdoptAfterFrames = 2;
        NavWorld nav(settings);
        if (slow) nav.SetWorkerHookForTests([] { std::this_thread::sleep_for(std::chrono::milliseconds(30)); });
        std::vector<NavSource> sources = {Floor(-6, -4, 6, 12)};
        nav.RequestRebuild(sources, {}, 0);
        nav.AdoptAll();
        std::vector<NavAgentId> ids;
        for (int i = 0; i < 3; ++i) {
            ids.push_back(nav.AddAgent({static_cast<float>(i) * 2.0f - 2.0f, 0, 0}, {.Speed = 3.0f + static_cast<float>(i)}));
        }
        std::vector<float> trace;
        for (int64_t frame = 1; frame <= 300; ++frame) {
            nav.AdoptDue(frame);
            if (frame % 40 == 0) {
                // The road grows ahead and an obstacle comes and goes.
                sources[0] = Floor(-6, -4, 6, 12.0f + static_cast<float>(frame) * 0.2f);
                std::vector<NavSource> now = sources;
                if (frame % 80 == 0) now.push_back(Box({-1, 0, 8}, {1, 2, 9}));
                nav.RequestRebuild(std::move(now), {}, frame);
            }
            for (NavAgentId id : ids) (void)nav.SetDestination(id, {0, 0, 10.0f + static_cast<float>(frame) * 0.2f});
            nav.Step(kStep);
            for (NavAgentId id : ids) {
                const glm::vec3 p = nav.NextPosition(id);
                trace.insert(trace.end(), {p.x, p.y, p.z});
            }
        }
        return trace;
    };
    const std::vector<float> fast = run(false);
    const std::vector<float> slow = run(true);
    ASSERT_EQ(fast.size(), slow.size());
    EXPECT_EQ(std::memcmp(fast.data(), slow.data(), fast.size() * sizeof(float)), 0);
}

} // namespace
} // namespace engine
