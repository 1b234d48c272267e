// The slippery patch met by the runner: sliding on entry, back to normal on leaving.
#include "run/Slippery.h"

#include "RunnerFixture.h"

#include "engine/log/LogCapture.h"

namespace runtest {
namespace {

// The box starts well ahead of the runner, so each test begins outside the patch and the real
// movement causes both the entry and the exit.
class SlipperyTests : public RunnerFixture {};

TEST_F(SlipperyTests, TheRunnerSlidesWhileInsideThePatch) {
    Build();
    StartRunning();
    const float z = mRunner->GetTransform().Position().z + 12.0f;
    // Centred 12 ahead and 8 long, the patch begins 8 units in front of the runner.
    engine::GameObject& patch = BuildBox("Slippery", 0, {0.0f, 0.5f, z}, {6.0f, 1.0f, 8.0f}, true);
    patch.AddComponent<Slippery>();
    engine::LogCapture log;
    ASSERT_TRUE(FramesUntil([&] { return mRunner->isSliding; }, 120));
    EXPECT_TRUE(log.Contains("sliding yes"));
    EXPECT_TRUE(log.Contains("SetSliding ON"));
    EXPECT_FLOAT_EQ(mBody->Drag(), 0.7f);
    EXPECT_TRUE(mRunner->steeringHandicap);
    EXPECT_FALSE(log.Contains("sliding nope"));

    ASSERT_TRUE(FramesUntil([&] { return !mRunner->isSliding; }, 120));
    // The far edge lies at z + 4, and half a unit of slack is allowed.
    EXPECT_GT(mRunner->GetTransform().Position().z, z + 4.0f - 0.5f);
    EXPECT_TRUE(log.Contains("sliding nope"));
    EXPECT_FLOAT_EQ(mBody->Drag(), kRunnerDrag);
    EXPECT_FALSE(mRunner->steeringHandicap);
    // Many frames inside count as one entry.
    EXPECT_EQ(log.Count("sliding yes"), 1);
}

} // namespace
} // namespace runtest
