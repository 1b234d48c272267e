// The room index and every room template it names, as committed under assets/: each entry must
// name a template that loads, whose Room fields mirror the entry and whose floor follows the ground
// layout; and the pools must hold enough rooms that no difficulty band runs dry.
#include "StreetGame.h"

#include "core/Level.h"
#include "engine/assets/Resources.h"
#include "engine/components/BoxCollider.h"
#include "engine/log/LogCapture.h"
#include "engine/scene/TemplateLoader.h"
#include "street/DataRoomIndex.h"
#include "street/Room.h"
#include "street/RoomAlgo.h"
#include "street/RoomTemplate.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <map>
#include <set>

namespace {

using streettest::StreetGame;

// A closed list: an entry with any other group fails the validity test, so a new group has to be
// added here too.
const std::set<std::string> kGroups = {"Common", "World1", "World2", "World3", "Tutorial"};

class RoomIndexTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(game.Initialised());
        index = game.Engine().GetResources().Load<DataRoomIndex>(DataRoomIndex::kResourcePath);
        ASSERT_NE(index, nullptr) << "RoomIndex is missing or not a DataRoomIndex";
        // An empty index would let the loops over its entries pass without checking anything, so
        // the setup stops here.
        ASSERT_FALSE(index->index.empty());
    }
    StreetGame game{"index"};
    const DataRoomIndex* index = nullptr;
};

TEST_F(RoomIndexTest, EveryEntryIsCompleteAndValid) {
    // A parsed entry cannot show whether a field was absent or just held its default, so presence
    // is checked on the raw JSON.
    const nlohmann::json* raw = game.Engine().GetResources().LoadJson(DataRoomIndex::kResourcePath);
    ASSERT_NE(raw, nullptr);
    const char* fields[] = {"asset", "path", "group", "difficulty", "excludeFromChallenge", "tutorialLevel", "length"};
    std::set<std::string> names;
    for (size_t i = 0; i < raw->at("index").size(); ++i) {
        const nlohmann::json& entry = raw->at("index")[i];
        // An entry without an asset is still named in failures, by its position: "#3" for the
        // fourth.
        const std::string name = entry.value("asset", "#" + std::to_string(i));
        for (const char* field : fields) EXPECT_TRUE(entry.contains(field)) << name << ": no field " << field;
    }
    for (const DataRoomIndex::Index& entry : index->index) {
        const std::string& name = entry.asset;
        EXPECT_FALSE(name.empty()) << "an entry without asset";
        // Duplicates are judged by the full resource path, so the same asset name under two
        // different paths is allowed.
        EXPECT_TRUE(names.insert(entry.ResourcePath()).second) << name << ": listed twice";
        EXPECT_TRUE(kGroups.count(entry.group)) << name << ": unknown group " << entry.group;
        EXPECT_GE(entry.difficulty, 1) << name;
        EXPECT_LE(entry.difficulty, 10) << name;
        EXPECT_TRUE(entry.path.empty() || entry.path.back() == '/') << name << ": path " << entry.path;
        EXPECT_GT(entry.length, 0.0f) << name;
        if (entry.group == "Tutorial") {
            // Both parts of a tutorial level such as "1-2" must be at least 1; entries of other
            // groups must leave the field empty.
            const Level level = Level::Parse(entry.tutorialLevel);
            EXPECT_GE(level.world, 1) << name << ": tutorialLevel " << entry.tutorialLevel;
            EXPECT_GE(level.level, 1) << name << ": tutorialLevel " << entry.tutorialLevel;
        } else {
            EXPECT_TRUE(entry.tutorialLevel.empty()) << name;
        }
    }
}

TEST_F(RoomIndexTest, EveryTemplateLoadsAndMirrorsItsEntry) {
    engine::Resources& resources = game.Engine().GetResources();
    engine::TemplateLoader& loader = game.Engine().Templates();
    for (const DataRoomIndex::Index& entry : index->index) {
        const std::string path = entry.ResourcePath();
        std::string error;
        const std::optional<RoomTemplate> room = RoomTemplate::Read(resources, path, &error);
        // The template is dereferenced below, so an unreadable one ends the test; mere mismatches
        // are only recorded and the loop goes on to the next room.
        ASSERT_TRUE(room.has_value()) << path << ": " << error;
        EXPECT_EQ(room->name, entry.asset) << path;
        EXPECT_FLOAT_EQ(room->length, entry.length) << path << ": index length differs from the floor";
        EXPECT_FLOAT_EQ(room->offset, 0.0f) << path << ": a room starts at its origin";

        // A new capture for each entry ties every warning or error to the template being
        // instantiated.
        engine::LogCapture log;
        engine::TemplateLoader::Options options;
        // The copy stays inactive, so its components do not start up and the fields compared below
        // are the ones that were loaded.
        options.Active = false;
        engine::GameObject* copy = loader.Instantiate(path, options);
        ASSERT_NE(copy, nullptr) << path;
        for (const auto& line : log.Lines()) {
            if (line.Level != engine::LogLevel::Info) {
                ADD_FAILURE() << path << ": " << line.Text;
            }
        }
        const Room* component = copy->GetComponent<Room>();
        ASSERT_NE(component, nullptr) << path;
        EXPECT_EQ(component->difficulty, entry.difficulty) << path;
        EXPECT_EQ(component->tutorialLevel, entry.tutorialLevel) << path;
        EXPECT_EQ(component->excludeFromChallenge, entry.excludeFromChallenge) << path;

        // The ground: the floor on layer 23, a trigger, its top at y = 0; the road under RoadRoot.
        const engine::BoxCollider* floor = component->floor();
        ASSERT_NE(floor, nullptr) << path;
        EXPECT_EQ(copy->Layer(), 23) << path;
        EXPECT_TRUE(floor->IsTrigger()) << path;
        // The top is the centre plus half the height: a floor 2 high needs its centre at y = -1.
        EXPECT_NEAR(floor->Center().y + floor->Size().y * 0.5f, 0.0f, 1e-4f) << path;
        engine::Transform* road = copy->GetTransform().Find("RoadRoot");
        ASSERT_NE(road, nullptr) << path << ": no RoadRoot";
        EXPECT_EQ(road->GetGameObject().Tag(), "RoadRoot") << path;
        std::vector<engine::BoxCollider*> boxes;
        // The copy is inactive, so the search has to include inactive objects to find the boxes.
        road->GetGameObject().GetComponentsInChildren<engine::BoxCollider>(boxes, true);
        float groundArea = 0.0f;
        for (const engine::BoxCollider* box : boxes) {
            if (box->GetGameObject().Name() != "Ground") continue;
            EXPECT_EQ(box->GetGameObject().Layer(), 23) << path;
            // Here the object's local height carries the offset, not the collider's centre: a box
            // 1 high sits at y = -0.5.
            EXPECT_NEAR(box->GetTransform().LocalPosition().y + box->Size().y * 0.5f, 0.0f, 1e-4f) << path;
            groundArea += box->Size().x * box->Size().z;
        }
        EXPECT_GT(groundArea, 0.0f) << path << ": no ground";
        // Pieces that fill the floor without overlap add up to its area at most. On a floor of 20
        // by 30, two pieces of 20 by 15 give 600 and pass, while two of 20 by 16 give 640 and
        // fail. A smaller total is accepted, so gaps in the ground are allowed.
        EXPECT_LE(groundArea, floor->Size().x * floor->Size().z + 1e-2f) << path << ": ground overlaps itself";
        game.World().Destroy(*copy);
    }
    // This test steps no frames, so the end-of-frame work is run by hand to finish the destroys
    // requested in the loop.
    game.World().RunEndOfFrame();
}

// These templates are looked up by fixed paths and not through the index, so the tests over its
// entries do not vouch for them.
TEST_F(RoomIndexTest, TheEmptyRoomAndTheGeneratedTemplatesExist) {
    engine::Resources& resources = game.Engine().GetResources();
    std::string error;
    const auto empty = RoomTemplate::Read(resources, "Rooms/RoomEmpty", &error);
    ASSERT_TRUE(empty.has_value()) << error;
    EXPECT_FLOAT_EQ(empty->offset, 0.0f);
    EXPECT_TRUE(resources.Exists("SpawnPoints/SpawnPointEnemy", engine::ResourceKind::Template));
}

// Candidates of a pool inside a band: after the three rooms the bar holds back, two must remain.
int CountInBand(const std::vector<const DataRoomIndex::Index*>& pool, const RoomAlgo::Band& band) {
    int count = 0;
    // Both ends of the band count: a band of 2-4 takes difficulties 2, 3 and 4.
    for (const auto* entry : pool) count += entry->difficulty >= band.min && entry->difficulty <= band.max ? 1 : 0;
    return count;
}

TEST_F(RoomIndexTest, NoBandRunsDryAfterTheBar) {
    constexpr int kBarred = RoomAlgo::IGNORE_SAMEROOM_FOR - 1;
    std::map<std::string, std::vector<const DataRoomIndex::Index*>> pools;
    for (const DataRoomIndex::Index& entry : index->index) {
        pools[entry.group].push_back(&entry);
        // An entry can sit in two pools: a World2 room that is not excluded counts for World2 and
        // again for Challenge. The pools hold pointers into the index, which stays unchanged
        // throughout the test.
        if (entry.group.rfind("World", 0) == 0 && !entry.excludeFromChallenge) pools["Challenge"].push_back(&entry);
        if (entry.group == "Common" && !entry.excludeFromChallenge) pools["CommonChallenge"].push_back(&entry);
    }
    RoomAlgo algo;
    const float distances[] = {0.0f, 450.0f, 750.0f, 1050.0f, 1350.0f, 1800.0f};
    for (const char* group : {"Common", "World1", "World2", "World3", "Challenge", "CommonChallenge"}) {
        for (const int cooldown : {0, 3}) {
            // The same RoomAlgo serves all the pools, so the cooldown is set before its bands are
            // read. Six distances and two cooldowns give twelve checks for each pool.
            algo.cooldown = cooldown;
            for (const float d : distances) {
                const RoomAlgo::Band band = algo.GetDifficultyBand(d);
                // Three barred rooms plus two left over means at least five candidates. A pool
                // with no entries is created empty by the lookup and fails with 0 - 3 = -3.
                EXPECT_GE(CountInBand(pools[group], band) - kBarred, 2)
                    << group << " band " << band.min << "-" << band.max << " at " << d << " m";
            }
        }
    }
    // The band holds difficulty 1 alone, and five is again the three barred rooms plus two to
    // choose from.
    EXPECT_GE(CountInBand(pools["Common"], {1, 1}), 5) << "easy mode has no fallback";
}

TEST_F(RoomIndexTest, TutorialSetsExistForTheFirstObjects) {
    std::map<std::string, int> sets;
    for (const DataRoomIndex::Index& entry : index->index) {
        if (entry.group == "Tutorial") ++sets[entry.tutorialLevel];
    }
    // A level without any tutorial rooms reads as 0 from the map and fails like one with a single
    // room.
    for (const char* level : {"1-1", "1-2", "2-1"}) EXPECT_GE(sets[level], 2) << "tutorial set " << level;
}

} // namespace
