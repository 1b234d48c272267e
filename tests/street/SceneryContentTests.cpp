/*
 * Checks the street's data by loading it: each environment's template paths are instantiated,
 * their renderers collected, and the material named by each renderer loaded in turn. Flags
 * gathered over the loop prove that the environments together reach the different branches of the
 * scenery. A second test joins worlds to environments by id, and a third runs the scenery and
 * border templates for three frames and inspects the singletons they set up. Two tests hold a log
 * capture from start to end, so a warning or error logged on the way fails them even when the
 * objects look right.
 */
#include "SceneryFixture.h"

#include "data/DataBalloonSet.h"
#include "data/DataWorld.h"
#include "engine/components/MaterialRecord.h"
#include "engine/components/MeshRenderer.h"
#include "engine/log/LogCapture.h"
#include "street/BackgroundScroller.h"
#include "street/BorderManager.h"
#include "street/RoadTile.h"
#include "street/WorldCurver.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

using streettest::SceneryGame;

// Gives the text of the lines that are not Info, one per row, so an empty string means nothing was
// reported. Comparing that string with "" makes a failing test print the messages themselves,
// which a count would not.
std::string Problems(const engine::LogCapture& log) {
    std::string problems;
    for (const engine::CapturedLine& line : log.Lines()) {
        if (line.Level != engine::LogLevel::Info) problems += line.Text + "\n";
    }
    return problems;
}

// GoogleTest builds a new fixture for each test, so the engine and its world are not shared
// between tests.
class SceneryContentTest : public ::testing::Test {
protected:
    // A fatal failure in SetUp keeps the test body from running, so the tests use the engine's
    // services without checking again.
    void SetUp() override { ASSERT_TRUE(game.Initialised()); }

    // Instantiates the template and checks every renderer under it draws a material that exists
    // (and follows the bend when asked).
    void CheckTemplate(const std::string& path, bool bent) {
        // The helpers are called from many loops; the trace adds the template path to a failure,
        // and CheckMaterial adds the material path below it.
        SCOPED_TRACE(path);
        ASSERT_FALSE(path.empty());
        engine::GameObject* copy = game.Loader().Instantiate(path, nullptr, false);
        // A fatal failure returns from this helper alone. The caller's loop goes on, so one run
        // reports several broken templates.
        ASSERT_NE(copy, nullptr);
        std::vector<engine::MeshRenderer*> renderers;
        copy->GetComponentsInChildren<engine::MeshRenderer>(renderers, true);
        // Without this a template with no renderers would pass, since the loop below would have
        // nothing to check.
        EXPECT_FALSE(renderers.empty());
        for (const engine::MeshRenderer* renderer : renderers) CheckMaterial(renderer->material, bent);
        // The copy goes before the next template is made, so the copies do not pile up in the
        // world.
        game.World().Destroy(*copy);
    }
    void CheckMaterial(const std::string& path, bool bent) {
        SCOPED_TRACE(path);
        const engine::MaterialRecord* material = game.Assets().Load<engine::MaterialRecord>(path);
        ASSERT_NE(material, nullptr);
        // False makes no demand: a material that bends passes as well.
        if (bent) {
            EXPECT_TRUE(material->worldBent);
        }
    }

    SceneryGame game{"content"};
};

TEST_F(SceneryContentTest, EveryEnvironmentAndWhatItNamesLoads) {
    // Capturing starts before the first load, so complaints from reading the data count too.
    engine::LogCapture log;
    const std::vector<const DataLevelEnv*> envs = game.Assets().LoadAll<DataLevelEnv>(DataLevelEnv::kFolder);
    // A lower bound, because an empty list would skip the loop and its checks.
    ASSERT_GE(envs.size(), 4u);
    // Each flag is set once some environment shows the feature, and stays set. They are checked
    // after the loop, since no single environment has to show them all.
    bool skyWorld = false, balloons = false, variants = false, animated = false, noClouds = false;
    for (const DataLevelEnv* env : envs) {
        for (const auto& ref : env->buildings) CheckTemplate(ref.Path(), true);
        for (const auto& ref : env->props) CheckTemplate(ref.Path(), true);
        for (const auto& ref : env->progressBackgroundBuildings) CheckTemplate(ref.Path(), true);
        if (!env->groundTerrain.IsEmpty()) CheckTemplate(env->groundTerrain.Path(), true);
        // The sky is checked without asking for a bent material, unlike the street parts around
        // it.
        if (!env->sky.IsEmpty()) CheckTemplate(env->sky.Path(), false);
        // Pointers spare copying the references. These models may be left out, but one that is
        // named must load; the entries of the lists above must not be empty at all.
        for (const auto* model : {&env->boxModel, &env->barrierModel, &env->ballModel, &env->rampModelStart,
                                  &env->rampModelStraight, &env->rampModelEnd}) {
            if (!model->IsEmpty()) CheckTemplate(model->Path(), true);
        }
        for (const auto* material : {&env->roadMaterial, &env->sidewalkMaterial, &env->progressGroundMaterial}) {
            if (!material->IsEmpty()) CheckMaterial(material->Path(), true);
        }
        // The road needs a single material or a list of variants. Having both is fine.
        EXPECT_FALSE(env->roadMaterial.IsEmpty() && env->roadMaterials.empty());
        for (const DataLevelEnv::RoadSkyMaterial& variant : env->roadMaterials) {
            CheckMaterial(variant.roadMaterial.Path(), true);
            // A negative id means the variant has no balloon set, so there is nothing more to load
            // for it.
            if (variant.balloonSetId < 0) continue;
            const DataBalloonSet* set = game.Assets().Load<DataBalloonSet>(DataBalloonSet::PathOf(variant.balloonSetId));
            // This assertion sits in the test body, so a missing set ends the whole test, unlike a
            // failure inside CheckTemplate.
            ASSERT_NE(set, nullptr) << variant.balloonSetId;
            EXPECT_FALSE(set->balloons.empty());
            // The fill rate must lie above 0 and may reach 1.
            EXPECT_GT(set->fillRate, 0.0f);
            EXPECT_LE(set->fillRate, 1.0f);
            for (const auto& ref : set->balloons) CheckTemplate(ref.Path(), true);
            // Counts when a set has loaded and the environment also has balloons switched on; a
            // set alone is not enough.
            balloons = balloons || env->hasBalloons;
        }
        EXPECT_LT(env->fogStartDistance, env->fogEndDistance);
        skyWorld = skyWorld || env->skyWorld;
        // One variant leaves nothing to choose between, so at least two are needed.
        variants = variants || env->roadMaterials.size() > 1;
        animated = animated || env->curveAnimateX || env->curveAnimateY;
        noClouds = noClouds || !env->hasClouds;
    }
    // Every branch of the scenery has content that takes it.
    EXPECT_TRUE(skyWorld);
    EXPECT_TRUE(balloons);
    EXPECT_TRUE(variants);
    EXPECT_TRUE(animated);
    EXPECT_TRUE(noClouds);
    // These two are named here by path, as no environment field checked above leads to them.
    CheckTemplate("Street/RoadTile", true);
    CheckTemplate("Street/FencePiece", true);
    game.Step();
    EXPECT_EQ(Problems(log), "");
}

TEST_F(SceneryContentTest, EveryWorldNamesAnEnvironmentThatIsNoSkyWorld) {
    const std::vector<const DataWorld*> worlds = game.Assets().LoadAll<DataWorld>(DataWorld::kFolder);
    ASSERT_GE(worlds.size(), 4u);
    for (const DataWorld* world : worlds) {
        // The id is the asset's name inside the environment folder, so the path is the folder, a
        // slash and the id.
        const DataLevelEnv* env = game.Assets().Load<DataLevelEnv>(std::string(DataLevelEnv::kFolder) + "/" + world->environmentId);
        ASSERT_NE(env, nullptr) << world->environmentId;
        // The rooms keep the runner on the road with side colliders, which a sky world lacks.
        EXPECT_FALSE(env->skyWorld) << world->environmentId;
    }
}

TEST_F(SceneryContentTest, SceneryTemplateRunsOnItsOwn) {
    engine::LogCapture log;
    game.MainCamera({0.0f, 4.0f, -8.0f});
    engine::GameObject* scenery = game.Loader().Instantiate("Street/Scenery");
    ASSERT_NE(scenery, nullptr);
    ASSERT_NE(game.Loader().Instantiate("Street/Borders"), nullptr);
    game.Step(3);
    // The singletons are asserted before use, so a template that failed to set one up ends the
    // test instead of crashing it.
    ASSERT_NE(BorderManager::instance, nullptr);
    // At z = 0 the level runs from -9 to 9, which is 18 m wide and centred on x = 0.
    EXPECT_FLOAT_EQ(BorderManager::instance->GetLevelMinX(0.0f), -9.0f);
    EXPECT_FLOAT_EQ(BorderManager::instance->GetLevelMaxX(0.0f), 9.0f);
    EXPECT_FLOAT_EQ(BorderManager::instance->fenceLength, 25.0f);
    ASSERT_NE(BackgroundScroller::instance, nullptr);
    ASSERT_NE(WorldCurver::instance, nullptr);
    EXPECT_EQ(BackgroundScroller::instance->backgrounds.size(), 18u);
    EXPECT_TRUE(BackgroundScroller::instance->hasBuildings());
    // Every tile is dressed through its own parts (not another tile's).
    std::set<const engine::MeshRenderer*> roads;
    for (const auto& ref : BackgroundScroller::instance->backgrounds) {
        const RoadTile* tile = ref.Get();
        ASSERT_TRUE(tile->road.Exists());
        EXPECT_TRUE(tile->road->GetTransform().IsChildOf(tile->GetTransform()));
        EXPECT_EQ(tile->road->material, BackgroundScroller::instance->levelEnv().roadMaterial.Path());
        roads.insert(tile->road.Get());
    }
    EXPECT_EQ(roads.size(), 18u);
    // A lower limit, not an exact count: it shows that the last frame drew a dressed street
    // without tying the test to the number of props.
    EXPECT_GT(game.World().Service<engine::RenderSystem>()->LastDrawItems().size(), 100u);
    EXPECT_EQ(Problems(log), "");
}

} // namespace
