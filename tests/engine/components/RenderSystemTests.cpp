// The drawing components on the null device: what reaches the frame's draw list, and when.
#include "engine/assets/Resources.h"
#include "engine/components/Camera.h"
#include "engine/components/MeshFilter.h"
#include "engine/components/MeshRenderer.h"
#include "engine/components/ParticleSystem.h"
#include "engine/components/RenderComponents.h"
#include "engine/components/RenderSystem.h"
#include "engine/components/SkinnedMeshRenderer.h"
#include "engine/render/NullRenderDevice.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TemplateLoader.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

// Writes a small asset folder, then drives a world whose Render phase calls the render system, so
// each test goes the whole way from a JSON record to draw items. Tests step with Frames and then
// read the draw list or the device's statistics.
class RenderSystemFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test runs going on at the same time apart. Tests within one process
        // share the path, so TearDown has to empty it.
        mRoot = fs::temp_directory_path() / ("splotchly_render_" + std::to_string(::getpid()));
        fs::create_directories(mRoot / "Materials");
        fs::create_directories(mRoot / "Objects");
        // The stream is a temporary that closes at the end of the statement, so the record is
        // fully on disk before anything loads it.
        std::ofstream(mRoot / "Materials/Red.json") << R"({"$type": "Material", "color": "#ff0000"})";
        // The material is red and the renderer's own colour is green, so a test can tell which of
        // the two a draw item carries.
        std::ofstream(mRoot / "Objects/Crate.json") << R"({"layer": 9, "components": [
            {"type": "MeshFilter", "fields": {"mesh": "Primitive/Box"}},
            {"type": "MeshRenderer", "fields": {"material": "Materials/Red", "color": [0, 1, 0, 1]}}]})";
        std::ofstream(mRoot / "Materials/Glow.json") << R"({"$type": "Material", "color": "#ffffff", "textureScale": [0.5, -0.333],
            "textureOffset": [0, 0.5], "floats": {"_BlendPhase": -1}, "colors": {"_BlendColor": "#ff00ff"}, "vectors": {"_Wind": [1, 2, 3, 4]}})";
        // The skinned parts cover different bone lookups: rootBone points to the child with the id
        // root, Arm is found by name, and Missing matches nothing. Each drawn part has its own
        // colour, which identifies its item in the list.
        std::ofstream(mRoot / "Objects/Figure.json") << R"({"name": "Figure", "children": [
            {"name": "Root", "id": "root", "position": [0, 1, 0], "children": [{"name": "Arm", "position": [0.5, 0, 0]}]},
            {"name": "Body", "components": [{"type": "SkinnedMeshRenderer", "fields": {"material": "Materials/Glow", "rootBone": "#root",
                "parts": [{"mesh": "Primitive/Box", "bone": "", "scale": [1, 2, 1], "color": "#ff0000"},
                          {"mesh": "Primitive/Sphere", "bone": "Arm", "position": [0, -0.25, 0], "color": "#00ff00"},
                          {"mesh": "Primitive/Box", "bone": "Missing"}]}}]}]})";
        // Five particles at time zero, each living 0.5 s, with no steady emission and no looping.
        // The number alive is therefore exact at any time.
        std::ofstream(mRoot / "Objects/Burst.json") << R"({"components": [{"type": "ParticleSystem",
            "fields": {"looping": false, "duration": 0.5, "bursts": [{"time": 0, "count": 5}], "startLifetimeMin": 0.5,
                       "startLifetimeMax": 0.5, "rateOverTime": 0}}]})";
        mResources = std::make_unique<engine::Resources>(mRoot);
        engine::RegisterRenderComponents(mTypes);
        mRender = std::make_unique<engine::RenderSystem>(std::make_unique<engine::NullRenderDevice>(), *mResources);
        mWorld = std::make_unique<engine::World>(mTypes, mTime);
        // The world gets a plain pointer while mRender keeps ownership, so the render system must
        // outlive the world.
        mWorld->SetService<engine::RenderSystem>(mRender.get());
        // Draw lists are built inside the frame by this hook; a change made between frames shows
        // in the list after the next one.
        mWorld->AddPhaseHook(engine::FramePhase::Render, [this] { mRender->Render(); });
        mLoader = std::make_unique<engine::TemplateLoader>(*mWorld, *mResources);
        // The camera keeps its default transform, and tests that need something in view put it at
        // z = 10.
        engine::GameObject& camera = mWorld->CreateObject("Main Camera");
        camera.SetTag("MainCamera");
        camera.AddComponent<engine::Camera>();
    }
    void TearDown() override {
        // The loader works on the world, so it goes first. The world goes next, while the render
        // system and resources it uses still exist, and the folder is deleted last.
        mLoader.reset();
        mWorld.reset();
        fs::remove_all(mRoot);
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) mWorld->Frame(0.0166667);
    }

    fs::path mRoot;
    engine::TypeRegistry mTypes;
    engine::Time mTime;
    std::unique_ptr<engine::Resources> mResources;
    std::unique_ptr<engine::RenderSystem> mRender;
    std::unique_ptr<engine::World> mWorld;
    std::unique_ptr<engine::TemplateLoader> mLoader;
};

} // namespace

TEST_F(RenderSystemFixture, EnabledRenderersDrawWithTheirMaterialColourAndLayer) {
    engine::GameObject* crate = mLoader->Instantiate("Objects/Crate");
    ASSERT_NE(crate, nullptr);
    crate->GetTransform().SetPosition({0, 0, 10});
    Frames(1);
    ASSERT_EQ(mRender->LastDrawItems().size(), 1u);
    // Refers into the list of the latest frame, so all checks on it come before the next frame
    // rebuilds that list.
    const engine::DrawItem& item = mRender->LastDrawItems()[0];
    EXPECT_EQ(item.Layer, 9u);
    EXPECT_TRUE(item.HasColorOverride);
    EXPECT_EQ(item.ColorOverride, glm::vec4(0, 1, 0, 1));
    // The override travels beside the material and does not change it: the shared material is
    // still red while this item is drawn green.
    EXPECT_EQ(mRender->Device().GetMaterial(item.Material)->Color, glm::vec4(1, 0, 0, 1));
    EXPECT_NEAR(item.WorldBounds.Center().z, 10.0f, 1e-4f);

    crate->SetActive(false);
    Frames(1);
    EXPECT_TRUE(mRender->LastDrawItems().empty());
    // Made active again before the destruction, so the empty list at the end is due to the object
    // being gone and not to its being inactive.
    crate->SetActive(true);
    mWorld->Destroy(*crate);
    // Destruction happens at the end of a frame, so the first frame may still draw the crate and
    // the second must not.
    Frames(2);
    EXPECT_TRUE(mRender->LastDrawItems().empty());
}

TEST_F(RenderSystemFixture, ParticleBurstsDrawWhileAliveAndMissingAssetsFallBack) {
    engine::GameObject* burst = mLoader->Instantiate("Objects/Burst");
    ASSERT_NE(burst, nullptr);
    auto* system = burst->GetComponent<engine::ParticleSystem>();
    // Two frames are about 0.03 s, well within the particles' life of 0.5 s. Each live particle
    // makes one draw item.
    Frames(2);
    EXPECT_EQ(mRender->LastDrawItems().size(), 5u);
    EXPECT_TRUE(system->IsAliveWithChildren());
    // Brings the total to about 1.03 s, past both the emission time and the last particle's life,
    // so the system ends by itself.
    Frames(60);
    EXPECT_FALSE(system->IsAliveWithChildren());
    EXPECT_TRUE(mRender->LastDrawItems().empty());

    // The two loads fail differently: a material falls back to the usable default, while a mesh
    // gives an invalid id that the caller has to check.
    EXPECT_EQ(mRender->LoadMaterial("Materials/Absent"), mRender->DefaultMaterial());
    EXPECT_FALSE(mRender->LoadMesh("Meshes/Absent").IsValid());
}

TEST_F(RenderSystemFixture, OnDemandDrawListsAreSkippedUntilAskedThenBuiltEveryFrame) {
    mRender->Device().SetDrawListsOnDemand(true);
    engine::GameObject* crate = mLoader->Instantiate("Objects/Crate");
    ASSERT_NE(crate, nullptr);
    crate->GetTransform().SetPosition({0, 0, 10});
    // Frames run, but with nobody asking, the device wants no lists.
    Frames(2);
    EXPECT_FALSE(mRender->Device().WantsDrawLists());
    // Asking builds this frame's list now, as the frame would have.
    ASSERT_EQ(mRender->LastDrawItems().size(), 1u);
    EXPECT_NEAR(mRender->LastDrawItems()[0].WorldBounds.Center().z, 10.0f, 1e-4f);
    // Asking once also turns building on for later frames, so the next frame fills in the
    // statistics without a further request.
    EXPECT_TRUE(mRender->Device().WantsDrawLists());
    Frames(1);
    EXPECT_EQ(mRender->Device().LastFrameStats().Draws.Submitted, 1u);
    EXPECT_EQ(mRender->Device().LastFrameStats().Draws.Visible, 1u);
}

TEST_F(RenderSystemFixture, AStaticRendererKeepsItsWorldBoxUntilItOrAParentMoves) {
    engine::GameObject& parent = mWorld->CreateObject("Parent");
    engine::GameObject* crate = mLoader->Instantiate("Objects/Crate");
    ASSERT_NE(crate, nullptr);
    crate->GetTransform().SetParent(&parent.GetTransform(), false);
    crate->GetTransform().SetLocalPosition({0, 0, 10});
    Frames(1);
    EXPECT_NEAR(mRender->LastDrawItems()[0].WorldBounds.Center().z, 10.0f, 1e-4f);
    // Nothing has moved since the first frame, so the kept box must still be right when it is used
    // again.
    Frames(1);
    EXPECT_NEAR(mRender->LastDrawItems()[0].WorldBounds.Center().z, 10.0f, 1e-4f);
    // The crate's own local position is untouched. Its kept box has to be dropped because of the
    // parent: 5 + 10 = 15.
    parent.GetTransform().SetPosition({0, 0, 5});
    Frames(1);
    EXPECT_NEAR(mRender->LastDrawItems()[0].WorldBounds.Center().z, 15.0f, 1e-4f);
    // New mesh bounds must also renew the box, although nothing moved. The centre is at z = 15 and
    // the half size is 2, so the far side lies at 17.
    crate->GetComponent<engine::MeshFilter>()->SetBounds({{-2, -2, -2}, {2, 2, 2}});
    Frames(1);
    EXPECT_NEAR(mRender->LastDrawItems()[0].WorldBounds.Max.z, 17.0f, 1e-4f);
}

// A skinned mesh: every part follows its bone with its own colour and the one shared material; a
// part whose bone is missing draws nothing.
TEST_F(RenderSystemFixture, SkinnedPartsFollowTheirBonesInTheirOwnColours) {
    engine::GameObject* figure = mLoader->Instantiate("Objects/Figure");
    ASSERT_NE(figure, nullptr);
    Frames(1);
    const auto& items = mRender->LastDrawItems();
    // The figure has three parts; the one whose bone cannot be found is left out, and the others
    // keep their order.
    ASSERT_EQ(items.size(), 2u);
    auto* skinned = figure->GetComponentInChildren<engine::SkinnedMeshRenderer>();
    ASSERT_NE(skinned, nullptr);
    EXPECT_EQ(items[0].Material, skinned->SharedMaterial());
    EXPECT_EQ(items[1].Material, skinned->SharedMaterial());
    EXPECT_EQ(items[0].ColorOverride, glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(items[1].ColorOverride, glm::vec4(0, 1, 0, 1));
    // The fourth column of the matrix is the translation. Root at y = 1, Arm 0.5 along x and the
    // part's own offset of -0.25 give (0.5, 0.75, 0).
    EXPECT_EQ(glm::vec3(items[1].World[3]), glm::vec3(0.5f, 0.75f, 0.0f));

    engine::Transform* arm = figure->GetTransform().Find("Root/Arm");
    arm->SetLocalPosition({0.0f, 0.5f, 0.0f});
    Frames(1);
    // The list is fetched again after the frame. The arm now sits 0.5 above Root, so the part is
    // at 1 + 0.5 - 0.25 = 1.25.
    EXPECT_EQ(glm::vec3(mRender->LastDrawItems()[1].World[3]), glm::vec3(0.0f, 1.25f, 0.0f));
}

// The figure is culled as one by its local bounds, which can be read and set.
TEST_F(RenderSystemFixture, SkinnedBoundsCullTheWholeFigure) {
    engine::GameObject* figure = mLoader->Instantiate("Objects/Figure");
    figure->GetTransform().SetPosition({0.0f, 0.0f, 10.0f});
    auto* skinned = figure->GetComponentInChildren<engine::SkinnedMeshRenderer>();
    Frames(1);
    EXPECT_EQ(mRender->Device().LastFrameStats().Draws.Visible, 2u);
    const engine::Aabb bounds = skinned->LocalBounds();
    // The bounds are local: they contain the point at height 1 where Root sits, although the
    // figure itself stands at z = 10.
    EXPECT_TRUE(bounds.Contains({0.0f, 1.0f, 0.0f}));
    // Bounds set far off to the side: the whole figure is out of view, every part of it.
    skinned->SetLocalBounds(engine::Aabb::FromCenterExtents({500.0f, 0.0f, 0.0f}, glm::vec3(1.0f)));
    Frames(1);
    // Both parts are culled together, though their own positions are still in front of the camera.
    EXPECT_EQ(mRender->Device().LastFrameStats().Draws.Culled, 2u);
    // A box this large surrounds the camera, so the figure counts as visible wherever it stands.
    skinned->SetLocalBounds(engine::Aabb::FromCenterExtents(glm::vec3(0.0f), glm::vec3(5555.0f)));
    EXPECT_FLOAT_EQ(skinned->LocalBounds().Extents().x, 5555.0f);
    Frames(1);
    EXPECT_EQ(mRender->Device().LastFrameStats().Draws.Visible, 2u);
}

// Named values and the texture's scale and offset come from the record, are changed in place and
// are copied with the material.
TEST_F(RenderSystemFixture, MaterialValuesLoadChangeAndCopy) {
    engine::RenderDevice& device = mRender->Device();
    const engine::MaterialId glow = mRender->LoadMaterial("Materials/Glow");
    // Read only before the copy is made; later checks ask the device again instead of relying on
    // this pointer.
    const engine::Material* material = device.GetMaterial(glow);
    ASSERT_NE(material, nullptr);
    // Scale is held in x and y, offset in z and w.
    EXPECT_EQ(material->TextureScaleOffset, glm::vec4(0.5f, -0.333f, 0.0f, 0.5f));
    // Floats, colours and vectors are all read back as four-component values. A single float is
    // found in x, and a colour given without alpha gets 1.
    EXPECT_EQ(device.GetMaterialValue(glow, "_BlendPhase")->x, -1.0f);
    EXPECT_EQ(*device.GetMaterialValue(glow, "_BlendColor"), glm::vec4(1, 0, 1, 1));
    EXPECT_EQ(*device.GetMaterialValue(glow, "_Wind"), glm::vec4(1, 2, 3, 4));
    EXPECT_FALSE(device.GetMaterialValue(glow, "_Missing").has_value());

    const engine::MaterialId copy = device.CopyMaterial(glow);
    EXPECT_TRUE(device.SetMaterialValue(copy, "_BlendPhase", glm::vec4(0.5f)));
    EXPECT_TRUE(device.SetMaterialTextureScaleOffset(copy, {0.5f, -0.333f, 0.5f, -0.333f}));
    EXPECT_EQ(device.GetMaterialValue(copy, "_BlendPhase")->x, 0.5f);
    EXPECT_EQ(device.GetMaterialValue(glow, "_BlendPhase")->x, -1.0f) << "the copy has its own values";
    // Values not set on the copy still come from the original.
    EXPECT_EQ(*device.GetMaterialValue(copy, "_Wind"), glm::vec4(1, 2, 3, 4));
    // The copy's offset was changed to 0.5 in x, while the original keeps its 0.
    EXPECT_EQ(device.GetMaterial(glow)->TextureScaleOffset.z, 0.0f);
    // A default-made id names no material, so the call reports failure by its result.
    EXPECT_FALSE(device.SetMaterialValue(engine::MaterialId{}, "_BlendPhase", glm::vec4(0.0f)));
}
