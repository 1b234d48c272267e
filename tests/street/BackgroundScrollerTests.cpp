/*
 * Drives a scroller that keeps a fixed row of road tiles around a moving rig by sending tiles left
 * behind to the front, and dresses them with buildings, balloons and props from pools. The fixture
 * publishes its rig and day through static pointers, which has to happen before Build assembles
 * and activates the scene. Tests then advance rig.z, step the game and compare the tiles, pools,
 * sky and fog with the environment data. Room events are raised by hand to check which side
 * buildings get hidden.
 */
#include "SceneryFixture.h"

#include "core/MyRandom.h"
#include "data/DataBalloonSet.h"
#include "engine/components/BoxCollider.h"
#include "engine/components/MeshRenderer.h"
#include "engine/log/LogCapture.h"
#include "run/CameraSkybox.h"
#include "street/BackgroundScroller.h"
#include "street/ExtendMeshBounds.h"
#include "street/IChallengeDayIndex.h"
#include "street/RoadTile.h"
#include "street/Room.h"
#include "street/RoomGenerator.h"
#include "street/SidewalkProp.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

namespace {

using streettest::FakeRig;
using streettest::SceneryGame;

// A day the test sets itself. It must be set before Build, since the look is picked while the
// scenery is set up.
class FixedDay : public IChallengeDayIndex {
public:
    int day = 0;
    [[nodiscard]] int GetDayIndex() const override { return day; }
};

// The scenery as the run scene holds it: three road tiles, a ground plane, a sky camera and the
// scroller, with a rig the test moves.
class BackgroundScrollerTest : public ::testing::Test {
protected:
    static constexpr float kTileLength = 20.0f;

    void SetUp() override {
        ASSERT_TRUE(game.Initialised());
        ICameraRig::current = &rig;
        IChallengeDayIndex::current = &day;
    }
    void TearDown() override {
        // Members are destroyed in reverse order, so rig and day go before game. Clearing the
        // pointers here keeps objects torn down with the game from reaching either one through
        // them.
        ICameraRig::current = nullptr;
        IChallengeDayIndex::current = nullptr;
    }

    const DataLevelEnv& Env(const char* name) {
        const DataLevelEnv* env = game.Assets().Load<DataLevelEnv>(std::string("LevelEnvs/") + name);
        EXPECT_NE(env, nullptr) << name;
        // A static fallback, so that a missing asset is reported as a failure and the returned
        // reference still refers to a living object.
        static const DataLevelEnv kNone;
        return env != nullptr ? *env : kNone;
    }

    BackgroundScroller& Build(const DataLevelEnv& env, int extraTiles = 15) {
        engine::GameObject& skyObject = game.World().CreateObject("SkyCamera");
        sky = skyObject.AddComponent<engine::Camera>();
        skyObject.AddComponent<CameraSkybox>();
        // Created inactive, so the scroller does not start until its environment, ground and first
        // tiles are in place; SetActive below sets it going.
        engine::GameObject& root = game.World().CreateObject("Scenery", nullptr, false);
        engine::GameObject& tiles = game.World().CreateObject("Tiles", &root.GetTransform());
        ground = &game.World().CreateObject("GroundPlane", &root.GetTransform());
        auto* scroller = root.AddComponent<BackgroundScroller>();
        scroller->SetEnvironment(env);
        scroller->tileCount = extraTiles;
        scroller->groundPlane.Reset(ground);
        for (int i = 0; i < 3; ++i) {
            engine::GameObject* tile = game.Loader().Instantiate("Street/RoadTile", &tiles.GetTransform(), false);
            EXPECT_NE(tile, nullptr);
            // Tile centres go to z = -10, 10 and 30, so with a length of 20 the tiles meet end to
            // end from -20 to 40.
            tile->GetTransform().SetPosition({0.0f, 0.0f, -10.0f + kTileLength * static_cast<float>(i)});
            scroller->backgrounds0.emplace_back(tile->GetComponent<RoadTile>());
        }
        root.SetActive(true);
        game.Step(2);
        return *scroller;
    }

    static std::vector<RoadTile*> Tiles(const BackgroundScroller& scroller) {
        std::vector<RoadTile*> tiles;
        for (const auto& ref : scroller.backgrounds) tiles.push_back(ref.Get());
        return tiles;
    }
    static int Buildings(const BackgroundScroller& scroller) {
        int count = 0;
        for (RoadTile* tile : Tiles(scroller)) {
            for (auto* ref : {&tile->currentBuildingLeft, &tile->currentBuildingRight}) {
                // A building hidden by a room still exists but is inactive, and is not counted.
                // With 18 tiles and two sides the count can reach 36.
                if (ref->Exists() && ref->Get()->ActiveSelf()) ++count;
            }
        }
        return count;
    }

    SceneryGame game{"scroller"};
    FakeRig rig;
    FixedDay day;
    engine::Camera* sky = nullptr;
    engine::GameObject* ground = nullptr;
};

TEST_F(BackgroundScrollerTest, LaysTilesEndToEndAndLeapfrogsThem) {
    BackgroundScroller& scroller = Build(Env("Env1"));
    const std::vector<RoadTile*> tiles = Tiles(scroller);
    // The three tiles placed by Build and the 15 extra ones.
    ASSERT_EQ(tiles.size(), 18u);
    for (size_t i = 0; i < tiles.size(); ++i) {
        EXPECT_FLOAT_EQ(tiles[i]->GetTransform().Position().z, -10.0f + kTileLength * static_cast<float>(i)) << i;
    }
    // Pools hold a model for every slot: ceil(36 / models) copies of each.
    const DataLevelEnv& env = scroller.levelEnv();
    // Division rounded up: 10 models would give (36 + 9) / 10 = 4 copies of each, 40 in all, with
    // 36 standing and 4 left in the pool. The building list must not be empty.
    const int perBuilding = (36 + static_cast<int>(env.buildings.size()) - 1) / static_cast<int>(env.buildings.size());
    // Standing and pooled models together make up the whole stock, so none was lost or made twice.
    EXPECT_EQ(Buildings(scroller) + static_cast<int>(scroller.buildingsCache->models().size()),
              perBuilding * static_cast<int>(env.buildings.size()));
    EXPECT_EQ(Buildings(scroller), 36);
    for (const auto& model : scroller.buildingsCache->models()) EXPECT_NE(model->GetComponent<ExtendMeshBounds>(), nullptr);
    for (const auto& model : scroller.propsCache->models()) EXPECT_NE(model->GetComponent<SidewalkProp>(), nullptr);

    std::set<const RoadTile*> jumped;
    for (int frame = 0; frame < 400; ++frame) {
        std::vector<float> before;
        for (RoadTile* tile : tiles) before.push_back(tile->GetTransform().Position().z);
        // 400 frames of 2 units make 800, more than two rounds of the 360 unit row, so every tile
        // has to jump.
        rig.z += 2.0f;
        game.Step();
        for (size_t i = 0; i < tiles.size(); ++i) {
            const float moved = tiles[i]->GetTransform().Position().z - before[i];
            if (moved == 0.0f) continue;
            // A tile either stays put or leaps the whole row, 18 * 20 = 360, which lands it one
            // tile length beyond the one in front.
            EXPECT_FLOAT_EQ(moved, 18.0f * kTileLength);
            jumped.insert(tiles[i]);
        }
        // Tiles always cover the street from behind the rig to far ahead, without gaps.
        std::vector<float> zs;
        for (RoadTile* tile : tiles) zs.push_back(tile->GetTransform().Position().z);
        std::sort(zs.begin(), zs.end());
        for (size_t i = 1; i < zs.size(); ++i) ASSERT_FLOAT_EQ(zs[i] - zs[i - 1], kTileLength);
        ASSERT_GE(zs.front() + kTileLength * 0.5f, rig.z - scroller.backDrawDistance - kTileLength);
        // The rear tile must begin at or behind the back draw line, or a hole would show there.
        // The check above bounds the other side: that tile may not trail the line by more than one
        // extra length.
        ASSERT_LE(zs.front() - kTileLength * 0.5f, rig.z - scroller.backDrawDistance);
    }
    EXPECT_EQ(jumped.size(), 18u);
    EXPECT_FLOAT_EQ(ground->GetTransform().Position().z, rig.z - BackgroundScroller::kGroundPlaneBehind);
    // Recycled tiles carry buildings again, and props only at their placements.
    EXPECT_EQ(Buildings(scroller), 36);
    for (RoadTile* tile : tiles) {
        for (auto* ref : {&tile->currentPropLeft, &tile->currentPropRight}) {
            if (!ref->Exists()) continue;
            const engine::Transform* parent = ref->Get()->GetTransform().Parent();
            ASSERT_NE(parent, nullptr);
            // rfind with position 0 looks only at the start of the name, so this tests for the
            // prefix.
            EXPECT_EQ(parent->GetGameObject().Name().rfind("Prop", 0), 0u) << parent->GetGameObject().Name();
        }
    }
}

TEST_F(BackgroundScrollerTest, EnvironmentWithoutBuildingsIsLoggedAndStaysBare) {
    engine::LogCapture log;
    // A copy, so clearing the list leaves the loaded asset as it was for other users.
    DataLevelEnv env = Env("Env1");
    env.buildings.clear();
    BackgroundScroller& scroller = Build(env);
    EXPECT_TRUE(log.Contains(BackgroundScroller::kNoBuildingsLog));
    EXPECT_FALSE(scroller.hasBuildings());
    for (int frame = 0; frame < 300; ++frame) {
        rig.z += 2.0f;
        game.Step();
    }
    // The rig has gone 600 units, more than a full round, so tiles have been recycled without
    // gaining a building.
    EXPECT_EQ(Buildings(scroller), 0);
    EXPECT_FALSE(log.ContainsPart("OUT OF CACHE"));
    // No variants: the developer reload does nothing.
    scroller.ReloadRoads();
    // The counter staying at 0 shows that the reload gave up before choosing a look.
    EXPECT_EQ(scroller.temptest, 0);
}

TEST_F(BackgroundScrollerTest, SkyWorldHangsBalloonsBelowAndDropsSidewalks) {
    const DataLevelEnv& env = Env("EnvSkyWorld");
    ASSERT_TRUE(env.skyWorld);
    ASSERT_TRUE(env.hasBalloons);
    ASSERT_FALSE(env.roadMaterials.empty());
    // The day is left at 0, which picks the first look, so its balloon set is the one to expect.
    const DataBalloonSet* set = game.Assets().Load<DataBalloonSet>(DataBalloonSet::PathOf(env.roadMaterials[0].balloonSetId));
    ASSERT_NE(set, nullptr);
    BackgroundScroller& scroller = Build(env);
    EXPECT_TRUE(scroller.IsSkyWorld());
    EXPECT_EQ(IStreetEnvironment::current, &scroller);
    std::set<std::string> balloonNames;
    for (const auto& ref : set->balloons) balloonNames.insert(engine::Resources::AssetName(ref.Path()));
    for (RoadTile* tile : Tiles(scroller)) {
        EXPECT_FLOAT_EQ(tile->buildingFillRate, set->fillRate);
        EXPECT_TRUE(tile->roadGroundBox->ActiveSelf());
        for (const auto& sidewalk : tile->sidewalks) EXPECT_FALSE(sidewalk->ActiveSelf());
        for (auto* ref : {&tile->currentBuildingLeft, &tile->currentBuildingRight}) {
            if (!ref->Exists()) continue;
            EXPECT_EQ(balloonNames.count(ref->Get()->Name()), 1u) << ref->Get()->Name();
            // The left anchor's height serves for both sides, so this also expects the two anchors
            // to be level.
            EXPECT_FLOAT_EQ(ref->Get()->GetTransform().LocalPosition().y,
                            tile->buildingLeft->GetTransform().LocalPosition().y - RoadTile::kSkyWorldBuildingDrop);
        }
    }
    // Over many resets about the fill rate of the slots get a balloon.
    int filled = 0, slots = 0;
    for (int frame = 0; frame < 1800; ++frame) {
        rig.z += 2.0f;
        game.Step();
        // In 180 frames the rig covers 360 units, one full round, so each sample sees tiles
        // dressed anew since the last. Ten samples of 36 slots give 360 in all.
        if (frame % 180 == 0) {
            filled += Buildings(scroller);
            slots += 36;
        }
    }
    const float share = static_cast<float>(filled) / static_cast<float>(slots);
    // With 360 independent slots the standard deviation of the share is at most about 0.026, so
    // 0.12 leaves room for chance and still catches a wrong rate.
    EXPECT_NEAR(share, set->fillRate, 0.12f);
}

TEST_F(BackgroundScrollerTest, DayIndexPicksTheVariantAndReloadCyclesThem) {
    const DataLevelEnv& env = Env("EnvChallenge");
    ASSERT_EQ(env.roadMaterials.size(), 3u);
    ASSERT_TRUE(env.hasBalloons);
    day.day = 7; // 7 mod 3: the second look
    BackgroundScroller& scroller = Build(env);
    const DataLevelEnv::RoadSkyMaterial& second = env.roadMaterials[1];
    for (RoadTile* tile : Tiles(scroller)) EXPECT_EQ(tile->road->material, second.roadMaterial.Path());
    EXPECT_FLOAT_EQ(sky->backgroundColor.r, second.skyColor.r);
    EXPECT_FLOAT_EQ(sky->backgroundColor.b, second.skyColor.b);
    const auto& fog = game.World().Service<engine::RenderSystem>()->Settings().Fog;
    EXPECT_FLOAT_EQ(fog.Color.g, second.skyColor.g);
    EXPECT_FLOAT_EQ(fog.Start, env.fogStartDistance);
    EXPECT_FLOAT_EQ(fog.End, env.fogEndDistance);
    const DataBalloonSet* set = game.Assets().Load<DataBalloonSet>(DataBalloonSet::PathOf(second.balloonSetId));
    ASSERT_NE(set, nullptr);
    std::set<std::string> balloonNames;
    for (const auto& ref : set->balloons) balloonNames.insert(engine::Resources::AssetName(ref.Path()));
    // The pool holds balloons alone here: they replace the buildings rather than mix with them.
    for (const auto& model : scroller.buildingsCache->models()) EXPECT_EQ(balloonNames.count(model->Name()), 1u);

    // The developer reload walks the looks from the first; the third has no balloon set, so the
    // city's buildings stand in.
    for (int step = 0; step < 4; ++step) {
        // A fresh capture for each reload, so a message is blamed on the step that caused it.
        engine::LogCapture log;
        scroller.ReloadRoads();
        game.Step(2);
        // Steps 0 to 3 expect looks 0, 1, 2 and 0 again. The reload follows its own counter, so
        // the day's choice of the second look does not shift the order.
        const DataLevelEnv::RoadSkyMaterial& look = env.roadMaterials[static_cast<size_t>(step % 3)];
        for (RoadTile* tile : Tiles(scroller)) EXPECT_EQ(tile->road->material, look.roadMaterial.Path()) << step;
        EXPECT_FLOAT_EQ(sky->backgroundColor.r, look.skyColor.r) << step;
        EXPECT_GT(Buildings(scroller), 0) << step;
        EXPECT_FALSE(log.ContainsPart("OUT OF CACHE")) << step;
    }
    // The counter itself is not wrapped; only the index taken from it is.
    EXPECT_EQ(scroller.temptest, 4);
}

TEST_F(BackgroundScrollerTest, RoomsThatClipSidePropsHideTheScenery) {
    BackgroundScroller& scroller = Build(Env("Env1"));
    ASSERT_TRUE(scroller.levelEnv().clipSidePropsEnabled);
    engine::GameObject& roomObject = game.World().CreateObject("Room", nullptr, false);
    roomObject.GetTransform().SetPosition({0.0f, 0.0f, 40.0f});
    // Centred on z = 40 and 40 long, the box spans z = 20 to 60, the range tested below.
    roomObject.AddComponent<engine::BoxCollider>()->SetSize({18.0f, 1.0f, 40.0f});
    Room& room = *roomObject.AddComponent<Room>();
    room.clipSideProps = true;
    // No frame is stepped before the checks, so the handler must hide the buildings during the
    // call itself.
    RoomGenerator::OnRoomCreated.Raise(room);
    for (RoadTile* tile : Tiles(scroller)) {
        const float z = tile->buildingLeft->GetTransform().Position().z;
        const bool inside = z >= 20.0f && z <= 60.0f;
        for (auto* ref : {&tile->currentBuildingLeft, &tile->currentBuildingRight}) {
            if (ref->Exists()) {
                // Clipped buildings are switched off but stay attached to their tile.
                EXPECT_EQ(ref->Get()->ActiveSelf(), !inside) << z;
            }
        }
    }
    // A room that does not clip leaves everything standing.
    room.clipSideProps = false;
    // Counted while the clipped buildings are still hidden, so an equal count afterwards means the
    // update neither hid more nor brought those back.
    const int before = Buildings(scroller);
    RoomGenerator::OnRoomUpdated.Raise(room);
    EXPECT_EQ(Buildings(scroller), before);
}

} // namespace
