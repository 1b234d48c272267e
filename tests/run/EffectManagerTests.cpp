// The effect manager's paint and coin announcements and the floating numbers that show them, with
// stand-in rivals, puddles and a rival spawner.
#include "RoomObjectFixture.h"

#include "core/ICollectible.h"
#include "core/ICurrentCollectible.h"
#include "core/IRunnerPaint.h"
#include "engine/components/Text.h"
#include "engine/log/LogCapture.h"
#include "engine/scene/TemplateLoader.h"
#include "run/EffectManager.h"
#include "run/FxPaintCollect.h"
#include "run/FxPaintCollectManager.h"
#include "run/IEnemy.h"

#include <vector>

namespace roomtest {
namespace {

constexpr int kTargetPaint = 7;

struct Paint : IRunnerPaint {
    int paint = kTargetPaint;
    [[nodiscard]] int GetPaint() const override { return paint; }
    [[nodiscard]] int GetPaintCountKick() const override { return 2; }
    [[nodiscard]] int GetPaintCountKill() const override { return 5; }
};

struct StandInRival : IEnemy {
    Paint data;
    glm::vec3 position{1.0f, 0.0f, 30.0f};
    bool tutorial = false;
    int activations = 0;
    [[nodiscard]] const IRunnerPaint& DataRunner() const override { return data; }
    [[nodiscard]] glm::vec3 Position() const override { return position; }
    [[nodiscard]] bool IsTutorial() const override { return tutorial; }
    [[nodiscard]] engine::Color PaintColorUI() const override { return {0.2f, 0.4f, 1.0f, 1.0f}; }
    void Activate() override { ++activations; }
};

struct StandInPuddle : IEnemyPuddle {
    Paint data;
    [[nodiscard]] const IRunnerPaint& SourceRunner() const override { return data; }
    [[nodiscard]] int EnemyCounter() const override { return 3; }
    [[nodiscard]] glm::vec3 HitPoint() const override { return {-2.0f, 0.0f, 12.0f}; }
    [[nodiscard]] engine::Color PaintColorUI() const override { return {1.0f, 0.2f, 0.2f, 1.0f}; }
};

struct Spawner : IEnemySpawner {
    StandInRival* rival = nullptr;
    IEnemy* GetSampleEnemy() override { return rival; }
};

// The run paints for kTargetPaint up to a target; reaching it ends the run as the level-completed
// chain would (the runner is not here).
struct Target : ICollectible, ICurrentCollectible {
    int target = 100;
    [[nodiscard]] int GetPaint() const override { return kTargetPaint; }
    [[nodiscard]] int GetPaintTarget() const override { return target; }
    ICollectible* currentCollectible() override { return this; }
};

class EffectManagerTests : public RoomObjectFixture {
protected:
    void SetUp() override {
        RoomObjectFixture::SetUp();
        mGame = &RunningGame();
        mEffects = World().CreateObject("EffectManager").AddComponent<EffectManager>();
        ICurrentCollectible::current = &mTarget;
        (void)mGame->OnPaintTargetCompleted.Add([this] {
            if (mGame->isRunning()) mGame->SetGameSuccess();
        });
        // The numbers live only while there is a runner; it idles far behind them on a road.
        engine::GameObject& road = World().CreateObject("Road");
        road.SetLayer(23);
        road.GetTransform().SetPosition({0.0f, -0.5f, 0.0f});
        Box(road, {20.0f, 1.0f, 600.0f});
        auto* loader = World().Service<engine::TemplateLoader>();
        engine::TemplateLoader::Options options;
        options.OverridePose = true;
        options.Position = {0.0f, 0.0f, -200.0f};
        ASSERT_NE(loader->Instantiate("Objects/Runner", options), nullptr);
        engine::GameObject& canvas = World().CreateObject("Canvas");
        mNumbers = canvas.AddComponent<FxPaintCollectManager>();
        mNumbers->numberTemplate = "Items/PaintNumber";
        Frames(1);
    }
    void TearDown() override {
        ICurrentCollectible::current = nullptr;
        IEnemySpawner::current = nullptr;
        RoomObjectFixture::TearDown();
    }
    // Numbers on show (active FxPaintCollect anywhere).
    std::vector<FxPaintCollect*> Shown() {
        std::vector<FxPaintCollect*> all;
        std::vector<FxPaintCollect*> shown;
        for (engine::GameObject* root : World().RootObjects()) root->GetComponentsInChildren(all, false);
        for (FxPaintCollect* number : all) shown.push_back(number);
        return shown;
    }
    Target mTarget;
    GameEngine* mGame = nullptr;
    EffectManager* mEffects = nullptr;
    FxPaintCollectManager* mNumbers = nullptr;
};

// Hits and knock-outs count only while running, announce the paint times the paint multiplier,
// and answer whether this one reached the target.
TEST_F(EffectManagerTests, HitsAndKnockOutsCountOnlyWhileRunning) {
    StandInRival rival;
    std::vector<int> announced;
    const auto token = EffectManager::OnCollectPaint.Add([&](IEnemy&, int count) { announced.push_back(count); });
    mGame->multiplierPaint = 3;
    EXPECT_FALSE(mEffects->HitRunner(rival));
    EXPECT_FALSE(mEffects->KillRunner(rival));
    EXPECT_EQ(mGame->GetPaintCount(kTargetPaint), 2 * 3 + 5 * 3);
    mTarget.target = 30;
    EXPECT_TRUE(mEffects->KillRunner(rival));
    EXPECT_TRUE(mGame->isBonus());
    EXPECT_FALSE(mEffects->HitRunner(rival));
    StandInPuddle puddle;
    mEffects->CollectPuddle(puddle, 2);
    EffectManager::OnCollectPaint.Remove(token);
    EXPECT_EQ(announced, (std::vector<int>{6, 15, 15}));
    EXPECT_EQ(mGame->GetPaintCount(kTargetPaint), 36);
}

// The four coin announcements, each from its own offset.
TEST_F(EffectManagerTests, CoinAnnouncementsComeFromTheirOffsets) {
    std::vector<glm::vec3> at;
    const auto token = EffectManager::OnCollectCoin.Add([&](glm::vec3 p, int) { at.push_back(p); });
    const glm::vec3 p{1.0f, 2.0f, 10.0f};
    mEffects->CollectCoinGroup(p, 5);
    mEffects->CollectCoinBig(p, 5);
    mEffects->CollectCoinBowling(p, 5);
    mEffects->CollectCoinChompa(p, 5);
    EffectManager::OnCollectCoin.Remove(token);
    // No runner here: its height counts as 0.
    const std::vector<glm::vec3> expected{{-1.0f, 4.0f, 13.0f}, {-1.0f, 0.0f, 13.0f}, {1.0f, 5.0f, 10.0f}, {-2.0f, 5.0f, 10.0f}};
    EXPECT_EQ(at, expected);
}

// A coin number: orange "+N" at the announced place, larger from 3 on, drifting ahead and up,
// fading, and back in the pool about 0.66 s later; the pool makes a seventh copy when six show and
// reuses released ones.
TEST_F(EffectManagerTests, CoinNumbersShowFadeAndReturnToThePool) {
    mEffects->CollectCoinBowling({0.0f, 0.0f, 50.0f}, 2);
    ASSERT_EQ(Shown().size(), 1u);
    FxPaintCollect* number = Shown()[0];
    engine::Text* label = number->text.Get();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->GetText(), "+2");
    EXPECT_EQ(label->GetColor().g, FxPaintCollectManager::kCoinColor.g);
    EXPECT_EQ(number->label()->LocalScale(), number->scaleOrig);
    EXPECT_EQ(number->GetTransform().Position(), glm::vec3(0.0f, 3.0f, 50.0f));
    Frames(30);
    EXPECT_GT(number->GetTransform().Position().z, 55.0f);
    EXPECT_GT(number->GetTransform().Position().y, 3.5f);
    EXPECT_LT(label->GetColor().a, 1.0f);
    Frames(12);
    EXPECT_TRUE(Shown().empty());
    for (int i = 0; i < 7; ++i) mEffects->CollectCoinBowling({0.0f, 0.0f, 50.0f}, 3);
    const std::vector<FxPaintCollect*> seven = Shown();
    ASSERT_EQ(seven.size(), 7u);
    EXPECT_EQ(seven[0]->label()->LocalScale(), seven[0]->scaleOrig * 1.2f);
    EXPECT_EQ(mNumbers->created(), 8);
    Frames(45);
    EXPECT_TRUE(Shown().empty());
    mEffects->CollectCoinBowling({0.0f, 0.0f, 50.0f}, 1);
    // A released copy serves again: seven copies in all.
    std::vector<FxPaintCollect*> all;
    for (engine::GameObject* root : World().RootObjects()) root->GetComponentsInChildren(all, true);
    EXPECT_EQ(all.size(), 7u);
}

// A paint number in the rival's colour rises and then attaches to the canvas; it starts its move
// at once (the paint items count), waits its time to live, shrinks and is released. The times are
// 0.5 s running and 1.5 s in the bonus stretch.
TEST_F(EffectManagerTests, PaintNumbersMoveAttachAndWaitLongerInTheBonus) {
    StandInRival rival;
    std::vector<int> completed;
    const auto token = FxPaintCollectManager::OnCollectPaintComplete.Add([&](int count) { completed.push_back(count); });
    for (const bool bonus : {false, true}) {
        SCOPED_TRACE(bonus);
        mGame->gameState = bonus ? GameEngine::GameState::Bonus : GameEngine::GameState::Running;
        mNumbers->CreateNumber(rival.Position(), rival.PaintColorUI(), 4, true, false);
        ASSERT_EQ(Shown().size(), 1u);
        FxPaintCollect* number = Shown()[0];
        EXPECT_EQ(number->text->GetColor().b, 1.0f);
        EXPECT_FALSE(number->outofscreenDetection);
        EXPECT_FLOAT_EQ(number->moveWaitTime, bonus ? 1.5f : 0.5f);
        Frames(31);
        EXPECT_TRUE(number->moving);
        EXPECT_EQ(number->GetTransform().Parent(), &mNumbers->GetTransform());
        // Attached, waiting its time, then half a second of shrinking.
        const int framesLeft = static_cast<int>((number->moveWaitTime + 0.5f) * 60.0f);
        Frames(framesLeft - 6);
        EXPECT_EQ(Shown().size(), 1u);
        Frames(12);
        EXPECT_TRUE(Shown().empty());
    }
    FxPaintCollectManager::OnCollectPaintComplete.Remove(token);
    EXPECT_EQ(completed, (std::vector<int>{4, 4}));
}

// Hits announce through the manager: the number rises from the rival, 4 above (the rival is not
// above the runner).
TEST_F(EffectManagerTests, HitShowsANumberAboveTheRival) {
    StandInRival rival;
    mEffects->HitRunner(rival);
    ASSERT_EQ(Shown().size(), 1u);
    EXPECT_EQ(Shown()[0]->GetTransform().Position(), glm::vec3(1.0f, 4.0f, 30.0f));
    EXPECT_EQ(Shown()[0]->text->GetText(), "+2");
    StandInPuddle puddle;
    mEffects->CollectPuddle(puddle, 1);
    ASSERT_EQ(Shown().size(), 2u);
}

// The level skip: with a sample rival of the target colour the target is reached within one frame
// and the state is the bonus; with a rival of another colour it stops at its cap, logged.
TEST_F(EffectManagerTests, SkipLevelReachesTheBonusOrStopsAtTheCap) {
    Spawner spawner;
    StandInRival rival;
    spawner.rival = &rival;
    IEnemySpawner::current = &spawner;
    mTarget.target = 5000;
    mEffects->StartRoutine(mEffects->SkipLevel());
    EXPECT_EQ(rival.activations, 1);
    EXPECT_TRUE(mGame->isRunning());
    Frames(1);
    EXPECT_TRUE(mGame->isBonus());
    EXPECT_EQ(mEffects->skipLevelKills(), 5000 / 75 + 1);

    mGame->gameState = GameEngine::GameState::Running;
    mGame->paints.clear();
    rival.data.paint = kTargetPaint + 1;
    engine::LogCapture log;
    mEffects->StartRoutine(mEffects->SkipLevel());
    Frames(1);
    EXPECT_TRUE(mGame->isRunning());
    EXPECT_EQ(mEffects->skipLevelKills(), EffectManager::kSkipLevelKillCap);
    EXPECT_TRUE(log.ContainsPart("EffectManager : SkipLevel stopped after 1000"));
    // Without a sample rival it does nothing.
    spawner.rival = nullptr;
    mEffects->StartRoutine(mEffects->SkipLevel());
    Frames(1);
    EXPECT_EQ(mEffects->skipLevelKills(), 0);
}

} // namespace
} // namespace roomtest
