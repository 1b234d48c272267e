#include "engine/render/DrawBatcher.h"

#include <vector>

#include <gtest/gtest.h>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/RenderCamera.h"

namespace engine {
namespace {

// Two materials (one opaque, one transparent, one bent) behind ids 1..3, and a camera at the
// origin looking along +z.
class DrawBatcherTests : public ::testing::Test {
protected:
    DrawBatcherTests() {
        mMaterials[0].Color = {1, 0, 0, 1};
        mMaterials[1].IsTransparent = true;
        mMaterials[2].IsWorldBent = true;
        mLookup = [this](MaterialId id) -> const Material* {
            return id.Value >= 1 && id.Value <= 3 ? &mMaterials[id.Value - 1] : nullptr;
        };
        mCamera.FieldOfViewDegrees = 60.0f;
        mCamera.FarClip = 500.0f;
    }

    static DrawItem Item(uint32_t mesh, uint32_t material, const glm::vec3& at) {
        DrawItem item;
        item.Mesh = MeshId{mesh};
        item.Material = MaterialId{material};
        item.World = glm::translate(glm::mat4(1.0f), at);
        item.WorldBounds = Aabb::FromCenterExtents(at, glm::vec3(0.5f));
        return item;
    }

    Material mMaterials[3];
    DrawBatcher::MaterialLookup mLookup;
    RenderCamera mCamera;
    DrawBatcher mBatcher;
};

TEST_F(DrawBatcherTests, RepeatedMeshAndMaterialBecomeOneInstancedBatch) {
    std::vector<DrawItem> items;
    for (int i = 0; i < 50; ++i) {
        items.push_back(Item(7, 1, {static_cast<float>(i % 5) - 2.0f, 0.0f, 10.0f + static_cast<float>(i)}));
    }
    items.push_back(Item(8, 1, {0, 0, 20}));
    items[3].HasColorOverride = true;
    items[3].ColorOverride = {0, 1, 0, 1};
    mBatcher.Build(mCamera, 1.0f, WorldBend{}, items, mLookup);

    ASSERT_EQ(mBatcher.Batches().size(), 2u);
    EXPECT_EQ(mBatcher.Stats().Visible, 51u);
    const DrawBatch& boxes = mBatcher.Batches()[0].Mesh == MeshId{7} ? mBatcher.Batches()[0] : mBatcher.Batches()[1];
    EXPECT_EQ(boxes.InstanceCount, 50u);
    // Submission order inside a batch; the override replaces the material colour for one draw.
    const auto instances = mBatcher.Instances().subspan(boxes.FirstInstance, boxes.InstanceCount);
    EXPECT_EQ(instances[0].Color, glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(instances[3].Color, glm::vec4(0, 1, 0, 1));
    EXPECT_EQ(instances[3].World, items[3].World);
}

TEST_F(DrawBatcherTests, AnUnchangedListKeepsItsOrderAndAMovedItemIsSortedAgain) {
    // Transparent items sort far to near: moving one past another changes the order.
    std::vector<DrawItem> items = {Item(1, 2, {0, 0, 10}), Item(2, 2, {0, 0, 20}), Item(3, 1, {0, 0, 15})};
    const auto order = [this] {
        std::vector<uint32_t> meshes;
        for (const DrawBatch& batch : mBatcher.Batches()) meshes.push_back(batch.Mesh.Value);
        return meshes;
    };
    mBatcher.Build(mCamera, 1.0f, WorldBend{}, items, mLookup);
    const std::vector<uint32_t> first = order();
    EXPECT_EQ(first, (std::vector<uint32_t>{3, 2, 1}));
    mBatcher.Build(mCamera, 1.0f, WorldBend{}, items, mLookup);
    EXPECT_EQ(order(), first);
    items[0] = Item(1, 2, {0, 0, 30});
    mBatcher.Build(mCamera, 1.0f, WorldBend{}, items, mLookup);
    EXPECT_EQ(order(), (std::vector<uint32_t>{3, 1, 2}));
}

TEST_F(DrawBatcherTests, CullsByFrustumLayerAndUnknownResources) {
    std::vector<DrawItem> items = {
        Item(1, 1, {0, 0, 10}),   // visible
        Item(1, 1, {0, 0, -10}),  // behind
        Item(1, 1, {0, 0, 900}),  // past the far plane
        Item(1, 99, {0, 0, 10}),  // unknown material
        Item(0, 1, {0, 0, 10}),   // no mesh
        Item(1, 1, {0, 0, 10}),   // layer masked out below
    };
    items[5].Layer = 4;
    mCamera.CullingMask = ~(1u << 4);
    mBatcher.Build(mCamera, 1.0f, WorldBend{}, items, mLookup);
    EXPECT_EQ(mBatcher.Stats().Visible, 1u);
    EXPECT_EQ(mBatcher.Stats().Culled, 5u);
}

TEST_F(DrawBatcherTests, BentMaterialsAreCulledWhereTheBendDrawsThem) {
    // 60 m ahead a strong bend pulls the street 11.5 m down: the box above the view is drawn
    // on screen when bent, and the unbent one low in the view leaves it.
    const WorldBend bend{0.0f, 0.01f, kDefaultCurveScale};
    std::vector<DrawItem> items = {Item(1, 3, {0, 40, 60}), Item(1, 1, {0, 40, 60})};
    mBatcher.Build(mCamera, 1.0f, WorldBend{}, items, mLookup);
    EXPECT_EQ(mBatcher.Stats().Visible, 0u);
    mBatcher.Build(mCamera, 1.0f, bend, items, mLookup);
    ASSERT_EQ(mBatcher.Stats().Visible, 1u);
    EXPECT_EQ(mBatcher.Batches()[0].Material, MaterialId{3});

    // Low in the view unbent, bent below its bottom edge.
    std::vector<DrawItem> low = {Item(1, 3, {0, -30, 60})};
    mBatcher.Build(mCamera, 1.0f, WorldBend{}, low, mLookup);
    EXPECT_EQ(mBatcher.Stats().Visible, 1u);
    mBatcher.Build(mCamera, 1.0f, bend, low, mLookup);
    EXPECT_EQ(mBatcher.Stats().Visible, 0u);
}

TEST_F(DrawBatcherTests, TransparentItemsDrawAfterOpaqueFarToNear) {
    std::vector<DrawItem> items = {Item(1, 2, {0, 0, 5}), Item(1, 1, {0, 0, 8}), Item(1, 2, {0, 0, 30}),
                                   Item(2, 2, {0, 0, 15})};
    mBatcher.Build(mCamera, 1.0f, WorldBend{}, items, mLookup);
    const auto batches = mBatcher.Batches();
    ASSERT_EQ(batches.size(), 4u);
    EXPECT_FALSE(batches[0].IsTransparent);
    const float order[] = {30, 15, 5};
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(batches[static_cast<size_t>(i + 1)].IsTransparent);
        EXPECT_EQ(mBatcher.Instances()[batches[static_cast<size_t>(i + 1)].FirstInstance].World[3].z, order[i]);
    }
}

} // namespace
} // namespace engine
