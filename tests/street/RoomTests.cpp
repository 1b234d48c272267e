/*
 * Tests a single Room without a generator around it. Each room is built by hand from a game object
 * with a floor box, and the floor is the source of its length, its start and end, and the size of
 * its side colliders. Emptying a room switches off its children and makes the floor solid, while
 * spawn points are gathered when the room first starts. Tests that depend on what happens at that
 * start therefore build the room inactive, add the children and only then activate it.
 */
#include "StreetGame.h"

#include "engine/components/BoxCollider.h"
#include "engine/log/LogCapture.h"
#include "street/BorderManager.h"
#include "engine/components/NavMeshIgnore.h"
#include "street/Room.h"
#include "street/SpawnPoint.h"

#include <gtest/gtest.h>

namespace {

using streettest::StreetGame;

class RoomTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(game.Initialised()); }

    // A room object with its floor: a box on the ground layer, top at y = 0.
    Room& MakeRoom(float centerZ, float length, bool active = true) {
        // Created inactive so that the floor is complete before the room can start. With active
        // set to false the caller can add children first and has to activate the room itself.
        engine::GameObject& object = game.World().CreateObject("TestRoom", nullptr, false);
        object.SetLayer(Room::kLayerGround);
        auto* floor = object.AddComponent<engine::BoxCollider>();
        floor->SetSize({18.0f, 1.0f, length});
        floor->SetCenter({0.0f, -0.5f, centerZ});
        // The floor starts as a trigger, so tests can see it become solid when holes are closed or
        // the room is emptied.
        floor->SetIsTrigger(true);
        Room* room = object.AddComponent<Room>();
        if (active) object.SetActive(true);
        return *room;
    }
    engine::GameObject& Child(Room& room, const char* name, const char* tag = "Untagged") {
        engine::GameObject& child = game.World().CreateObject(name, &room.GetTransform());
        child.SetTag(tag);
        return child;
    }

    StreetGame game{"room"};
};

TEST_F(RoomTest, SetLengthKeepsTheStartEdge) {
    struct Case {
        float center, size, length, newCenter, start;
    };
    // The start is center - size / 2 and the new center is start + length / 2. In the first case 0
    // - 5 = -5, and -5 + 20 = 15.
    const Case cases[] = {
        {0.0f, 10.0f, 40.0f, 15.0f, -5.0f},
        {5.0f, 10.0f, 60.0f, 30.0f, 0.0f},
        {30.0f, 60.0f, 20.0f, 10.0f, 0.0f},
    };
    for (const Case& c : cases) {
        Room& room = MakeRoom(c.center, c.size);
        room.SetLength(c.length);
        EXPECT_FLOAT_EQ(room.floor()->Size().z, c.length);
        EXPECT_FLOAT_EQ(room.floor()->Center().z, c.newCenter);
        EXPECT_FLOAT_EQ(room.roomLength(), c.length);
        EXPECT_FLOAT_EQ(room.roomStartZ(), c.start);
        EXPECT_FLOAT_EQ(room.roomEndZ(), c.start + c.length);
    }
}

TEST_F(RoomTest, ExtentFollowsTheFloorAndThePosition) {
    Room& room = MakeRoom(25.0f, 50.0f);
    room.GetTransform().SetPosition({0.0f, 0.0f, 100.0f});
    room.distanceStart = 300.0f;
    // The offset is where the floor begins relative to the object: 25 - 50 / 2 = 0.
    EXPECT_FLOAT_EQ(room.roomOffset(), 0.0f);
    EXPECT_FLOAT_EQ(room.roomStartZ(), 100.0f);
    // Counts along the planned distance, 300 + 50, and does not depend on where the object stands
    // in the world.
    EXPECT_FLOAT_EQ(room.distanceEnd(), 350.0f);
    EXPECT_TRUE(room.IsInside(100.0f));
    // Both edges belong to the room, so at a seam the position is inside two neighbours.
    EXPECT_TRUE(room.IsInside(150.0f));
    EXPECT_FALSE(room.IsInside(150.01f));
    EXPECT_FALSE(room.IsInside(99.99f));
}

TEST_F(RoomTest, SideCollidersFollowTheFloorAndStartOffWhenClipped) {
    Room& room = MakeRoom(20.0f, 50.0f, false);
    room.clipSideWalks = true;
    // The first material goes to the borders, which are frictionless here, and the second to the
    // sidewalks, whose default friction is 0.6.
    room.CreateSideColliders(engine::PhysicMaterial{0.0f, 0.0f, 0.0f}, engine::PhysicMaterial{});
    ASSERT_EQ(room.GetTransform().ChildCount(), 4);
    // The children come in a fixed order: border then sidewalk on the left, then the same on the
    // right. Even indices are therefore borders.
    const float xs[] = {-Room::kBorderX, -Room::kSidewalkX, Room::kBorderX, Room::kSidewalkX};
    for (int i = 0; i < 4; ++i) {
        engine::GameObject& side = room.GetTransform().GetChild(i)->GetGameObject();
        const bool border = i % 2 == 0;
        EXPECT_EQ(side.Name(), border ? "BorderCollider" : "SidewalkCollider");
        EXPECT_EQ(side.Layer(), border ? 9 : 23);
        EXPECT_EQ(side.Tag(), "SideCollider");
        EXPECT_FALSE(side.ActiveSelf());
        auto* box = side.GetComponent<engine::BoxCollider>();
        ASSERT_NE(box, nullptr);
        // Center and length along z are copied from the floor, 20 and 50.
        EXPECT_EQ(box->Center(), glm::vec3(xs[i], border ? 36.0f : -1.0f, 20.0f));
        EXPECT_EQ(box->Size(), border ? glm::vec3(1.0f, 75.0f, 50.0f) : glm::vec3(60.0f, 3.0f, 50.0f));
        EXPECT_EQ(box->Material().DynamicFriction, border ? 0.0f : 0.6f);
        // Sidewalks are kept out of the navigation mesh; borders carry no such mark.
        EXPECT_EQ(side.GetComponent<engine::NavMeshIgnore>() != nullptr, !border);
    }
}

TEST_F(RoomTest, EmptyingForARestoreKeepsTheSidesAndForThePowerupDropsThem) {
    for (const bool restore : {true, false}) {
        Room& room = MakeRoom(20.0f, 40.0f, false);
        // Clipped sides start inactive, so finding them active after a restore shows that the
        // restore switched them on.
        room.clipSideWalks = true;
        // The powerup only empties rooms that carry this flag, and clears it in doing so.
        room.replaceInPowerup = !restore;
        room.CreateSideColliders({}, {});
        engine::GameObject& road = Child(room, "RoadRoot", "RoadRoot");
        engine::GameObject& obstacle = Child(room, "Barrier");
        room.GetGameObject().SetActive(true);
        // Lets the room start before it is emptied, so that its own start-up can't undo the
        // result.
        game.Engine().Step();
        engine::LogCapture log;
        if (restore) {
            room.DisableFatals(true);
        } else {
            room.DisableLargeHoles();
            EXPECT_TRUE(log.Contains("Powerup: remove room TestRoom 0"));
            EXPECT_FALSE(room.replaceInPowerup);
            log.Clear();
            room.DisableLargeHoles();  // once only
            EXPECT_FALSE(log.ContainsPart("Powerup: remove room"));
        }
        EXPECT_FALSE(road.ActiveSelf());
        EXPECT_FALSE(obstacle.ActiveSelf());
        for (int i = 0; i < 4; ++i) {
            // The side colliders were created before the other children and so hold indices 0 to
            // 3.
            EXPECT_EQ(room.GetTransform().GetChild(i)->GetGameObject().ActiveSelf(), restore) << restore << i;
        }
        EXPECT_FALSE(room.clipSideWalks);
        EXPECT_FALSE(room.floor()->IsTrigger());
        EXPECT_TRUE(room.spawnPointsRunner.empty());
    }
}

TEST_F(RoomTest, ClosingHolesHidesTheFirstRoadRootAndMakesTheFloorSolid) {
    Room& room = MakeRoom(20.0f, 40.0f);
    engine::GameObject& group = Child(room, "Group");
    engine::GameObject& nested = game.World().CreateObject("RoadRoot", &group.GetTransform());
    nested.SetTag("RoadRoot");
    engine::GameObject& later = Child(room, "RoadRoot2", "RoadRoot");
    // Hides only the first object tagged RoadRoot. The tag counts, not the name, and the search
    // goes into a child before it moves on to the next sibling.
    room.DisableHoles();
    EXPECT_FALSE(room.floor()->IsTrigger());
    EXPECT_FALSE(nested.ActiveSelf());  // depth first: the nested one comes before the later sibling
    EXPECT_TRUE(later.ActiveSelf());
    EXPECT_TRUE(group.ActiveSelf());
}

TEST_F(RoomTest, SpawnPointsAreCollectedByTypeWhenTheRoomFirstStarts) {
    Room& room = MakeRoom(20.0f, 40.0f, false);
    const SpawnPoint::SpawnType types[] = {SpawnPoint::SpawnType::Runner, SpawnPoint::SpawnType::RunnerRare,
                                           SpawnPoint::SpawnType::Chompa, SpawnPoint::SpawnType::Runner};
    for (int i = 0; i < 4; ++i) {
        engine::GameObject& child = Child(room, "SpawnPoint");
        child.AddComponent<SpawnPoint>()->type = types[i];
        if (i == 3) child.SetActive(false);  // inactive points are not used
    }
    room.GetGameObject().SetActive(true);
    game.Engine().Step();
    // Of the four points, the rare one is not put in the runner list and the last one is inactive,
    // which leaves one runner point and one Chompa point.
    ASSERT_EQ(room.spawnPointsRunner.size(), 1u);
    ASSERT_EQ(room.spawnPointsChompa.size(), 1u);
    EXPECT_EQ(room.spawnPointsRunner[0]->type, SpawnPoint::SpawnType::Runner);
    EXPECT_EQ(room.spawnPointsChompa[0]->type, SpawnPoint::SpawnType::Chompa);
}

TEST_F(RoomTest, GeneratedSpawnPointsEveryTwentyMetresInsideTheLimits) {
    struct Case {
        float length;
        std::vector<float> zs;
    };
    // The room starts at 100 and its end is excluded: with 40 m the point at 140 would lie on the
    // end and is left out, while with 41 m it still fits.
    const Case cases[] = {{50.0f, {100.0f, 120.0f, 140.0f}}, {40.0f, {100.0f, 120.0f}}, {41.0f, {100.0f, 120.0f, 140.0f}}};
    for (const Case& c : cases) {
        // A center at half the length puts the start of the floor at the object's own position.
        Room& room = MakeRoom(c.length * 0.5f, c.length);
        room.GetTransform().SetPosition({0.0f, 0.0f, 100.0f});
        // This stale entry must be gone afterwards, since the list is replaced and not extended;
        // otherwise the size check would be off by one.
        room.spawnPointsRunner.emplace_back(nullptr);
        room.GenerateSpawnPoints();
        ASSERT_EQ(room.spawnPointsRunner.size(), c.zs.size()) << c.length;
        for (size_t i = 0; i < c.zs.size(); ++i) {
            SpawnPoint* point = room.spawnPointsRunner[i].Get();
            ASSERT_NE(point, nullptr);
            EXPECT_TRUE(point->GetGameObject().ActiveInHierarchy());
            EXPECT_EQ(point->type, SpawnPoint::SpawnType::Runner);
            // The point is two-dimensional, so its y holds the world z.
            EXPECT_FLOAT_EQ(point->point().y, c.zs[i]);
            EXPECT_GE(point->point().x, -BorderManager::kDefaultLimitX);
            EXPECT_LE(point->point().x, BorderManager::kDefaultLimitX);
            EXPECT_EQ(point->GetTransform().Parent(), &room.GetTransform());
        }
    }
}

} // namespace
