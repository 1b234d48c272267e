/*
 * Follows the world bend from the curver's settings to the render device's global values and on to
 * objects that imitate the bend on the CPU. The fixture tests run without a city, so the strengths
 * come from the curver's editor fields. The shape tests cover the choice and the targets of the
 * bend shapes without waiting for the animation. The last tests open the Master scene, select a
 * city before the curver is created and start a run, because animation needs both a city that asks
 * for it and a running game.
 */
#include "SceneryFixture.h"

#include "core/GameEngine.h"
#include "core/MyRandom.h"
#include "engine/render/WorldBend.h"
#include "street/CurvePositionUpdate.h"
#include "street/WorldCurver.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using streettest::SceneryGame;

class WorldCurverTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(game.Initialised()); }

    WorldCurver& AddCurver() {
        engine::GameObject& object = game.World().CreateObject("WorldCurver");
        return *object.AddComponent<WorldCurver>();
    }
    CurvePositionUpdate& AddFollower(const glm::vec3& position) {
        engine::GameObject& object = game.World().CreateObject("Follower");
        object.GetTransform().SetPosition(position);
        return *object.AddComponent<CurvePositionUpdate>();
    }
    // The fallback of -1 matches none of the expected strengths, so a value that was never set
    // cannot pass.
    float ShaderX() { return game.Device().GetGlobalFloat(engine::kCurveStrengthXName, -1.0f); }
    float ShaderY() { return game.Device().GetGlobalFloat(engine::kCurveStrengthYName, -1.0f); }

    SceneryGame game{"curver"};
};

TEST_F(WorldCurverTest, FeedsTheShaderValuesEveryFrame) {
    WorldCurver& curver = AddCurver();
    game.Step(2);
    // The strength handed to the shader is the editor value divided by 100: 0.18 becomes 0.0018,
    // and the 0.3 set below becomes 0.003.
    EXPECT_FLOAT_EQ(ShaderX(), 0.0018f);
    EXPECT_FLOAT_EQ(ShaderY(), 0.0018f);
    // Someone else overwriting the values is corrected in the next frame.
    game.Device().SetGlobalFloat(engine::kCurveStrengthXName, 5.0f);
    curver.curveYStrengthEditor = 0.3f;
    game.Step();
    EXPECT_FLOAT_EQ(ShaderX(), 0.0018f);
    EXPECT_FLOAT_EQ(ShaderY(), 0.003f);
    // Switching the curve off writes zeros; it does not leave the last values standing.
    curver.isCurveEnabled = false;
    game.Step();
    EXPECT_FLOAT_EQ(ShaderX(), 0.0f);
    EXPECT_FLOAT_EQ(ShaderY(), 0.0f);
    // The device's bend is what the shaders and the culling use.
    curver.isCurveEnabled = true;
    game.Step();
    const engine::WorldBend bend = game.Device().CurrentBend();
    EXPECT_FLOAT_EQ(bend.StrengthX, curver.curveStrengthX());
    EXPECT_FLOAT_EQ(bend.StrengthY, curver.curveStrengthY());
}

TEST_F(WorldCurverTest, FollowerMatchesTheShaderBend) {
    AddCurver();
    engine::Camera& camera = game.MainCamera({0.0f, 3.0f, 0.0f});
    const glm::vec3 start{1.0f, 2.0f, 10.0f};
    CurvePositionUpdate& follower = AddFollower(start);
    game.Step(2);
    const glm::vec3 bent = follower.GetTransform().Position();
    // Computed from the start position, since the follower's current position already contains the
    // bend.
    const glm::vec3 expected = engine::BendPoint(start, camera.GetTransform().Position(), game.Device().CurrentBend());
    EXPECT_NEAR(bent.x, expected.x, 1e-5f);
    EXPECT_NEAR(bent.y, expected.y, 1e-5f);
    // The bend shifts x and y and leaves the depth alone.
    EXPECT_FLOAT_EQ(bent.z, start.z);
    // 10 m ahead with strengths 0.18: 0.0018 * 0.32 * 100 down and to the left.
    EXPECT_NEAR(start.y - bent.y, 0.0576f, 1e-5f);
    EXPECT_NEAR(start.x - bent.x, 0.0576f, 1e-5f);
}

TEST_F(WorldCurverTest, FollowerDoesNotDriftOverManyFrames) {
    AddCurver();
    engine::Camera& camera = game.MainCamera({0.0f, 3.0f, 0.0f});
    const glm::vec3 start{-2.0f, 0.5f, 40.0f};
    CurvePositionUpdate& follower = AddFollower(start);
    // At 40 m the offset is 0.0018 * 0.32 * 1600, about 0.92 m. If each frame added it to the
    // already shifted position, 600 frames would carry the object far away.
    game.Step(600);
    const engine::WorldBend bend = game.Device().CurrentBend();
    // The camera stands at z = 0, so start.z is also the distance ahead of it.
    const glm::vec2 offset = engine::BendOffset(start.z, bend);
    EXPECT_NEAR(follower.GetTransform().Position().x, start.x + offset.x, 1e-4f);
    EXPECT_NEAR(follower.GetTransform().Position().y, start.y + offset.y, 1e-4f);
    // The camera comes alongside: the bend goes away and the object is back where it stood.
    camera.GetTransform().SetPosition({0.0f, 3.0f, start.z});
    game.Step(3);
    EXPECT_NEAR(follower.GetTransform().Position().x, start.x, 1e-4f);
    EXPECT_NEAR(follower.GetTransform().Position().y, start.y, 1e-4f);
}

TEST(WorldCurverShapes, TargetsFollowTheEnvironmentStrengths) {
    using S = WorldCurver::CurveState;
    // Down keeps the y strength, while up reverses it at half size: 0.2 becomes -0.1. Left keeps
    // the x strength, right negates it, and straight has none.
    const std::pair<S, glm::vec2> cases[] = {
        {S::StraightDown, {0.0f, 0.2f}}, {S::StraightUp, {0.0f, -0.1f}}, {S::LeftDown, {0.3f, 0.2f}},
        {S::LeftUp, {0.3f, -0.1f}},      {S::RightDown, {-0.3f, 0.2f}},  {S::RightUp, {-0.3f, -0.1f}},
    };
    for (const auto& [state, expected] : cases) {
        const glm::vec2 target = WorldCurver::TargetOf(state, 0.3f, 0.2f);
        EXPECT_FLOAT_EQ(target.x, expected.x) << static_cast<int>(state);
        EXPECT_FLOAT_EQ(target.y, expected.y) << static_cast<int>(state);
    }
}

// The shapes come from the curver's own generator, seeded by one draw of the ordinary stream.
std::vector<int> ShapeSequence(uint32_t seed, int32_t& shapeSeed) {
    // Each call has its own engine, so the seed is the one input that differs between sequences.
    SceneryGame game{"curverseq"};
    engine::Random* generator = game.World().Service<engine::Random>();
    // The generator is seeded and bound before the curver exists, because the curver draws its
    // shape seed from that stream. Bound later, the draw would not depend on the seed given here.
    generator->InitState(static_cast<int32_t>(seed));
    MyRandom::ResetAll();
    MyRandom::BindGenerator(generator);
    engine::GameObject& object = game.World().CreateObject("WorldCurver");
    WorldCurver& curver = *object.AddComponent<WorldCurver>();
    game.Step();
    shapeSeed = curver.shapeSeed();
    std::vector<int> shapes;
    for (int i = 0; i < 40; ++i) {
        curver.ChooseNextState();
        // The next shape must differ from the current one, or the bend would stand still for a
        // whole turn.
        EXPECT_NE(curver.curveStateNext, curver.curveState);
        shapes.push_back(static_cast<int>(curver.curveStateNext));
        // A pending shape stays until it has been reached.
        const auto pending = curver.curveStateNext;
        curver.ChooseNextState();
        EXPECT_EQ(curver.curveStateNext, pending);
        // Marks the shape as reached by hand, which lets the next call choose again without
        // playing the animation.
        curver.curveState = curver.curveStateNext;
    }
    return shapes;
}

TEST(WorldCurverShapes, SameSeedSameShapes) {
    int32_t seedA = 0, seedB = 0, seedC = 0;
    const std::vector<int> a = ShapeSequence(1234, seedA);
    const std::vector<int> b = ShapeSequence(1234, seedB);
    const std::vector<int> c = ShapeSequence(98765, seedC);
    EXPECT_EQ(seedA, seedB);
    EXPECT_EQ(a, b);
    EXPECT_NE(seedA, seedC);
    EXPECT_NE(a, c);
    // One counter for each shape. The 40 draws must include all of them; as the seed is fixed, the
    // outcome does not change from run to run.
    std::vector<int> seen(WorldCurver::kCurveStateCount, 0);
    for (int shape : a) ++seen[static_cast<size_t>(shape)];
    for (int count : seen) EXPECT_GT(count, 0);
}

// A city whose environment animates the bend, played through the registry.
class WorldCurverRunTest : public ::testing::Test {
protected:
    // The tests read BuildingManager::instance straight away, so OpenMaster has to succeed first.
    void SetUp() override {
        ASSERT_TRUE(game.Initialised());
        ASSERT_TRUE(game.OpenMaster());
    }
    streettest::StreetGame game{"curverrun"};
};

TEST_F(WorldCurverRunTest, AnimatesOnlyWhileRunningInAnimatedCities) {
    // The city is chosen before the curver is created, so that the curver starts with this city's
    // environment.
    BuildingManager::instance->UpdateSelectedWorld(3);
    const DataLevelEnv* env = BuildingManager::instance->environment();
    ASSERT_NE(env, nullptr);
    // The test relies on this city being animated, so a change in the data fails here and not in
    // the timing below.
    ASSERT_TRUE(env->curveAnimateX);
    engine::GameObject& object = game.World().CreateObject("WorldCurver");
    WorldCurver& curver = *object.AddComponent<WorldCurver>();
    engine::GameObject& engineObject = game.World().CreateObject("GameEngine");
    GameEngine& state = *engineObject.AddComponent<GameEngine>();
    // There is no need for a runner: at speed 0 this just steps frames, here to let the curver
    // start.
    game.Run(0.0f, 2);
    // The environment's strengths are kept as the full size for the shapes. The bend itself starts
    // straight in x and at full strength in y.
    EXPECT_FLOAT_EQ(curver.origCurveX, env->curveStrengthX);
    EXPECT_FLOAT_EQ(curver.curveX, 0.0f);
    EXPECT_FLOAT_EQ(curver.curveY, env->curveStrengthY);
    EXPECT_FALSE(curver.isAnimating());

    state.StartGame();
    game.Run(0.0f, 1);
    EXPECT_TRUE(curver.isAnimating());
    // 10 s wait, then a 10 s bend towards the first shape.
    game.Run(0.0f, 590);
    EXPECT_FLOAT_EQ(curver.curveX, 0.0f);
    // Now 1491 frames or 24.85 s have passed, beyond the 20 s that the wait and the bend take
    // together, so the first shape has been reached.
    game.Run(0.0f, 900);
    const glm::vec2 target = WorldCurver::TargetOf(curver.curveStateNext, curver.origCurveX, curver.origCurveY);
    EXPECT_NEAR(curver.curveX, target.x, 1e-4f);
    EXPECT_NEAR(curver.curveY, target.y, 1e-4f);
    EXPECT_EQ(curver.curveState, curver.curveStateNext);
    EXPECT_NEAR(curver.curveStrengthX(), curver.curveX / 100.0f, 1e-7f);

    // Leaving the run freezes the bend where it is.
    state.SetGameover(GameEngine::DieReason::Damage);
    game.Run(0.0f, 1);
    EXPECT_FALSE(curver.isAnimating());
    const float frozenX = curver.curveX;
    // 1500 frames are 25 s, longer than one wait and one bend, so an animation still running would
    // have moved the value.
    game.Run(0.0f, 1500);
    EXPECT_FLOAT_EQ(curver.curveX, frozenX);
}

TEST_F(WorldCurverRunTest, UnanimatedCityKeepsItsBendForTheWholeRun) {
    BuildingManager::instance->UpdateSelectedWorld(1);
    const DataLevelEnv* env = BuildingManager::instance->environment();
    ASSERT_NE(env, nullptr);
    // Neither axis may be animated in this city, or the constant values expected below would not
    // hold.
    ASSERT_FALSE(env->curveAnimateX || env->curveAnimateY);
    engine::GameObject& object = game.World().CreateObject("WorldCurver");
    WorldCurver& curver = *object.AddComponent<WorldCurver>();
    engine::GameObject& engineObject = game.World().CreateObject("GameEngine");
    GameEngine& state = *engineObject.AddComponent<GameEngine>();
    game.Run(0.0f, 2);
    state.StartGame();
    auto& device = game.World().Service<engine::RenderSystem>()->Device();
    // Four stretches of 15 s make a minute, three times the 20 s of a wait and a bend. The global
    // values are read after each, so a change on the way shows up and not just one at the end.
    for (int i = 0; i < 4; ++i) {
        game.Run(0.0f, 900);
        EXPECT_FALSE(curver.isAnimating());
        // Without animation x stays straight, while y keeps the city's strength divided by 100.
        EXPECT_FLOAT_EQ(device.GetGlobalFloat(engine::kCurveStrengthXName, -1.0f), 0.0f);
        EXPECT_FLOAT_EQ(device.GetGlobalFloat(engine::kCurveStrengthYName, -1.0f), env->curveStrengthY / 100.0f);
    }
}

} // namespace
