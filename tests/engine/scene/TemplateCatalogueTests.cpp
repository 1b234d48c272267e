/*
 * Checks two searches for a component type in template files: one lists the templates of a folder
 * that carry it at some depth, the other lists the carrying objects inside one template. The files
 * are written to a temporary asset folder first.
 */
#include "engine/scene/TemplateCatalogue.h"

#include "engine/assets/Resources.h"
#include "tests/support/TempAssets.h"

#include <gtest/gtest.h>

namespace {

TEST(TemplateCatalogue, FolderTemplatesAndObjectsCarryingAComponent) {
    testsupport::TempAssets assets;
    assets.Write("Items/b-second", R"({"name": "x", "components": [{"type": "Marker"}]})");
    assets.Write("Items/a-first", R"({"children": [{"name": "Deep", "children": [{"name": "Leaf", "components": [{"type": "Marker"}]}]}]})");
    assets.Write("Items/c-none", R"({"components": [{"type": "Other"}]})");
    assets.Write("Items/d-broken", "{ not json");
    assets.Write("Hero", R"({"name": "hero", "children": [
        {"name": "One", "components": [{"type": "Marker"}]},
        {"name": "Group", "active": false, "children": [{"name": "Two", "active": false, "components": [{"type": "Other"}, {"type": "Marker"}]}]}]})");
    engine::Resources resources(assets.Root());

    // b-second is written first, yet the result is expected in path order. a-first counts through
    // its grandchild Leaf, and the unparsable d-broken is left out without failing the search.
    EXPECT_EQ(engine::TemplateCatalogue::TemplatesWithComponent(resources, "Items", "Marker"),
              (std::vector<std::string>{"Items/a-first", "Items/b-second"}));
    const auto entries = engine::TemplateCatalogue::ObjectsWithComponent(resources, "Hero", "Marker");
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].Name, "One");
    EXPECT_TRUE(entries[0].ActiveSelf);
    EXPECT_EQ(entries[1].Name, "Two");
    // The path starts below the template's root, so "hero" is not part of it.
    EXPECT_EQ(entries[1].Path, "Group/Two");
    EXPECT_FALSE(entries[1].ActiveSelf);
    // A template root carrying the component is named like the template.
    const auto root = engine::TemplateCatalogue::ObjectsWithComponent(resources, "Items/b-second", "Marker");
    ASSERT_EQ(root.size(), 1u);
    EXPECT_EQ(root[0].Name, "b-second");
    EXPECT_TRUE(engine::TemplateCatalogue::ObjectsWithComponent(resources, "Missing", "Marker").empty());
}

} // namespace
