// The game-over grading: the fade of the look-up table's contribution in and out, the switches
// left at the end, the effect switched around a continue advert, and the look itself.
#include "run/CameraToneMapping.h"

#include "CameraRigFixture.h"

namespace runtest {
namespace {

// The tests call the tone mapping component and then read the grading settings held by the render
// device, so they check what reaches the renderer and not only the component's own flags.
// SetGameOver starts a timed fade of the contribution, which advances as frames are stepped; the
// switch goes on at the start of a fade in and off at the end of a fade out. The last test needs
// no scene, as it applies the look record directly and through a table built from it.
class CameraToneMappingTest : public CameraRigFixture {
protected:
    void SetUp() override {
        BuildWithRig();
        mTone = CameraToneMapping::instance;
        ASSERT_NE(mTone, nullptr);
    }
    const engine::ColorGradingSettings& Grading() { return mRender.Device().GetColorGrading(); }
    CameraToneMapping* mTone = nullptr;
};

TEST_F(CameraToneMappingTest, GameOverFadesTheLookInAndOut) {
    EXPECT_FALSE(Grading().IsEnabled);
    mTone->SetGameOver(true);
    EXPECT_TRUE(Grading().IsEnabled);
    EXPECT_FLOAT_EQ(Grading().Contribution, 0.0f);
    // The device grades with the game-over table.
    const glm::vec3 red(0.9f, 0.1f, 0.1f);
    const glm::vec3 graded = mRender.Device().GetColorGradingLut().Sample(red);
    // The tolerance is needed because the device samples a table with a limited number of entries,
    // while Apply computes the exact colour.
    EXPECT_NEAR(glm::distance(graded, mTone->textureLUTGameover.Apply(red)), 0.0f, 0.03f);

    // A value between 0.3 and 0.7 after 0.25 s and a full 1 after 0.55 s place the fade at about
    // half a second, without tying the test to an exact frame.
    Seconds(0.25f);
    EXPECT_GT(Grading().Contribution, 0.3f);
    EXPECT_LT(Grading().Contribution, 0.7f);
    Seconds(0.3f);
    EXPECT_FLOAT_EQ(Grading().Contribution, 1.0f);
    EXPECT_TRUE(Grading().IsEnabled);
    EXPECT_TRUE(mTone->IsLutEnabled());

    mTone->SetGameOver(false);
    EXPECT_TRUE(Grading().IsEnabled);
    // The fade out starts from the full look, so the call itself must not cause a jump.
    EXPECT_FLOAT_EQ(Grading().Contribution, 1.0f);
    Seconds(0.25f);
    EXPECT_GT(Grading().Contribution, 0.3f);
    EXPECT_LT(Grading().Contribution, 0.7f);
    EXPECT_TRUE(Grading().IsEnabled) << "on until the fade ends";
    Seconds(0.3f);
    EXPECT_FLOAT_EQ(Grading().Contribution, 0.0f);
    EXPECT_FALSE(Grading().IsEnabled);
    EXPECT_FALSE(mTone->IsLutEnabled());
    EXPECT_FALSE(mTone->IsEffectEnabled());
}

TEST_F(CameraToneMappingTest, ASecondCallTakesOverTheFade) {
    mTone->SetGameOver(true);
    Seconds(0.2f);
    mTone->SetGameOver(false);
    // 0.6 s is long enough for either fade to finish. Had the first one kept running, its end
    // would show here as a contribution of 1 or an enabled effect.
    Seconds(0.6f);
    EXPECT_FLOAT_EQ(Grading().Contribution, 0.0f);
    EXPECT_FALSE(Grading().IsEnabled) << "the first fade's end does not switch it back on";
}

TEST_F(CameraToneMappingTest, PostProcessSwitchAroundAContinueAdvert) {
    mTone->SetGameOver(true);
    Seconds(0.6f);
    mTone->SetPostProcessEnabled(false);
    EXPECT_FALSE(Grading().IsEnabled);
    mTone->SetPowerup(true);
    EXPECT_FALSE(Grading().IsEnabled) << "the power-up has no look";
    mTone->SetPostProcessEnabled(true);
    EXPECT_TRUE(Grading().IsEnabled);
    // The contribution survives the off and on switch, so the look returns at full strength
    // without a new fade.
    EXPECT_FLOAT_EQ(Grading().Contribution, 1.0f);
}

TEST(GameoverLookRecord, MutesColoursAndKeepsGreysGrey) {
    const GameoverLookRecord look;
    const engine::ColorGradingLut lut =
        engine::ColorGradingLut::FromFunction(look.size, [&](const glm::vec3& c) { return look.Apply(c); });
    const glm::vec3 red = lut.Sample({1.0f, 0.0f, 0.0f});
    // Pure red goes in with a gap of 1.0 between its strongest and next channel; less than 0.4 of
    // that may remain.
    EXPECT_LT(red.r - std::max(red.g, red.b), 0.4f) << "saturation goes";
    const glm::vec3 white = lut.Sample({1.0f, 1.0f, 1.0f});
    EXPECT_LT(white.r, 1.0f) << "darker";
    // With every factor after the size set to 1, Apply must hand back its input.
    const GameoverLookRecord neutral{16, 1.0f, {1.0f, 1.0f, 1.0f, 1.0f}, 1.0f};
    const glm::vec3 c(0.3f, 0.6f, 0.2f);
    EXPECT_NEAR(glm::distance(neutral.Apply(c), c), 0.0f, 1e-6f);
}

} // namespace
} // namespace runtest
