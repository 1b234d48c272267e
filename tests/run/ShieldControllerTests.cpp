// The one-hit shield: switched on by the stored flag "B_SH", used up once with its event, a 0.3 s
// cooldown, and its visual hidden during a power-up.
#include "run/ShieldController.h"

#include "RunnerFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace runtest {
namespace {

class ShieldTests : public RunnerFixture {
protected:
    void TearDown() override { ShieldController::OnConsume.RemoveAll(this); }
    void Record() {
        (void)ShieldController::OnConsume.Add(this, [this](ShieldController& s) { mCaptions.push_back(s.textEffect); });
    }
    engine::GameObject* Visual() const { return mShield->shield.Get(); }
    std::vector<bool> mCaptions;
};

TEST_F(ShieldTests, TheStoredFlagSwitchesItOnAndConsumingUsesItUpOnce) {
    Build(false);
    Record();
    EXPECT_FALSE(mShield->active);
    EXPECT_FALSE(Visual()->ActiveSelf());
    mData->SetShieldActive(true);
    EXPECT_TRUE(mShield->active);
    EXPECT_TRUE(Visual()->ActiveSelf());
    EXPECT_TRUE(mRunner->isImmortal());

    mShield->Consume(true);
    EXPECT_FALSE(mData->GetIsShieldActive());
    EXPECT_FALSE(mShield->active);
    EXPECT_TRUE(mShield->cooldown);
    EXPECT_TRUE(mShield->isActive());
    EXPECT_FALSE(Visual()->ActiveSelf());
    EXPECT_EQ(mCaptions, std::vector<bool>{true});

    // During the cooldown a second consume only hides the visual again.
    Visual()->SetActive(true);
    mShield->Consume(false);
    EXPECT_FALSE(Visual()->ActiveSelf());
    EXPECT_EQ(mCaptions.size(), 1u);
    Frames(17);
    EXPECT_TRUE(mShield->cooldown);
    Frames(2);
    EXPECT_FALSE(mShield->cooldown);
    EXPECT_FALSE(mRunner->isImmortal());
}

TEST_F(ShieldTests, APowerupHidesTheVisualButKeepsTheShield) {
    Build(true);
    ASSERT_TRUE(mShield->active);
    mRunner->StartPowerup();
    EXPECT_FALSE(Visual()->ActiveSelf());
    EXPECT_TRUE(mShield->active);
    mPowerup->StopPowerup();
    EXPECT_TRUE(Visual()->ActiveSelf());
    EXPECT_TRUE(mShield->active);
}

} // namespace
} // namespace runtest
