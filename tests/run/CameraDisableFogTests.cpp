// A camera drawn without fog, with the fog switch given back to the cameras after it.
#include "run/CameraDisableFog.h"

#include "CameraFogFixture.h"

namespace runtest {
namespace {

class CameraDisableFogTest : public CameraFogFixture {};

// The component sits on the middle of three cameras, so index 0 shows the fog before it and index
// 2 the fog after it. Running with scene fog off as well tells giving back the earlier value from
// simply switching fog on.
TEST_F(CameraDisableFogTest, SwitchesFogOffForItsCameraOnly) {
    BuildCameras<CameraDisableFog>();
    for (const bool sceneFog : {true, false}) {
        SCOPED_TRACE(sceneFog);
        mRender.Settings().Fog.IsEnabled = sceneFog;
        const std::vector<engine::FogSettings> fog = Draw();
        ASSERT_EQ(fog.size(), 3u);
        EXPECT_EQ(fog[0].IsEnabled, sceneFog);
        EXPECT_FALSE(fog[1].IsEnabled);
        EXPECT_EQ(fog[2].IsEnabled, sceneFog) << "restored after the camera";
        EXPECT_EQ(fog[2].Color, kSceneFog.Color);
    }
}

TEST_F(CameraDisableFogTest, DestroyedWithItsCameraLeavesTheOthersAlone) {
    BuildCameras<CameraDisableFog>();
    // The component goes with its camera, and the two left must both keep the scene fog.
    mWorld.Destroy(mCameras[1]->GetGameObject());
    const std::vector<engine::FogSettings> fog = Draw();
    ASSERT_EQ(fog.size(), 2u);
    for (const engine::FogSettings& f : fog) EXPECT_TRUE(f.IsEnabled);
}

} // namespace
} // namespace runtest
