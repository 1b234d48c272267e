/*
 * Checks a pool that creates its models up front, hands out free ones at random and takes them
 * back. A model handed out leaves the free list, so Clear does not destroy it.
 */
#include "core/ModelPool.h"

#include "PoolFixture.h"
#include "core/MyRandom.h"
#include "engine/log/LogCapture.h"

#include <set>

namespace {

class ModelPoolTests : public pooltest::PoolFixture {
protected:
    void SetUp() override {
        MyRandom::ResetAll();
        MyRandom::BindGenerator(&mGenerator);
    }
    // Unbinds mGenerator, which is destroyed with the fixture, from the static MyRandom.
    void TearDown() override { MyRandom::ResetAll(); }

    engine::Random mGenerator{8};
};

TEST_F(ModelPoolTests, HandsOutEachFreeModelOnceThenLogsWhenEmpty) {
    engine::GameObject& parent = Create("Props");
    ModelPool models(mWorld);
    models.Init({"Objects/Crate", "Objects/Barrel"}, 2, &parent.GetTransform());
    ASSERT_EQ(models.models().size(), 4u);
    // Copies of one path lie together: with two per path, index 0 is the first Crate and index 2
    // the first Barrel.
    EXPECT_EQ(models.models()[0]->Name(), "Crate");
    EXPECT_EQ(models.models()[2]->Name(), "Barrel");
    for (const auto& ref : models.models()) EXPECT_FALSE(ref->ActiveSelf());

    std::set<engine::GameObject*> taken;
    for (int i = 0; i < 4; ++i) {
        engine::GameObject* model = models.GetRandom();
        ASSERT_NE(model, nullptr);
        EXPECT_TRUE(taken.insert(model).second);
    }
    engine::LogCapture log;
    EXPECT_EQ(models.GetRandom(), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "ModelPool : OUT OF CACHE OBJECTS!"));

    engine::GameObject* back = *taken.begin();
    // Activated by hand so that the check below proves that Release deactivates it.
    back->SetActive(true);
    models.Release(back);
    models.Release(nullptr);
    ASSERT_EQ(models.models().size(), 1u);
    EXPECT_FALSE(back->ActiveSelf());
    // Only one model is free, so the random choice has a single possible result.
    EXPECT_EQ(models.GetRandom(), back);
}

TEST_F(ModelPoolTests, ClearDestroysOnlyFreeModels) {
    ModelPool models(mWorld);
    models.Init({"Objects/Crate"}, 3, nullptr);
    engine::Ref<engine::GameObject> out(models.GetRandom());
    engine::Ref<engine::GameObject> free(models.models().front().Get());
    models.Clear();
    EXPECT_TRUE(models.models().empty());
    // The refs are read after a frame, once the destruction has been carried out.
    RunFrames(1);
    EXPECT_EQ(free.Get(), nullptr);
    EXPECT_TRUE(out.Exists());
}

} // namespace
