/*
 * Runs RoomGenerator inside a complete street game and checks its planning and its laying of
 * rooms. Adding the street plans a sequence of room templates and creates inactive copies in a
 * pool; StartRoomGeneration then lays those copies ahead of the runner and releases them behind
 * the camera rig. World, owned objects or challenge have to be chosen before AddStreet, because
 * the plan is made there. The generator, the building manager, the room events and the random
 * seeds are reached through static members, so tests that hook into them have to unhook again.
 */
#include "StreetGame.h"

#include "core/CityEngine.h"
#include "engine/components/BoxCollider.h"
#include "engine/log/LogCapture.h"
#include "street/CameraRigStandIn.h"
#include "street/DailyChallengeStandIn.h"
#include "street/INavMeshUpdater.h"
#include "street/Room.h"
#include "street/StreetStandIn.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using streettest::StreetGame;

TEST(RoomGeneratorRules, SpeedLevelFactor) {
    struct Case {
        bool challenge;
        int world;
        int owned;
        float expected;
    };
    // The factor is 1.1^(world - 1) times 1.02^max(1, owned / 3), limited to 1.75. World 3 with 2
    // owned gives 1.21 x 1.02, because 2 / 3 is raised to 1. A challenge gives 1.4 whatever the
    // world.
    const Case cases[] = {
        {true, 100, 0, 1.4f},
        {false, 1, 0, 1.02f},                                   // the exponent is at least 1
        {false, 2, 0, 1.1f * 1.02f},
        {false, 3, 2, 1.21f * 1.02f},
        {false, 1, 9, std::pow(1.02f, 3.0f)},                  // 9 owned: exponent 3
        {false, 1, 4, std::pow(1.02f, 4.0f / 3.0f)},           // computed in floating point
        {false, 6, 0, std::pow(1.1f, 5.0f) * 1.02f},
        {false, 7, 0, 1.75f},                                   // 1.1^6 x 1.02 is about 1.807: capped
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(RoomGenerator::SpeedLevelFactorFor(c.challenge, c.world, c.owned), c.expected, 1e-5f)
            << c.world << " " << c.owned;
    }
}

TEST(RoomGeneratorRules, TutorialApplies) {
    struct Case {
        int world, owned, part;
        bool expected;
    };
    // For world 1 the listed cases come down to owned + part being at most 2: with nothing owned
    // parts 1 and 2 apply, with one object only part 1. Other worlds get no tutorial.
    const Case cases[] = {{1, 0, 1, true},  {1, 0, 2, true},  {1, 0, 3, false}, {1, 1, 1, true},
                          {1, 1, 2, false}, {1, 2, 1, false}, {2, 0, 1, false}, {100, 0, 1, false}};
    for (const Case& c : cases) {
        EXPECT_EQ(RoomGenerator::TutorialApplies(c.world, c.owned, c.part), c.expected) << c.world << c.owned << c.part;
    }
}

// Names of the planned rooms, in order.
std::vector<std::string> Planned() {
    // Needs a street in the world, since the generator instance is read without a check.
    std::vector<std::string> names;
    for (const auto& item : RoomGenerator::instance->roomSequence.sequence) names.push_back(item.room.name);
    return names;
}

// Brings the game up to the master scene only. Each test adds the street itself, after it has
// selected the world or the progress that the plan should be based on.
class RoomGeneratorRun : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(game.Initialised());
        ASSERT_TRUE(game.OpenMaster());
    }
    StreetGame game{"generator"};
};

TEST_F(RoomGeneratorRun, NormalRunPlansFillersBeforeEveryGate) {
    BuildingManager::instance->UpdateSelectedWorld(2);
    // The capture has to start before AddStreet, because the pool sizes and the plan are logged
    // while the street is being added.
    engine::LogCapture log;
    ASSERT_TRUE(game.AddStreet());
    RoomGenerator& generator = *RoomGenerator::instance;
    EXPECT_TRUE(log.ContainsPart("Debug speed factor "));
    EXPECT_TRUE(log.Contains("Common: 33"));
    EXPECT_TRUE(log.Contains("World2: 26"));
    EXPECT_TRUE(log.Contains("Room difficulty distance 280"));
    EXPECT_TRUE(log.ContainsPart("Room pool load time (ms) "));
    EXPECT_TRUE(log.Contains("Rooms generated => " + fmt::format("{}", generator.roomSequence.totalLength)));

    const auto& sequence = generator.roomSequence.sequence;
    ASSERT_FALSE(sequence.empty());
    EXPECT_EQ(sequence[0].room.name, "RoomEmpty");
    EXPECT_FLOAT_EQ(sequence[0].room.length, 60.0f);
    int fillers = 0;
    int drawn = 0;
    // Running sum of the lengths so far. Each room's distanceStart must match it, which proves
    // that the plan has neither gaps nor overlaps.
    float start = 0.0f;
    for (size_t i = 0; i < sequence.size(); ++i) {
        const RoomTemplate& room = sequence[i].room;
        EXPECT_FLOAT_EQ(room.distanceStart, start) << i;
        const float end = start + room.length;
        if (i > 0 && room.name == "RoomEmpty") {
            // For the gate at 500 the filler has to end at 530, whatever its start.
            ++fillers;
            // A filler ends 30 m past the gate it covers.
            EXPECT_NEAR(std::fmod(end - 30.0f, 500.0f), 0.0f, 1e-3f) << i;
        } else if (i > 0) {
            ++drawn;
            // No drawn room straddles a gate.
            const float gate = std::floor(end / 500.0f) * 500.0f;
            // A room from 480 to 520 has gate 500 strictly inside and would fail. One from 460 to
            // 500 only touches the gate and passes.
            EXPECT_FALSE(start < gate && gate < end) << room.name << " " << start << "-" << end;
        }
        start = end;
    }
    EXPECT_EQ(drawn, 50);
    EXPECT_GE(fillers, 1);
    // The 50 drawn rooms plus the empty first one, plus the fillers.
    EXPECT_EQ(generator.roomCounter(), 51 + fillers);
    // Every planned room already has its copy in the pool, still inactive, and nothing is laid
    // before StartRoomGeneration.
    EXPECT_EQ(generator.pool->count(), generator.roomCounter());
    for (const auto& copy : generator.pool->pool()) EXPECT_FALSE(copy->ActiveSelf());
    EXPECT_EQ(generator.currentRooms.size(), 0u);
    EXPECT_FALSE(generator.isEnabled);
}

TEST_F(RoomGeneratorRun, RoomsAreLaidAheadOnePerFrameAndReleasedBehind) {
    BuildingManager::instance->UpdateSelectedWorld(2);
    ASSERT_TRUE(game.AddStreet());
    RoomGenerator& generator = *RoomGenerator::instance;
    const int precreated = generator.pool->count();

    std::vector<int> addFrames;
    std::vector<int> createdFrames;
    std::vector<engine::Ref<Room>> created;
    int frame = 0;
    bool createdWasReady = true;
    // The handler holds references to locals of this test while the event is static, so it has to
    // be removed before they go out of scope. It keeps Refs instead of pointers because a Ref
    // reads as null once its room is destroyed.
    const engine::EventToken token = RoomGenerator::OnRoomCreated.Add([&](Room& room) {
        createdFrames.push_back(frame);
        created.emplace_back(&room);
        createdWasReady = createdWasReady && room.GetGameObject().ActiveInHierarchy() &&
                          room.GetTransform().ChildCount() > 0;
    });
    engine::LogCapture log;
    generator.StartRoomGeneration();
    EXPECT_TRUE(generator.isEnabled);
    // Laying starts at the runner, so the first room begins under the runner's feet rather than at
    // the world origin.
    EXPECT_FLOAT_EQ(generator.farhtestRoomEndZ, game.RunnerZ());
    int addsSeen = 0;
    int maxAddsPerFrame = 0;
    for (frame = 1; frame <= 4000; ++frame) {
        // One frame at a time, so that each log line and each event can be pinned to the frame it
        // came from.
        game.Run(14.0f, 1);
        int adds = 0;
        // The captured log keeps growing, so this counts from its start every time and the
        // difference to addsSeen is what this frame added. The rfind call with position 0 is a
        // test for the prefix.
        for (const auto& line : log.Lines()) adds += line.Text.rfind("Add room ", 0) == 0 ? 1 : 0;
        maxAddsPerFrame = std::max(maxAddsPerFrame, adds - addsSeen);
        for (int i = addsSeen; i < adds; ++i) addFrames.push_back(frame);
        addsSeen = adds;
    }
    RoomGenerator::OnRoomCreated.Remove(token);

    const float runnerZ = game.RunnerZ();
    EXPECT_GT(runnerZ, 900.0f);
    EXPECT_EQ(maxAddsPerFrame, 1);
    // The street must reach the full draw distance ahead of the runner; the metre taken off is
    // tolerance.
    EXPECT_GE(generator.farhtestRoomEndZ, runnerZ + generator.roomDrawDistance - 1.0f);
    EXPECT_TRUE(log.ContainsPart("Add room 0 0 RoomEmpty"));
    // The creation event comes three frames after the room was placed.
    ASSERT_GE(addFrames.size(), 10u);
    // The last room may still be waiting for its event when the loop ends, so one event may be
    // missing.
    ASSERT_GE(createdFrames.size(), addFrames.size() - 1);
    // Events come in the order of placing, which is why the two lists can be compared by index: a
    // room added in frame 10 is announced in frame 13.
    for (size_t i = 0; i < createdFrames.size(); ++i) EXPECT_EQ(createdFrames[i], addFrames[i] + 3) << i;
    EXPECT_TRUE(createdWasReady);

    // Laid rooms run end to end; the ones behind the camera rig were released and destroyed.
    const float cameraZ = ICameraRig::current->CameraRigZ();
    // A negative value means that there is no earlier room to compare with yet.
    float expectedStart = -1.0f;
    for (const auto& ref : generator.currentRooms) {
        ASSERT_NE(ref.Get(), nullptr);
        // A room stays as long as its end is not more than drawDistanceBack behind the camera rig.
        EXPECT_GE(ref->GetTransform().LocalPosition().z + ref->roomLength(), cameraZ - generator.drawDistanceBack);
        if (expectedStart >= 0.0f) {
            EXPECT_NEAR(ref->roomStartZ(), expectedStart, 1e-3f);
        }
        expectedStart = ref->roomEndZ();
    }
    int released = 0;
    for (const auto& ref : created) released += ref.Get() == nullptr ? 1 : 0;
    EXPECT_GT(released, 5);
    // Rooms that were announced and still live must equal the laid rooms minus those not yet
    // announced. With 30 added, 29 announced and 20 released, that is 9 on the left and 10 - 1 on
    // the right.
    EXPECT_EQ(static_cast<int>(created.size()) - released, static_cast<int>(generator.currentRooms.size()) -
                                                            (static_cast<int>(addFrames.size()) - static_cast<int>(created.size())));
    ASSERT_NE(generator.currentRoom.Get(), nullptr);
    EXPECT_TRUE(generator.currentRoom->IsInside(runnerZ));
    EXPECT_EQ(generator.GetCurrentRoomName(), generator.currentRoom->GetGameObject().Name());
    EXPECT_EQ(ICurrentRoom::current, &generator);
    // Laid rooms are taken out of the pool and do not return to it when they are released.
    EXPECT_LT(generator.pool->count(), precreated);

    // The culling test around the camera rig: exactly 3 behind and 80 ahead are not culled.
    engine::GameObject& probe = game.World().CreateObject("Probe");
    const std::pair<float, bool> culled[] = {{-3.0f, false}, {-3.01f, true}, {80.0f, false}, {80.01f, true}, {0.0f, false}};
    for (const auto& [dz, expected] : culled) {
        // Placed relative to the camera rig, because the rig has moved far from the origin by now.
        probe.GetTransform().SetPosition({0.0f, 0.0f, cameraZ + dz});
        EXPECT_EQ(RoomGenerator::IsObjectCulledStatic(probe.GetTransform()), expected) << dz;
    }
}

TEST_F(RoomGeneratorRun, SequenceGrowsBeforeItRunsOut) {
    BuildingManager::instance->UpdateSelectedWorld(3);
    ASSERT_TRUE(game.AddStreet());
    RoomGenerator& generator = *RoomGenerator::instance;
    const int planned = generator.roomCounter();
    engine::LogCapture log;
    generator.StartRoomGeneration();
    // Far enough that more rooms are laid than were planned.
    game.Run(60.0f, 3600);
    EXPECT_TRUE(log.Contains("Generate next sequence"));
    EXPECT_GT(generator.roomCounter(), planned);
    // Fewer than kRoomsLeftBeforeExtend rooms of the first plan were left, so the extension was
    // really needed.
    EXPECT_GT(generator.roomSequenceIterator, planned - RoomGenerator::kRoomsLeftBeforeExtend);
    // The iterator may reach the end of the plan but never pass it.
    EXPECT_LE(generator.roomSequenceIterator, generator.roomCounter());
}

TEST_F(RoomGeneratorRun, WorldOneWithNothingOwnedLaysTheTutorialRoomsFirst) {
    engine::LogCapture log;
    // No world is selected here: a fresh game starts in world 1 with nothing owned.
    ASSERT_TRUE(game.AddStreet());
    EXPECT_TRUE(log.Contains("Tutorial: 11"));
    // Shows that the common pool is not even loaded in this case.
    EXPECT_FALSE(log.ContainsPart("Common: "));
    const std::vector<std::string> names = Planned();
    ASSERT_GE(names.size(), 6u);
    EXPECT_EQ(names[0], "RoomEmpty");
    const std::vector<std::string> tutorial = {"T_1_1_01", "T_1_1_02", "T_1_1_03", "T_1_1_04"};
    EXPECT_EQ(std::vector<std::string>(names.begin() + 1, names.begin() + 5), tutorial);
    // Afterwards the run draws from its own tutorial set again.
    for (size_t i = 5; i < names.size(); ++i) {
        // Fillers for the gates can turn up anywhere after the tutorial rooms.
        if (names[i] == "RoomEmpty") continue;
        EXPECT_EQ(names[i].rfind("T_1_1_", 0), 0u) << names[i];
    }

    RoomGenerator& generator = *RoomGenerator::instance;
    log.Clear();
    generator.StartRoomGeneration();
    game.Run(10.0f, 60);
    // The first tutorial room is laid at 60, right behind the empty first room.
    EXPECT_TRUE(log.ContainsPart("Add room 60 2 T_1_1_01"));
}

TEST_F(RoomGeneratorRun, SecondObjectLoadsCommonRoomsInEasyMode) {
    CityEngine* city = BuildingManager::instance->GetCurrentCity();
    ASSERT_NE(city, nullptr);
    city->IncreaseCityLevel();
    // Must follow the level increase and come before AddStreet, so that the generator sees one
    // owned object when it chooses tutorial and pools.
    BuildingManager::instance->UpdateCurrentCollectible();
    ASSERT_EQ(city->GetObjectsOwned(), 1);
    ASSERT_EQ(BuildingManager::instance->GetLevelProgress(), 1);
    ASSERT_TRUE(game.AddStreet());
    RoomGenerator& generator = *RoomGenerator::instance;
    EXPECT_TRUE(generator.roomAlgo.IsEasyLevels());
    const std::vector<std::string> names = Planned();
    const std::vector<std::string> tutorial = {"T_2_1_01", "T_2_1_02", "T_2_1_03"};
    // With one object owned only the first tutorial part applies, so three fixed rooms are
    // followed by drawn ones.
    EXPECT_EQ(std::vector<std::string>(names.begin() + 1, names.begin() + 4), tutorial);
    for (size_t i = 4; i < names.size(); ++i) {
        if (names[i] == "RoomEmpty") continue;
        EXPECT_EQ(names[i].rfind("C_D01_", 0), 0u) << names[i];
    }
}

TEST_F(RoomGeneratorRun, RestoreEmptiesTheCurrentAndTheNextRoom) {
    BuildingManager::instance->UpdateSelectedWorld(2);
    ASSERT_TRUE(game.AddStreet());
    RoomGenerator& generator = *RoomGenerator::instance;
    generator.StartRoomGeneration();
    // Lets the runner get into a room with at least one more laid behind it, since the restore
    // works on the current and the next room.
    game.Run(12.0f, 400);
    Room* current = generator.currentRoom.Get();
    ASSERT_NE(current, nullptr);
    std::vector<Room*> updated;
    const engine::EventToken token = RoomGenerator::OnRoomUpdated.Add([&](Room& room) { updated.push_back(&room); });
    auto* services = game.World().FindObjectOfType<StreetStandIn>();
    auto* rig = game.World().FindObjectOfType<CameraRigStandIn>();
    ASSERT_NE(services, nullptr);
    ASSERT_NE(rig, nullptr);
    // Counts the rebuilds asked of whoever holds the slot.
    struct MeshUpdates : INavMeshUpdater {
        int calls = 0;
        void UpdateMesh() override { ++calls; }
    } meshUpdates;
    INavMeshUpdater* const updater = INavMeshUpdater::current;
    // Takes the place of the real updater so that the calls can be counted.
    INavMeshUpdater::current = &meshUpdates;
    generator.RestoreGame();
    ASSERT_EQ(updated.size(), 2u);
    EXPECT_EQ(updated[0], current);
    EXPECT_FALSE(current->floor()->IsTrigger());
    EXPECT_TRUE(current->spawnPointsRunner.empty());
    for (engine::Transform* child : current->GetTransform().Children()) {
        // Only the side colliders stay on; obstacles and road parts are switched off.
        EXPECT_EQ(child->GetGameObject().ActiveSelf(), child->GetGameObject().CompareTag("SideCollider"));
    }
    EXPECT_EQ(services->monstersReleased, 2);
    EXPECT_EQ(services->rivalsDeactivated, 1);
    game.Engine().Step();
    // Two rooms were emptied, but one rebuild serves both. It is counted after a further step.
    EXPECT_EQ(meshUpdates.calls, 1);
    // The former updater goes back because meshUpdates ends with this test.
    INavMeshUpdater::current = updater;
    EXPECT_EQ(rig->playCamCalls, 1);

    // With no room after the current one the restore still runs, on the one room it has.
    updated.clear();
    while (generator.currentRooms.size() > 1) {
        // The room has to be destroyed explicitly, as pop_back only drops the reference to it.
        generator.currentRooms.back()->DoDestroy();
        generator.currentRooms.pop_back();
    }
    // The room that was current may have been destroyed in the loop, so the only one left takes
    // over.
    generator.currentRoom = generator.currentRooms.front();
    engine::LogCapture log;
    generator.RestoreGame();
    EXPECT_EQ(updated.size(), 1u);
    EXPECT_TRUE(log.Contains("RoomGenerator: restore without a room after the current one"));
    game.Engine().Step();
    RoomGenerator::OnRoomUpdated.Remove(token);
}

TEST_F(RoomGeneratorRun, RoomEndingAtAGateGetsNoFillerAndLaterGatesStillDo) {
    BuildingManager::instance->UpdateSelectedWorld(2);
    ASSERT_TRUE(game.AddStreet());
    RoomGenerator& generator = *RoomGenerator::instance;
    // A fresh plan of 40 m rooms after a 20 m first room: the twelfth room ends exactly at the
    // 500 m gate, the 1000 m gate falls inside the room from 980 m.
    generator.roomSequence = RoomSeqeuence{};
    // Planning in AddStreet has already moved the marker on, so it is put back to the first gate.
    generator.marker = 500.0f;
    generator.firstRoomStartDistance = 20.0f;
    // Makes every drawn room the same 40 m template, so all positions can be worked out by hand.
    generator.testRooms = {"Rooms/Common/C_D01_01"};
    generator.GenerateNextRoomSequence(30, true);
    std::vector<std::pair<float, float>> fillers;
    const auto& sequence = generator.roomSequence.sequence;
    for (size_t i = 1; i < sequence.size(); ++i) {
        if (sequence[i].room.name == "RoomEmpty") fillers.emplace_back(sequence[i].room.distanceStart, sequence[i].room.length);
    }
    // 20 + 12 x 40 = 500 touches the first gate and needs no filler. Twelve more rooms reach 980,
    // where the next would span 980 to 1020, so a filler of 1000 + 30 - 980 = 50 m comes first.
    ASSERT_EQ(fillers.size(), 1u);
    EXPECT_FLOAT_EQ(fillers[0].first, 980.0f);
    EXPECT_FLOAT_EQ(fillers[0].second, 50.0f);  // ends 30 m past the gate
    // The marker moves past both gates, also past the one that got no filler.
    EXPECT_FLOAT_EQ(generator.marker, 1500.0f);
}

TEST_F(RoomGeneratorRun, UnreadableTemplateBecomesAnEmptyStretch) {
    BuildingManager::instance->UpdateSelectedWorld(2);
    ASSERT_TRUE(game.AddStreet());
    RoomGenerator& generator = *RoomGenerator::instance;
    const int before = generator.roomCounter();
    const float length = generator.roomSequence.totalLength;
    generator.testRooms = {"Rooms/NoSuchRoom"};
    engine::LogCapture log;
    generator.GenerateNextRoomSequence(1, false);
    EXPECT_TRUE(log.Contains("RoomGenerator: room template Rooms/NoSuchRoom: missing template"));
    // At least one more, since a gate filler may be planned in front of the room.
    ASSERT_GE(generator.roomCounter(), before + 1);
    const RoomTemplate& last = generator.roomSequence.At(generator.roomCounter() - 1);
    EXPECT_EQ(last.name, "RoomEmpty");
    EXPECT_FLOAT_EQ(last.length, RoomGenerator::kMissingRoomLength);
    EXPECT_GE(generator.roomSequence.totalLength, length + RoomGenerator::kMissingRoomLength);
}

// One daily-challenge run from a fresh install, its planned rooms by name.
std::vector<std::string> ChallengeRun(const char* tag, bool& activeDuringRun) {
    // The game is local, so each call starts from nothing and takes everything down again on
    // return. The names are copied out before that.
    StreetGame game(tag);
    // EXPECT instead of ASSERT, because the fatal macros can't be used in a function that returns
    // a value.
    EXPECT_TRUE(game.Initialised());
    EXPECT_TRUE(game.OpenMaster());
    BuildingManager::instance->SelectDailyChallenge();
    EXPECT_TRUE(game.AddStreet());
    auto* challenge = game.World().FindObjectOfType<DailyChallengeStandIn>();
    activeDuringRun = challenge != nullptr && challenge->active;
    EXPECT_TRUE(MyRandom::HasSeed(1));
    EXPECT_TRUE(MyRandom::HasSeed(5));
    EXPECT_FLOAT_EQ(RoomGenerator::speedLevelFactor(), 1.4f);
    return Planned();
}

TEST(RoomGeneratorChallenge, SameSeedTextPlansTheSameStreet) {
    bool firstActive = false;
    bool secondActive = false;
    const std::vector<std::string> first = ChallengeRun("challenge1", firstActive);
    const std::vector<std::string> second = ChallengeRun("challenge2", secondActive);
    EXPECT_TRUE(firstActive);
    EXPECT_TRUE(secondActive);
    // 95 rooms and the empty first room; the challenge has no gates, so no fillers.
    ASSERT_EQ(first.size(), 96u);
    // The runs differ only in their tag, so an equal order shows that the plan depends on the
    // seeds alone.
    EXPECT_EQ(first, second);
    int levelRooms = 0;
    for (const std::string& name : first) levelRooms += name.rfind("W", 0) == 0 ? 1 : 0;
    // Every third of 95 draws would be 31; the lower limit leaves room for draws that fall back to
    // the common pool.
    EXPECT_GT(levelRooms, 20);  // every third draw from the merged world pools
    EXPECT_FALSE(MyRandom::HasSeed(1));  // the seeds go with the generator
}

} // namespace
