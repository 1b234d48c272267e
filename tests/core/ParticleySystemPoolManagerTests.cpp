/*
 * Follows particle effects through their manager: Start builds one pool per template, Instantiate
 * hands an effect out inactive under the given parent, and a periodic check returns it to its pool
 * once it is no longer alive. The tests steer that last step by switching the alive flag of a fake
 * effect and running simulated time past the check interval.
 */
#include "core/ParticleySystemPoolManager.h"

#include "PoolFixture.h"
#include "engine/log/LogCapture.h"

namespace {

using pooltest::FakeParticleEffect;
using pooltest::ParentOf;

class ParticleySystemPoolManagerTests : public pooltest::PoolFixture {
protected:
    ParticleySystemPoolManagerTests() {
        RegisterSingleton<ParticleySystemPoolManager>(mTypes, "ParticleySystemPoolManager");
        mManagerObject = &Create("Master");
        mManager = mManagerObject->AddComponent<ParticleySystemPoolManager>();
        // The templates are set before the first frame, because Start reads them then. Spark
        // begins with one object and may not grow; Smoke begins with none and may.
        mManager->templates = {{"Fx/Spark", 1, false}, {"Fx/Smoke", 0, true}};
        RunFrames(1); // Start fills the pools
    }

    engine::GameObject* mManagerObject = nullptr;
    ParticleySystemPoolManager* mManager = nullptr;
};

TEST_F(ParticleySystemPoolManagerTests, StartMakesOneRecyclingPoolPerEffectUnderTheManager) {
    EXPECT_EQ(ParticleySystemPoolManager::instance, mManager);
    ASSERT_EQ(mManager->pools.size(), 2u);
    const ObjectPool& sparks = mManager->pools.at("Spark");
    EXPECT_TRUE(sparks.recycle());
    ASSERT_EQ(sparks.count(), 1);
    EXPECT_EQ(ParentOf(*sparks.pool().front()), mManagerObject);
    EXPECT_EQ(mManager->templatesByName.at("Smoke"), "Fx/Smoke");
    EXPECT_TRUE(mManager->poolConfigs.at("Smoke").allocateIfEmpty);
}

TEST_F(ParticleySystemPoolManagerTests, DeadEffectReturnsToItsPoolAndIsHandedOutAgain) {
    engine::GameObject& runner = Create("Runner");
    engine::GameObject* effect = mManager->Instantiate("Spark", &runner.GetTransform());
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(ParentOf(*effect), &runner);
    EXPECT_FALSE(effect->ActiveSelf()) << "the caller positions, activates and plays it";
    EXPECT_EQ(mManager->pools.at("Spark").count(), 0);

    effect->SetActive(true);
    auto* particles = effect->GetComponentInChildren<FakeParticleEffect>();
    ASSERT_NE(particles, nullptr);
    RunSeconds(1.0);
    EXPECT_TRUE(effect->ActiveSelf()) << "alive effects stay out";
    EXPECT_EQ(ParentOf(*effect), &runner);

    particles->alive = false;
    // A little more than one interval, so at least one check falls after the effect has died.
    RunSeconds(ParticleSystemPoolable::kCheckIntervalSeconds + 0.05);
    EXPECT_FALSE(effect->ActiveSelf());
    EXPECT_EQ(ParentOf(*effect), mManagerObject);
    EXPECT_EQ(mManager->pools.at("Spark").count(), 1);

    particles->alive = true;
    // The same object has to come back, which shows that the pool reuses it rather than making
    // another.
    EXPECT_EQ(mManager->Instantiate("Spark", &runner.GetTransform()), effect);
}

TEST_F(ParticleySystemPoolManagerTests, EmptyPoolGrowsOnlyWhenAllowed) {
    engine::LogCapture log;
    engine::GameObject* spark = mManager->Instantiate("Spark", nullptr);
    ASSERT_NE(spark, nullptr);
    EXPECT_EQ(mManager->Instantiate("Spark", nullptr), nullptr) << "empty and may not grow";

    engine::GameObject* smoke = mManager->Instantiate("Smoke", nullptr);
    ASSERT_NE(smoke, nullptr);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Warning : particle system Smoke pool in 0 => allocating"));
    EXPECT_EQ(smoke->Name(), "Smoke");

    // The grown copy belongs to the pool like the others.
    smoke->SetActive(true);
    // Marked dead at once, so the next check should send it back and bring the count from 0 to 1.
    smoke->GetComponent<FakeParticleEffect>()->alive = false;
    RunSeconds(0.4);
    EXPECT_EQ(mManager->pools.at("Smoke").count(), 1);
}

TEST_F(ParticleySystemPoolManagerTests, UnknownEffectReturnsNothingLogsAndCreatesNoPool) {
    engine::LogCapture log;
    EXPECT_EQ(mManager->Instantiate("Confetti", nullptr), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "ParticleySystemPoolManager : no pool for effect Confetti"));
    EXPECT_EQ(mManager->pools.size(), 2u);
    // Looking up an unknown name must not insert it, as operator[] on a map would.
    EXPECT_FALSE(mManager->poolConfigs.contains("Confetti"));
}

TEST_F(ParticleySystemPoolManagerTests, EffectWithoutParticleSystemsCountsAsFinished) {
    Write("Fx/Bare", R"({"name": "Bare", "components": [{"type": "ParticleSystemPoolable"}]})");
    // A second manager with its own templates, because the fixture's has already run its Start.
    engine::GameObject& other = Create("Other");
    auto* manager = other.AddComponent<ParticleySystemPoolManager>();
    manager->templates = {{"Fx/Bare", 1, false}};
    RunFrames(1);
    engine::GameObject* bare = manager->Instantiate("Bare", nullptr);
    ASSERT_NE(bare, nullptr);
    bare->SetActive(true);
    // After 0.2 s no check has come yet, so the effect is still active; after 0.4 s in total one
    // has, and with no particle system to keep it alive it goes back.
    RunSeconds(0.2);
    EXPECT_TRUE(bare->ActiveSelf());
    RunSeconds(0.2);
    EXPECT_FALSE(bare->ActiveSelf());
    EXPECT_EQ(manager->pools.at("Bare").count(), 1);
}

} // namespace
