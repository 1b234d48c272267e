/*
 * Checks how a collectible index is filled from the definition files in its world's folder, first
 * on the shipped assets and then on a small folder with a broken file. The index supplies the
 * world number, and Load turns that folder into count and collectibles. An entry's objectName
 * leads back to its definition, as it is the asset name DataCollectibleDef::Load takes.
 */
#include "data/DataCollectibleIndex.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "TempAssets.h"
#include "data/DataCollectibleDef.h"
#include "engine/assets/Resources.h"
#include "engine/log/LogCapture.h"

namespace {

// Loads a copy, since LoadAll hands out pointers to const records and Load changes the object.
// Without a match the test is marked as failed and an empty index comes back, so count has to be
// checked before an element is read.
DataCollectibleIndex LoadIndex(engine::Resources& resources, int world) {
    for (const DataCollectibleIndex* index : resources.LoadAll<DataCollectibleIndex>(DataCollectibleIndex::kFolder)) {
        if (index->world == world) {
            DataCollectibleIndex copy = *index;
            copy.Load(resources);
            return copy;
        }
    }
    ADD_FAILURE() << "no collectible index for world " << world;
    return {};
}

// The shipped worlds: twelve objects per city in folder order, the older ids the data migration
// writes at the positions it derives them for (the 7th and 9th object of world 1, the 7th of world
// 3), and one monument in the challenge world.
TEST(DataCollectibleIndexContent, ShippedWorldsHoldTheirObjects) {
    engine::LogCapture log;
    engine::Resources resources(datatest::RealAssets());
    // Shared by the three cities, so an id used in two worlds is caught like one used twice in the
    // same world.
    std::set<std::string> ids;
    for (const int world : {1, 2, 3}) {
        const DataCollectibleIndex index = LoadIndex(resources, world);
        ASSERT_EQ(index.count, 12) << "world " << world;
        ASSERT_EQ(index.collectibles.size(), 12u);
        for (int i = 0; i < index.count; ++i) {
            const auto& entry = index.collectibles[static_cast<std::size_t>(i)];
            EXPECT_EQ(entry.index, i);
            EXPECT_FALSE(entry.id.empty());
            EXPECT_TRUE(ids.insert(entry.id).second) << "duplicate id " << entry.id;
            const auto def = DataCollectibleDef::Load(resources, world, entry.objectName);
            ASSERT_TRUE(def.has_value()) << entry.objectName;
            EXPECT_GE(def->levels, 1) << entry.objectName;
        }
        EXPECT_EQ(index.GetSpriteAtlasPath(), "Collectibles/World" + std::to_string(world));
    }
    const DataCollectibleIndex world1 = LoadIndex(resources, 1);
    const DataCollectibleIndex world3 = LoadIndex(resources, 3);
    EXPECT_EQ(world1.collectibles[6].legacyid, "7");
    EXPECT_EQ(world1.collectibles[8].legacyid, "9");
    EXPECT_EQ(world3.collectibles[6].legacyid, "47");

    const DataCollectibleIndex challenge = LoadIndex(resources, 100);
    ASSERT_EQ(challenge.count, 1);
    EXPECT_FALSE(challenge.collectibles[0].id.empty());
    EXPECT_FALSE(log.ContainsPart("Asset error"));
}

TEST(DataCollectibleIndexLoad, FolderOrderIsTheObjectOrderAndBrokenFilesAreLeftOut) {
    datatest::TempAssets assets;
    // b is written before a, so a list in order of creation would not match the names expected
    // below.
    assets.Write("Collectibles/World5/b_Second.json", R"({"$type": "DataCollectibleDef", "id": "b", "levels": 2})");
    assets.Write("Collectibles/World5/a_First.json",
                 R"({"$type": "DataCollectibleDef", "id": "a", "legacyid": "old", "levels": 3})");
    assets.Write("Collectibles/World5/c_Broken.json", R"({"$type": "DataCollectibleDef", "id": )");
    assets.Write("Collectibles/World5/d_Third.json", R"({"$type": "DataCollectibleDef", "id": "d"})");
    engine::Resources resources(assets.Root());
    engine::LogCapture log;
    DataCollectibleIndex index;
    index.world = 5;
    index.Load(resources);

    // Of four files the one cut off in mid-JSON drops out and the numbering closes up: d_Third
    // gets index 2, not 3.
    ASSERT_EQ(index.count, 3);
    const std::vector<std::string> names = {index.collectibles[0].objectName, index.collectibles[1].objectName,
                                            index.collectibles[2].objectName};
    EXPECT_EQ(names, (std::vector<std::string>{"a_First", "b_Second", "d_Third"}));
    EXPECT_EQ(index.collectibles[0].legacyid, "old");
    EXPECT_EQ(index.collectibles[2].index, 2);
    EXPECT_TRUE(log.ContainsPart("Collectibles/World5/c_Broken.json"));

    // The same object is loaded again for a world without files. The three entries of world 5 must
    // go, so Load replaces the list and does not append to it.
    index.world = 6;
    index.Load(resources);
    EXPECT_EQ(index.count, 0);
    EXPECT_TRUE(index.collectibles.empty());
}

}  // namespace
