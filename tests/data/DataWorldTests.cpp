/*
 * Checks the shipped world records as a set, and then a single written file for what happens to
 * absent and wrongly typed fields. The shipped records are first sorted into a map by world
 * number, so the checks do not depend on the order in which LoadAll returns them.
 */
#include "data/DataWorld.h"

#include <gtest/gtest.h>

#include <map>

#include "TempAssets.h"
#include "engine/assets/Resources.h"
#include "engine/log/LogCapture.h"

namespace {

TEST(DataWorldContent, ShippedWorldsAreTheThreeCitiesAndTheChallenge) {
    engine::LogCapture log;
    engine::Resources resources(datatest::RealAssets());
    std::map<int, const DataWorld*> worlds;
    for (const DataWorld* world : resources.LoadAll<DataWorld>(DataWorld::kFolder)) {
        // emplace refuses a number that is already present, so two files claiming the same world
        // fail here and neither hides the other.
        EXPECT_TRUE(worlds.emplace(world->world, world).second) << "world " << world->world << " twice";
    }
    ASSERT_EQ(worlds.size(), 4u);
    for (const int number : {1, 2, 3, 100}) {
        // Fatal and ahead of the lookups: operator[] on an absent number would insert a null
        // pointer, and the next lines would read through it.
        ASSERT_TRUE(worlds.contains(number)) << number;
        EXPECT_EQ(worlds[number]->isChallenge(), number == DataWorld::CHALLENGE_WORLD);
        EXPECT_GT(worlds[number]->roomDifficultyIncreaseDistance, 0);
        EXPECT_GT(worlds[number]->maxRunnersPerRoom, 0);
    }
    // World 1 is open from the start; later worlds need more objects.
    EXPECT_EQ(worlds[1]->unlockObjects, 0);
    EXPECT_LT(worlds[1]->unlockObjects, worlds[2]->unlockObjects);
    EXPECT_LT(worlds[2]->unlockObjects, worlds[3]->unlockObjects);
    EXPECT_FALSE(log.ContainsPart("Asset error"));
}

TEST(DataWorldLoad, AbsentFieldsKeepTheirDefaultsAndCustomTargetsLoad) {
    datatest::TempAssets assets;
    assets.Write("Worlds/World7.json", R"({"$type": "DataWorld", "world": 7,
        "customPaintTargetsFirstObject": [{"level": "3-2", "paintTarget": 55}, {"level": 4, "paintTarget": 9}]})");
    engine::LogCapture log;
    engine::Resources resources(assets.Root());
    const DataWorld* world = resources.Load<DataWorld>("Worlds/World7");
    ASSERT_NE(world, nullptr);
    EXPECT_EQ(world->worldName, "World name");
    EXPECT_EQ(world->roomDifficultyIncreaseDistance, 300);
    EXPECT_EQ(world->maxRunnersPerRoom, 3);
    EXPECT_EQ(world->environmentId, "Env1");
    // The target with the bad level stays in the list and loses only that field, unlike a bad
    // entry in a plain list of texts, which is dropped whole.
    ASSERT_EQ(world->customPaintTargetsFirstObject.size(), 2u);
    EXPECT_EQ(world->customPaintTargetsFirstObject[0].level, "3-2");
    EXPECT_EQ(world->customPaintTargetsFirstObject[0].paintTarget, 55);
    // The level is a text; a number there is logged and leaves an empty level, which matches no part.
    EXPECT_EQ(world->customPaintTargetsFirstObject[1].level, "");
    EXPECT_TRUE(log.ContainsPart("customPaintTargetsFirstObject[1].level"));
}

}  // namespace
