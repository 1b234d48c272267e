// Progress fog per camera: swapped in while its camera draws when the city's environment is known,
// and the frame's fog given back to the cameras after it.
#include "run/CameraFogSettings.h"

#include "CameraFogFixture.h"

namespace runtest {
namespace {

class CameraFogSettingsTest : public CameraFogFixture {};

TEST_F(CameraFogSettingsTest, SwapsInTheProgressFogForItsCameraOnly) {
    BuildCameras<CameraFogSettings>();
    AddBuildingManager();
    ILevelEnvFog::current = &mReader;
    for (int frame = 0; frame < 2; ++frame) {
        const std::vector<engine::FogSettings> fog = Draw();
        ASSERT_EQ(fog.size(), 3u);
        ExpectSceneFog(fog[0], kSceneFog);
        EXPECT_TRUE(fog[1].IsEnabled);
        EXPECT_EQ(fog[1].Color, glm::vec4(0.9f, 0.2f, 0.3f, 1.0f));
        EXPECT_FLOAT_EQ(fog[1].Start, 5.0f);
        EXPECT_FLOAT_EQ(fog[1].End, 40.0f);
        ExpectSceneFog(fog[2], kSceneFog);
    }
    ExpectSceneFog(mRender.Settings().Fog, kSceneFog);
}

TEST_F(CameraFogSettingsTest, KeepsTheFrameFogWithoutACityEnvironment) {
    CameraFogSettings* settings = BuildCameras<CameraFogSettings>();
    // No building manager, then a manager but nobody reading its environment.
    for (int step = 0; step < 2; ++step) {
        if (step == 1) AddBuildingManager();
        const std::vector<engine::FogSettings> fog = Draw();
        ASSERT_EQ(fog.size(), 3u);
        for (const engine::FogSettings& f : fog) ExpectSceneFog(f, kSceneFog);
    }
    // Switched off, it no longer touches the fog.
    ILevelEnvFog::current = &mReader;
    settings->SetEnabled(false);
    for (const engine::FogSettings& f : Draw()) ExpectSceneFog(f, kSceneFog);
}

} // namespace
} // namespace runtest
