/*
 * Checks that ExtendMeshBounds enlarges the bounding boxes of the mesh filters below its object by
 * adding an amount to each axis about the centre, not by scaling. The component records the
 * original bounds, and UpdateBounds works from those, so it can be repeated or, with the static
 * enableBoundsExtend switched off, put the originals back. The last test follows a grown box
 * through to the render system's draw list.
 */
#include "SceneryFixture.h"

#include "engine/components/MeshFilter.h"
#include "engine/components/MeshRenderer.h"
#include "street/ExtendMeshBounds.h"

#include <gtest/gtest.h>

namespace {

using streettest::SceneryGame;

void ExpectBox(const engine::Aabb& box, const glm::vec3& size, const glm::vec3& center) {
    const glm::vec3 actual = box.Max - box.Min;
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(actual[i], size[i], 1e-5f) << "size axis " << i;
        EXPECT_NEAR(box.Center()[i], center[i], 1e-5f) << "centre axis " << i;
    }
}

class ExtendMeshBoundsTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(game.Initialised()); }

    engine::MeshFilter& Filter(engine::GameObject& parent, const char* mesh, bool active = true) {
        engine::GameObject& child = game.World().CreateObject("Part", &parent.GetTransform(), active);
        auto* filter = child.AddComponent<engine::MeshFilter>();
        filter->mesh = mesh;
        child.AddComponent<engine::MeshRenderer>();
        return *filter;
    }

    SceneryGame game{"bounds"};
};

TEST_F(ExtendMeshBoundsTest, GrowsEveryMeshOnceInactiveOnesIncluded) {
    // The root starts inactive so that the parts and the multiplier are in place before the
    // component starts.
    engine::GameObject& root = game.World().CreateObject("Model", nullptr, false);
    // A unit box has size (1, 1, 1); two filters share it, one is inactive.
    engine::MeshFilter& a = Filter(root, "Primitive/Box");
    engine::MeshFilter& b = Filter(root, "Primitive/Box", false);
    engine::MeshFilter& sphere = Filter(root, "Primitive/Sphere");
    auto* extend = root.AddComponent<ExtendMeshBounds>();
    extend->multiplier = 1.1f;
    root.SetActive(true);
    game.Step();
    // Originals are recorded once per mesh, not per filter: the two boxes share one entry and the
    // sphere has the other.
    EXPECT_EQ(extend->bounds.size(), 2u);
    // The amount is added: 1 + 1.1 = 2.1, where a factor would give 1.1.
    ExpectBox(a.Bounds(), glm::vec3(2.1f), glm::vec3(0.0f));
    ExpectBox(b.Bounds(), glm::vec3(2.1f), glm::vec3(0.0f));
    ExpectBox(sphere.Bounds(), glm::vec3(2.1f), glm::vec3(0.0f));
    // Bounds belong to the filter: the shared mesh itself and a filter elsewhere keep theirs.
    engine::GameObject& other = game.World().CreateObject("Other");
    engine::MeshFilter& untouched = Filter(other, "Primitive/Box");
    game.Step();
    ExpectBox(untouched.Bounds(), glm::vec3(1.0f), glm::vec3(0.0f));
    EXPECT_EQ(a.Mesh().Value, untouched.Mesh().Value);

    // Run again: recorded bounds are the originals, so nothing compounds.
    extend->UpdateBounds();
    ExpectBox(a.Bounds(), glm::vec3(2.1f), glm::vec3(0.0f));
    ExtendMeshBounds::enableBoundsExtend = false;
    extend->UpdateBounds();
    // The switch is static and would carry over into later tests, so it is turned back on before
    // any expectation is checked.
    ExtendMeshBounds::enableBoundsExtend = true;
    ExpectBox(a.Bounds(), glm::vec3(1.0f), glm::vec3(0.0f));
    ExpectBox(b.Bounds(), glm::vec3(1.0f), glm::vec3(0.0f));
}

TEST(ExtendMeshBoundsBox, AddsTheAmountToTheSizeAboutTheCentre) {
    const engine::Aabb box{{-1.0f, 0.0f, 2.0f}, {1.0f, 2.0f, 4.0f}};
    // Each side is 2 long and becomes 2 + 1.1 = 3.1, which moves each face out by 0.55 and leaves
    // the centre at (0, 1, 3).
    ExpectBox(ExtendMeshBounds::Expanded(box, 1.1f), glm::vec3(3.1f), {0.0f, 1.0f, 3.0f});
    ExpectBox(ExtendMeshBounds::Expanded(box, 0.0f), glm::vec3(2.0f), {0.0f, 1.0f, 3.0f});
}

TEST_F(ExtendMeshBoundsTest, GrownBoundsReachTheDrawList) {
    engine::GameObject& root = game.World().CreateObject("Model");
    Filter(root, "Primitive/Box");
    // The multiplier keeps its default here; the expected size of 2.15 for a unit box pins that
    // default at 1.15.
    root.AddComponent<ExtendMeshBounds>();
    game.MainCamera({0.0f, 0.0f, -10.0f});
    game.Step(2);
    const auto& items = game.World().Service<engine::RenderSystem>()->LastDrawItems();
    ASSERT_FALSE(items.empty());
    ExpectBox(items.front().WorldBounds, glm::vec3(2.15f), glm::vec3(0.0f));
}

} // namespace
