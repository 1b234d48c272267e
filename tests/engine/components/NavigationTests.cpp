/*
 * Lays out box colliders, bakes them into a navigation mesh, and checks where the mesh is walkable
 * and how agents travel on it. A direct build can be queried at once, while an update request is
 * answered across two frames. Agents keep a simulated position of their own, which the tests read
 * instead of the object's transform. Frames drive both the rebuilds and the agents, so nothing
 * moves between frame calls.
 */
#include "engine/components/Navigation.h"

#include "engine/components/BoxCollider.h"
#include "engine/components/NavComponents.h"
#include "engine/components/NavMeshAgent.h"
#include "engine/components/NavMeshIgnore.h"
#include "engine/components/NavMeshLink.h"
#include "engine/components/NavMeshSurface.h"
#include "engine/components/Physics.h"
#include "engine/components/PhysicsComponents.h"
#include "engine/components/Rigidbody.h"
#include "engine/nav/NavWorld.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"

#include <gtest/gtest.h>

#include <string>

namespace engine {
namespace {

constexpr double kFrame = 0.0166667;

struct NavigationFixture : ::testing::Test {
    TypeRegistry types;
    Time time;
    World world{types, time};
    Physics physics{world};
    Navigation navigation{world};
    NavMeshSurface* surface = nullptr;

    NavigationFixture() {
        RegisterPhysicsComponents(types);
        RegisterNavComponents(types);
        // The surface's object starts inactive so that the layer mask is in place before the
        // component is enabled.
        GameObject& root = world.CreateObject("Surface", nullptr, false);
        surface = root.AddComponent<NavMeshSurface>();
        // Only layers 0 and 23 are collected. Blocks default to layer 0, so one on layer 5 is left
        // out.
        surface->SetLayerMask(1u << 0 | 1u << 23);
        root.SetActive(true);
    }

    // The position is the box's centre, so its top lies at centre.y + size.y / 2.
    GameObject& Block(const std::string& name, const glm::vec3& centre, const glm::vec3& size, int layer = 0) {
        GameObject& block = world.CreateObject(name);
        block.SetLayer(layer);
        block.GetTransform().SetPosition(centre);
        block.AddComponent<BoxCollider>()->SetSize(size);
        return block;
    }
    // The top is at y = 0, covering x from -5 to 5 and z from -5 to 25.
    GameObject& Floor() { return Block("Floor", {0, -0.5f, 10}, {10, 1, 30}); }
    // The search box is small on purpose: a probe at height 2.1 cannot reach the floor at 0, and
    // one at 0.1 cannot reach a block top at 2.
    bool Walkable(const glm::vec3& at) const {
        glm::vec3 p;
        return navigation.SamplePosition(at, {0.3f, 0.6f, 0.3f}, p);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Frame(kFrame);
    }
};

TEST_F(NavigationFixture, BuildsFromSolidStillCollidersOnItsLayersOnly) {
    Floor();
    struct Case {
        const char* Name;
        float X;
        bool Walkable;
    };
    // Raised blocks, each made unfit for the surface in its own way but one.
    GameObject& solid = Block("Solid", {-3, 1, 5}, {2.8f, 2, 2.8f});
    GameObject& trigger = Block("Trigger", {0, 1, 5}, {2.8f, 2, 2.8f});
    trigger.GetComponent<BoxCollider>()->SetIsTrigger(true);
    GameObject& otherLayer = Block("OtherLayer", {3, 1, 5}, {2.8f, 2, 2.8f}, 5);
    GameObject& dynamic = Block("Dynamic", {-3, 1, 15}, {2.8f, 2, 2.8f});
    // Having a non-kinematic body is what excludes this block, even with gravity off; the
    // kinematic one below still counts as still.
    dynamic.AddComponent<Rigidbody>()->SetUseGravity(false);
    GameObject& kinematic = Block("Kinematic", {0, 1, 15}, {2.8f, 2, 2.8f});
    kinematic.AddComponent<Rigidbody>()->SetIsKinematic(true);
    GameObject& marked = world.CreateObject("Marked");
    // The marker sits on the parent, which has no collider, so the child's exclusion shows that it
    // applies down the hierarchy.
    marked.AddComponent<NavMeshIgnore>();
    Block("MarkedChild", {3, 1, 15}, {2.8f, 2, 2.8f}).GetTransform().SetParent(&marked.GetTransform());
    Block("Inactive", {0, 1, 22}, {2.8f, 2, 2.8f}).SetActive(false);
    (void)solid;
    (void)otherLayer;
    surface->BuildNavMesh();
    const Case cases[] = {{"Solid", -3, true},        {"Trigger", 0, false},  {"OtherLayer", 3, false},
                          {"Dynamic", -3, false},     {"Kinematic", 0, true}, {"MarkedChild", 3, false}};
    for (size_t i = 0; i < std::size(cases); ++i) {
        // The first three cases stand in the row at z = 5, the other three in the row at z = 15.
        const float z = i < 3 ? 5.0f : 15.0f;
        EXPECT_EQ(Walkable({cases[i].X, 2.1f, z}), cases[i].Walkable) << cases[i].Name;
    }
    EXPECT_FALSE(Walkable({0, 2.1f, 22}));
    // The inactive block leaves no top to stand on, and no hole in the floor beneath it either.
    EXPECT_TRUE(Walkable({0, 0.1f, 22}));
}

TEST_F(NavigationFixture, RequestsOfAFrameMakeOneRebuildShownFromTheNextFrame) {
    Floor();
    surface->BuildNavMesh();
    // The count is compared with this starting value, so the direct build above does not matter to
    // the result.
    const int before = navigation.Backend()->RebuildsAdopted();
    // The box stands on the floor and covers z 9 to 11, so the probe at its centre loses the floor
    // once the rebuild is adopted.
    GameObject& box = Block("Box", {0, 1, 10}, {4, 2, 2});
    surface->UpdateNavMesh();
    surface->UpdateNavMesh();
    Frames(1); // the requests go to the worker at the end of this frame
    EXPECT_TRUE(Walkable({0, 0.1f, 10}));
    Frames(1); // and are adopted at the start of this one
    EXPECT_FALSE(Walkable({0, 0.1f, 10}));
    // Two requests in one frame are merged into a single rebuild.
    EXPECT_EQ(navigation.Backend()->RebuildsAdopted(), before + 1);

    world.Destroy(box);
    surface->UpdateNavMesh();
    Frames(1);
    // Removing the box has the same delay: the old mesh, hole included, answers queries for one
    // more frame.
    EXPECT_FALSE(Walkable({0, 0.1f, 10}));
    Frames(1);
    EXPECT_TRUE(Walkable({0, 0.1f, 10}));
}

TEST_F(NavigationFixture, AgentsMoveOnGameTimeAndNeverTouchTheirTransform) {
    Floor();
    surface->BuildNavMesh();
    GameObject& runner = world.CreateObject("Runner");
    runner.GetTransform().SetPosition({0, 0.6f, 0});
    auto* agent = runner.AddComponent<NavMeshAgent>();
    agent->SetSpeed(5.0f);
    ASSERT_TRUE(agent->IsOnNavMesh());
    EXPECT_NEAR(agent->NextPosition().y, 0.0f, 0.3f); // placed on the surface
    ASSERT_TRUE(agent->SetDestination({0, 0, 20}));
    // The floor ends at z = 25, so a goal at 60 has no mesh near it and is refused. The earlier
    // goal stays in force, as the movement below shows.
    EXPECT_FALSE(agent->SetDestination({0, 0, 60}));

    time.SetTimeScale(0.0f);
    Frames(30);
    // With the time scale at zero, thirty frames must not move the agent.
    EXPECT_LT(agent->NextPosition().z, 0.01f);
    time.SetTimeScale(1.0f);
    Frames(60);
    // One second at speed 5 covers at most about 5 of the 20 units. The loose bounds leave room
    // for acceleration.
    EXPECT_GT(agent->NextPosition().z, 1.0f);
    EXPECT_GT(glm::length(agent->Velocity()), 1.0f);
    EXPECT_GT(agent->RemainingDistance(), 5.0f);
    // Moving the object is left to whoever reads the agent's position.
    EXPECT_EQ(runner.GetTransform().Position(), glm::vec3(0, 0.6f, 0));

    agent->ResetPath();
    EXPECT_FLOAT_EQ(agent->RemainingDistance(), 0.0f);

    // Disabled it leaves the crowd, reports its object and refuses goals; enabled again it is
    // placed where its object stands.
    agent->SetEnabled(false);
    // The exact height 0.6 shows that this is now the transform's position, not the earlier one on
    // the surface.
    EXPECT_EQ(agent->NextPosition(), glm::vec3(0, 0.6f, 0));
    EXPECT_FALSE(agent->SetDestination({0, 0, 20}));
    EXPECT_EQ(navigation.Backend()->AgentCount(), 0);
    runner.GetTransform().SetPosition({2, 0.5f, 12});
    agent->SetEnabled(true);
    EXPECT_NEAR(agent->NextPosition().x, 2.0f, 0.01f);
    EXPECT_NEAR(agent->NextPosition().z, 12.0f, 0.01f);
}

TEST_F(NavigationFixture, AgentsCrossLinksAndSayWhileOnOne) {
    Block("Near", {0, -0.5f, 2}, {8, 1, 12});
    Block("Far", {0, -0.5f, 18}, {8, 1, 12});
    GameObject& gap = world.CreateObject("Gap");
    gap.GetTransform().SetPosition({0, 0, 10});
    // The points are relative to the Gap object at z = 10, so the link runs from z = 7 to z = 13.
    // The slabs end at 8 and start at 12, which puts each end 1 unit inside solid ground.
    gap.AddComponent<NavMeshLink>()->SetPoints({0, 0, -3}, {0, 0, 3});
    surface->BuildNavMesh();
    GameObject& runner = world.CreateObject("Runner");
    auto* agent = runner.AddComponent<NavMeshAgent>();
    agent->SetSpeed(5.0f);
    ASSERT_TRUE(agent->SetDestination({0, 0, 20}));
    bool sawLink = false;
    // Four hundred frames are about 6.7 s, against 4 s for 20 units at full speed, which leaves
    // time for acceleration and the crossing.
    for (int i = 0; i < 400; ++i) {
        Frames(1);
        // The agent is on the link only for part of the trip, so each frame is sampled and a
        // single sighting is remembered.
        sawLink = sawLink || agent->IsOnOffMeshLink();
    }
    EXPECT_TRUE(sawLink);
    EXPECT_NEAR(agent->NextPosition().z, 20.0f, 0.5f);
}

} // namespace
} // namespace engine
