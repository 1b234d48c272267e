/*
 * Loads single collectible definitions from a temporary folder and checks the fields, the name
 * taken from the asset and the empty result for unusable input. Load finds its file by world
 * number and asset name, so the files written here lie in the folder that FolderOf names.
 */
#include "data/DataCollectibleDef.h"

#include <gtest/gtest.h>

#include "TempAssets.h"
#include "engine/assets/Resources.h"
#include "engine/log/LogCapture.h"

namespace {

TEST(DataCollectibleDefLoad, ReadsTheDefinitionAndNamesItAfterItsAsset) {
    datatest::TempAssets assets;
    assets.Write("Collectibles/World2/03_Crane.json",
                 R"({"$type": "DataCollectibleDef", "id": "w2_crane", "legacyid": "23", "levels": 5})");
    engine::Resources resources(assets.Root());
    const auto def = DataCollectibleDef::Load(resources, 2, "03_Crane");
    ASSERT_TRUE(def.has_value());
    EXPECT_EQ(def->id, "w2_crane");
    EXPECT_EQ(def->legacyid, "23");
    EXPECT_EQ(def->levels, 5);
    EXPECT_EQ(def->objectName, "03_Crane");
    EXPECT_EQ(DataCollectibleDef::FolderOf(2), "Collectibles/World2");
}

TEST(DataCollectibleDefLoad, MissingOrForeignDefinitionIsNothing) {
    datatest::TempAssets assets;
    engine::Resources resources(assets.Root());
    engine::LogCapture log;
    EXPECT_FALSE(DataCollectibleDef::Load(resources, 1, "Nope").has_value());
    // Well-formed JSON whose $type names another record: the file exists and still yields nothing.
    assets.Write("Collectibles/World1/Paint.json", R"({"$type": "DataPaint"})");
    EXPECT_FALSE(DataCollectibleDef::Load(resources, 1, "Paint").has_value());
}

}  // namespace
