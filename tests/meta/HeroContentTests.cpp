// The hero content as the catalogues, the inventory and the faces rely on it.
#include "data/DataGameConfig.h"
#include "data/DataHeroSet.h"
#include "engine/assets/Resources.h"
#include "engine/scene/TemplateCatalogue.h"
#include "meta/HeroHatController.h"
#include "meta/HeroHeadController.h"
#include "meta/HeroTorsoController.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cctype>
#include <functional>
#include <filesystem>
#include <map>
#include <set>

namespace {

namespace fs = std::filesystem;

// Works on the data alone: the resources point at the assets folder of the source tree, and no
// engine is started.
class HeroContentTest : public ::testing::Test {
protected:
    HeroContentTest() : mResources(fs::path(SPLOTCHLY_SOURCE_DIR) / "assets") {}

    // Loads all three catalogues afresh on each call. The keys matter to the callers: they look up
    // the default of a kind and form the prefix in names such as "hat:02-TopHat", so they must
    // match in all three places.
    std::map<std::string, std::vector<HeroItemData>> Kinds() {
        return {{"head", HeroHeadController::LoadHeads(mResources)},
                {"hat", HeroHatController::LoadHats(mResources)},
                {"torso", HeroTorsoController::LoadTorsos(mResources)}};
    }
    // The size test comes first, so the three index reads stay in range and at least one character
    // follows the dash: "04-HeadBear" passes, "4-Bear" and a bare "01-" fail. The casts are needed
    // because isdigit is undefined for negative char values.
    static bool IsItemId(const std::string& id) {
        return id.size() > 3 && std::isdigit(static_cast<unsigned char>(id[0])) &&
               std::isdigit(static_cast<unsigned char>(id[1])) && id[2] == '-';
    }

    engine::Resources mResources;
};

TEST_F(HeroContentTest, IdsAreNumberedUniqueAndOnlyTheDefaultsBeginWith01) {
    const std::map<std::string, std::string> defaults = {{"head", HeroHeadController::GetDefault()},
                                                         {"hat", HeroHatController::GetDefault()},
                                                         {"torso", HeroTorsoController::GetDefault()}};
    // Declared outside the loop over the kinds, so a hat and a head may not share an id either.
    std::set<std::string> seen;
    for (const auto& [kind, items] : Kinds()) {
        SCOPED_TRACE(kind);
        EXPECT_GE(items.size(), 8u);
        bool hasDefault = false;
        for (const HeroItemData& item : items) {
            EXPECT_TRUE(IsItemId(item.id)) << item.id;
            EXPECT_TRUE(seen.insert(item.id).second) << item.id << " is used twice: the lock flag is stored under the bare id";
            // Every kind needs an entry in the defaults map, as at() throws for a missing key.
            const bool isDefault = item.id == defaults.at(kind);
            hasDefault = hasDefault || isDefault;
            // Finding "01" with the search held at position 0 is a starts-with test. Comparing it
            // with isDefault checks both directions: a default without the prefix fails, and so
            // does another item that has it.
            EXPECT_EQ(item.id.rfind("01", 0) == 0, isDefault) << item.id;
            // Every icon is a sprite file rendered from the model.
            EXPECT_TRUE(mResources.Exists(item.sprite, engine::ResourceKind::Sprite)) << item.sprite;
        }
        // Fails when the default id of a kind names no item in its catalogue.
        EXPECT_TRUE(hasDefault);
    }
}

// Each head has a face: a mouth renderer and two eyes, each with both lids and an eyeball on its
// own pivot; every mouth uses the one mouth material, since the mouth cache keys by state only.
TEST_F(HeroContentTest, EveryHeadHasAFullFace) {
    for (const HeroItemData& head : HeroHeadController::LoadHeads(mResources)) {
        SCOPED_TRACE(head.id);
        // The null check must be fatal, since the lines below read through the pointer.
        const nlohmann::json* doc = mResources.LoadJson(std::string(HeroHeadController::kFolder) + "/" + head.id);
        ASSERT_NE(doc, nullptr);
        EXPECT_EQ(engine::TemplateCatalogue::ObjectsWithComponent(mResources, std::string(HeroHeadController::kFolder) + "/" + head.id,
                                                                  "FacialAnimator").size(), 1u);
        EXPECT_EQ(engine::TemplateCatalogue::ObjectsWithComponent(mResources, std::string(HeroHeadController::kFolder) + "/" + head.id,
                                                                  "EyeAnimator").size(), 2u);
        // Taken by position: the face has to be the second component of the head's root object.
        // The type assertion stops the test before the fields of some other component are read.
        const nlohmann::json& face = (*doc)["components"][1];
        ASSERT_EQ(face["type"], "FacialAnimator");
        for (const char* slot : {"rendererMouth", "eyeLeft", "eyeRight"}) EXPECT_TRUE(face["fields"].contains(slot)) << slot;
        // A std::function, because the lambda calls itself by name for the children. The defaults
        // given to value() let nodes without components, id, name or children pass through.
        std::function<void(const nlohmann::json&)> walk = [&](const nlohmann::json& node) {
            for (const auto& component : node.value("components", nlohmann::json::array())) {
                if (component["type"] == "EyeAnimator") {
                    for (const char* slot : {"eyeLidTop", "eyeLidBottom", "eyeBall"}) EXPECT_TRUE(component["fields"].contains(slot)) << slot;
                }
            }
            if (node.value("id", "") == "mouth") {
                EXPECT_EQ(node["components"][1]["fields"]["material"], "Materials/HeroMouth");
            }
            if (node.value("name", "") == "BallPivot") {
                EXPECT_EQ(node["children"].size(), 1u) << "the eyeball rolls on its own pivot";
            }
            // The recursion ends at nodes without children, where the default is an empty array.
            for (const auto& child : node.value("children", nlohmann::json::array())) walk(child);
        };
        walk(*doc);
    }
}

// The surprise gift's sets: each loads and names three lockable items of the catalogues.
TEST_F(HeroContentTest, TheFirstRoundSetsNameLockableItems) {
    // The config is one instance shared by the process, so the test starts from a fresh one and
    // resets it again at the end.
    DataGameConfig::ResetInstance();
    DataGameConfig::Load(mResources);
    // A reference into the config instance, so the closing reset has to come after the last use of
    // the pool.
    const std::vector<std::string>& pool = DataGameConfig::instance().gachaItemSetsFirstRound;
    EXPECT_EQ(pool, (std::vector<std::string>{"Set1", "Set2", "Set3"}));
    // The kind is part of each entry, so a set that names a hat id as its head is caught even
    // though the id exists.
    std::set<std::string> ids;
    for (const auto& [kind, items] : Kinds()) {
        for (const HeroItemData& item : items) ids.insert(kind + ":" + item.id);
    }
    for (const std::string& id : pool) {
        SCOPED_TRACE(id);
        const DataHeroSet* set = DataHeroSet::Load(mResources, id);
        ASSERT_NE(set, nullptr);
        EXPECT_TRUE(ids.count("torso:" + set->body)) << set->body;
        EXPECT_TRUE(ids.count("head:" + set->head)) << set->head;
        EXPECT_TRUE(ids.count("hat:" + set->hat)) << set->hat;
        for (const std::string* item : {&set->body, &set->head, &set->hat}) EXPECT_NE(item->rfind("01", 0), 0u) << *item;
    }
    DataGameConfig::ResetInstance();
}

} // namespace
