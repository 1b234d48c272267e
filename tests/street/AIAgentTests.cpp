/*
 * Checks how a rival picks goals along a generated street and runs towards them on the navigation
 * surface. The fixture opens the scene, generates rooms and insists that the surface has tiles
 * before a test places a rival on it. Tests then either call UpdateDestination directly on chosen
 * values, or start and stop a run while frames pass. They judge the outcome by the goal, the
 * position and the messages captured in the log.
 */
#include "StreetGame.h"

#include "engine/components/NavMeshAgent.h"
#include "engine/components/Navigation.h"
#include "engine/log/LogCapture.h"
#include "engine/nav/NavWorld.h"
#include "street/AIAgent.h"
#include "street/BorderManager.h"
#include "street/INavMeshUpdater.h"
#include "street/NavMeshController.h"

#include <gtest/gtest.h>

namespace {

using streettest::StreetGame;

// The street test scene with rooms laid and their surface adopted.
class AIAgentTest : public ::testing::Test {
protected:
    StreetGame game{"aiagent"};

    void SetUp() override {
        ASSERT_TRUE(game.Initialised());
        ASSERT_TRUE(game.OpenMaster());
        ASSERT_TRUE(game.AddStreet());
        RoomGenerator::instance->StartRoomGeneration();
        game.Run(12.0f, 30);
        ASSERT_NE(NavMeshController::instance, nullptr);
        EXPECT_EQ(INavMeshUpdater::current, NavMeshController::instance);
        auto* nav = game.World().Service<engine::Navigation>();
        ASSERT_NE(nav, nullptr);
        ASSERT_NE(nav->Backend(), nullptr);
        // An empty surface would make the rivals fail for want of ground, so the fixture stops
        // here instead.
        ASSERT_GT(nav->Backend()->TileCount(), 0);
    }

    // A rival's navigation: an agent (enabled, as the template has it) and its AIAgent.
    AIAgent& Rival(const glm::vec3& at) {
        engine::GameObject& rival = game.World().CreateObject("Rival");
        rival.GetTransform().SetPosition(at);
        auto* agent = rival.AddComponent<engine::NavMeshAgent>();
        agent->SetSpeed(10.0f);
        agent->SetAcceleration(40.0f);
        agent->SetStoppingDistance(0.5f);
        auto* ai = rival.AddComponent<AIAgent>();
        // The reference is set by hand, since both components are added in code rather than loaded
        // from a template.
        ai->agent = engine::Ref<engine::NavMeshAgent>(agent);
        return *ai;
    }
};

TEST_F(AIAgentTest, GoalsStayOnTheLaidStreetAndInsideTheBorders) {
    AIAgent& ai = Rival({0, 0, game.RunnerZ() + 20.0f});
    game.Engine().Step();
    const float minX = BorderManager::instance->GetLevelMinX(0.0f);
    const float maxX = BorderManager::instance->GetLevelMaxX(0.0f);
    struct Case {
        const char* Name;
        float Dest;
        float DestX;
    };
    const float end = RoomGenerator::instance->farhtestRoomEndZ;
    const Case cases[] = {
        {"far from the end", end - 200.0f, 0.0f},
        {"near the end", end - 30.0f, 0.0f},
        {"at the end", end, 0.0f},
        {"hugging the left border", end - 200.0f, minX},
        {"hugging the right border", end - 200.0f, maxX},
    };
    for (const Case& c : cases) {
        // The sideways goal may land anywhere in a band, so one pick would prove little. Both
        // fields are set again each time, or the picks would build on one another.
        for (int i = 0; i < 50; ++i) {
            ai.dest = c.Dest;
            ai.destX = c.DestX;
            ai.UpdateDestination();
            // A goal moves 80 ahead but not past the last room: end - 200 becomes end - 120, while
            // end - 30 would pass the end and becomes end.
            EXPECT_EQ(ai.dest, std::min(c.Dest + 80.0f, end)) << c.Name;
            EXPECT_GE(ai.destX, minX + 1.0f) << c.Name;
            EXPECT_LE(ai.destX, maxX - 1.0f) << c.Name;
            // The start is first pulled 1 inside the borders, then shifted by at most 3. From minX
            // the result lies between minX + 1 and minX + 4; the small extra allows for float
            // rounding.
            EXPECT_LE(std::abs(ai.destX - std::clamp(c.DestX, minX + 1.0f, maxX - 1.0f)), 3.0f + 1e-4f) << c.Name;
        }
    }
}

TEST_F(AIAgentTest, ARivalRunsDownTheStreetOnItsOwnNavigation) {
    const float startZ = game.RunnerZ() + 20.0f;
    AIAgent& ai = Rival({0, 0, startZ});
    engine::LogCapture log;
    game.Run(12.0f, 2);
    ai.StartRun();
    EXPECT_TRUE(ai.spawned);
    EXPECT_TRUE(ai.destinationSuccess);
    // Read with no frame in between, so StartRun itself must set the first goal, counted from
    // where the rival stands.
    EXPECT_EQ(ai.dest, std::min(startZ + 80.0f, RoomGenerator::instance->farhtestRoomEndZ));
    const float firstGoal = ai.dest;
    game.Run(12.0f, 240);
    const glm::vec3 at = ai.GetTransform().Position();
    EXPECT_GT(at.z, startZ + 20.0f);
    EXPECT_GT(ai.velocity(), 1.0f);
    EXPECT_FALSE(log.Contains(AIAgent::kFailedStart));
    EXPECT_FALSE(log.Contains(AIAgent::kFailedUpdate));
    // Close to its goal it picks the next one.
    game.Run(12.0f, 600);
    EXPECT_GT(ai.dest, firstGoal);

    // Stopped, its agent leaves the crowd and it picks no goal, quietly.
    ai.StopRun();
    const float dest = ai.dest;
    const glm::vec3 stoppedAt = ai.GetTransform().Position();
    // Drops what was logged during the run, so the last check covers only the frames after the
    // stop.
    log.Clear();
    game.Run(12.0f, 30);
    EXPECT_EQ(ai.dest, dest);
    // Compared exactly: the slightest drift after the stop fails.
    EXPECT_EQ(ai.GetTransform().Position(), stoppedAt);
    EXPECT_FALSE(log.Contains(AIAgent::kFailedUpdate));
}

TEST_F(AIAgentTest, ARivalOffTheSurfaceSaysSoAtStartAndEveryFrame) {
    AIAgent& ai = Rival({40, 0, game.RunnerZ() + 20.0f}); // far outside the street
    engine::LogCapture log;
    game.Run(12.0f, 1);
    ai.StartRun();
    EXPECT_FALSE(ai.destinationSuccess);
    EXPECT_TRUE(log.Contains(AIAgent::kFailedStart));
    game.Run(12.0f, 5);
    // One message for each of the five frames after the start. The log was already open during the
    // frame before StartRun, so a message from that frame would make it six.
    EXPECT_EQ(log.Count(AIAgent::kFailedUpdate), 5);
}

} // namespace
