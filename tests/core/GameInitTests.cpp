#include "core/GameInit.h"

#include "HeadlessGame.h"
#include "core/ILocalization.h"
#include "core/IPrizeInventory.h"
#include "core/MySceneManager.h"
#include "engine/tween/TweenManager.h"

#include <gtest/gtest.h>

namespace {

struct CountingLocalization : ILocalization {
    int inits = 0;
    void Init() override { ++inits; }
};
struct CountingInventory : IPrizeInventory {
    int inits = 0;
    void Init() override { ++inits; }
};

} // namespace

TEST(GameInit, MasterSetsTheFrameRateTweenCapacityAndInitialisesTheLayersAboveOnce) {
    const auto root = coretest::MakeTempDir("gameinit");
    CountingLocalization localization;
    CountingInventory inventory;
    ILocalization::instance = &localization;
    IPrizeInventory::instance = &inventory;
    {
        coretest::HeadlessGame game(root);
        ASSERT_TRUE(game.Initialised());
        // 30 and 16 differ from the expected 60 and 800, so the checks below show that startup
        // wrote them.
        game.Engine().GetPlatform().TargetFrameRate = 30;
        game.Engine().SetTweenCapacity(16);
        int loads = 0;
        auto token = MySceneManager::OnSceneLoaded.Add([&] { ++loads; });
        game.Start();
        ASSERT_TRUE(game.StepUntil([&] { return loads == 1; }));
        MySceneManager::instance->LoadLevel(true);
        ASSERT_TRUE(game.StepUntil([&] { return loads == 2; }));
        // The event is static and the lambda holds loads by reference, so it is removed before
        // loads goes away.
        MySceneManager::OnSceneLoaded.Remove(token);

        EXPECT_EQ(game.Engine().GetPlatform().TargetFrameRate, 60);
        EXPECT_EQ(game.Engine().Tweens().Capacity(), 800);
        EXPECT_EQ(localization.inits, 1) << "a level load does not start the game again";
        EXPECT_EQ(inventory.inits, 1);
    }
    ILocalization::instance = nullptr;
    IPrizeInventory::instance = nullptr;
    std::filesystem::remove_all(root);
}
