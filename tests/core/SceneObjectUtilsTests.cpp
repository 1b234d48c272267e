/*
 * Tests SceneObjectUtils against a real World and a template read from disk. The fixture writes a
 * small JSON template into a temp folder named after the process id, then builds the resources,
 * the world and the loader on top of it, in that order. One test checks that a copy made under a
 * parent drops the template's own pose, the other that a layer change covers a whole subtree and
 * leaves an unrelated object alone.
 */
#include "core/SceneObjectUtils.h"

#include "engine/assets/Resources.h"
#include "engine/scene/TemplateLoader.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

class SceneObjectUtilsWorld : public ::testing::Test {
protected:
    void SetUp() override {
        mRoot = fs::temp_directory_path() / ("splotchly_sceneutils_" + std::to_string(::getpid()));
        // Clears whatever an earlier process with the same id may have left behind.
        fs::remove_all(mRoot);
        fs::create_directories(mRoot / "Objects");
        // Position, rotation and scale all differ from identity, so a copy that kept any of them
        // would fail the pose checks. The temporary stream closes at the end of the statement, so
        // the file is complete before the loader reads it.
        std::ofstream(mRoot / "Objects/Crate.json")
            << R"({"name": "x", "position": [4, 5, 6], "rotation": [0, 90, 0], "scale": [2, 2, 2],
                  "children": [{"name": "Lid", "layer": 3}]})";
        mResources = std::make_unique<engine::Resources>(mRoot);
        mWorld = std::make_unique<engine::World>(mTypes, mTime);
        mLoader = std::make_unique<engine::TemplateLoader>(*mWorld, *mResources);
        mWorld->SetService<engine::TemplateLoader>(mLoader.get());
    }
    void TearDown() override {
        // The loader was built on a reference to the world, so it goes first.
        mLoader.reset();
        mWorld.reset();
        fs::remove_all(mRoot);
    }

    fs::path mRoot;
    engine::TypeRegistry mTypes;
    engine::Time mTime;
    std::unique_ptr<engine::Resources> mResources;
    std::unique_ptr<engine::World> mWorld;
    std::unique_ptr<engine::TemplateLoader> mLoader;
};

} // namespace

TEST_F(SceneObjectUtilsWorld, InstantiateAsChildResetsTheTemplatesPoseUnderTheParent) {
    engine::GameObject& parent = mWorld->CreateObject("parent");
    parent.GetTransform().SetPosition({10, 0, 0});
    engine::GameObject* copy = SceneObjectUtils::InstantiateAsChild(parent.GetTransform(), "Objects/Crate");
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetTransform().Parent(), &parent.GetTransform());
    EXPECT_EQ(copy->GetTransform().LocalPosition(), glm::vec3(0.0f));
    EXPECT_EQ(copy->GetTransform().LocalScale(), glm::vec3(1.0f));
    // A quaternion and its negation are the same rotation, so only the size of w counts. The
    // template's 90 degrees would give about 0.707.
    EXPECT_NEAR(glm::abs(copy->GetTransform().LocalRotation().w), 1.0f, 1e-6f);
    // The parent's position plus a zero offset; a kept template position would give (14, 5, 6).
    EXPECT_EQ(copy->GetTransform().Position(), glm::vec3(10, 0, 0));

    EXPECT_EQ(SceneObjectUtils::InstantiateAsChild(parent.GetTransform(), "Objects/Missing"), nullptr);
}

TEST_F(SceneObjectUtilsWorld, UpdateLayerRecursiveReachesEveryDescendant) {
    engine::GameObject& root = mWorld->CreateObject("root");
    engine::GameObject& child = mWorld->CreateObject("child", &root.GetTransform());
    engine::GameObject& grandchild = mWorld->CreateObject("grandchild", &child.GetTransform());
    // Inactive on purpose: the layer walk must not skip switched-off objects.
    grandchild.SetActive(false);
    engine::GameObject& outside = mWorld->CreateObject("outside");
    SceneObjectUtils::UpdateLayerRecursive(5, root);
    EXPECT_EQ(root.Layer(), 5);
    EXPECT_EQ(child.Layer(), 5);
    EXPECT_EQ(grandchild.Layer(), 5);
    EXPECT_EQ(outside.Layer(), 0);
}
