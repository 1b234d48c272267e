// The drawing components on the null device: what reaches the frame's draw list, and when.
#include "engine/assets/Resources.h"
#include "engine/components/Camera.h"
#include "engine/components/MeshFilter.h"
#include "engine/components/MeshRenderer.h"
#include "engine/components/ParticleSystem.h"
#include "engine/components/RenderComponents.h"
#include "engine/components/RenderSystem.h"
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

class RenderSystemFixture : public ::testing::Test {
protected:
    void SetUp() override {
        mRoot = fs::temp_directory_path() / ("splotchly_render_" + std::to_string(::getpid()));
        fs::create_directories(mRoot / "Materials");
        fs::create_directories(mRoot / "Objects");
        std::ofstream(mRoot / "Materials/Red.json") << R"({"$type": "Material", "color": "#ff0000"})";
        std::ofstream(mRoot / "Objects/Crate.json") << R"({"layer": 9, "components": [
            {"type": "MeshFilter", "fields": {"mesh": "Primitive/Box"}},
            {"type": "MeshRenderer", "fields": {"material": "Materials/Red", "color": [0, 1, 0, 1]}}]})";
        std::ofstream(mRoot / "Objects/Burst.json") << R"({"components": [{"type": "ParticleSystem",
            "fields": {"looping": false, "duration": 0.5, "bursts": [{"time": 0, "count": 5}], "startLifetimeMin": 0.5,
                       "startLifetimeMax": 0.5, "rateOverTime": 0}}]})";
        mResources = std::make_unique<engine::Resources>(mRoot);
        engine::RegisterRenderComponents(mTypes);
        mRender = std::make_unique<engine::RenderSystem>(std::make_unique<engine::NullRenderDevice>(), *mResources);
        mWorld = std::make_unique<engine::World>(mTypes, mTime);
        mWorld->SetService<engine::RenderSystem>(mRender.get());
        mWorld->AddPhaseHook(engine::FramePhase::Render, [this] { mRender->Render(); });
        mLoader = std::make_unique<engine::TemplateLoader>(*mWorld, *mResources);
        engine::GameObject& camera = mWorld->CreateObject("Main Camera");
        camera.SetTag("MainCamera");
        camera.AddComponent<engine::Camera>();
    }
    void TearDown() override {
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
    const engine::DrawItem& item = mRender->LastDrawItems()[0];
    EXPECT_EQ(item.Layer, 9u);
    EXPECT_TRUE(item.HasColorOverride);
    EXPECT_EQ(item.ColorOverride, glm::vec4(0, 1, 0, 1));
    EXPECT_EQ(mRender->Device().GetMaterial(item.Material)->Color, glm::vec4(1, 0, 0, 1));
    EXPECT_NEAR(item.WorldBounds.Center().z, 10.0f, 1e-4f);

    crate->SetActive(false);
    Frames(1);
    EXPECT_TRUE(mRender->LastDrawItems().empty());
    crate->SetActive(true);
    mWorld->Destroy(*crate);
    Frames(2);
    EXPECT_TRUE(mRender->LastDrawItems().empty());
}

TEST_F(RenderSystemFixture, ParticleBurstsDrawWhileAliveAndMissingAssetsFallBack) {
    engine::GameObject* burst = mLoader->Instantiate("Objects/Burst");
    ASSERT_NE(burst, nullptr);
    auto* system = burst->GetComponent<engine::ParticleSystem>();
    Frames(2);
    EXPECT_EQ(mRender->LastDrawItems().size(), 5u);
    EXPECT_TRUE(system->IsAliveWithChildren());
    Frames(60);
    EXPECT_FALSE(system->IsAliveWithChildren());
    EXPECT_TRUE(mRender->LastDrawItems().empty());

    EXPECT_EQ(mRender->LoadMaterial("Materials/Absent"), mRender->DefaultMaterial());
    EXPECT_FALSE(mRender->LoadMesh("Meshes/Absent").IsValid());
}

TEST_F(RenderSystemFixture, OnDemandDrawListsAreSkippedUntilAskedThenBuiltEveryFrame) {
    mRender->Device().SetDrawListsOnDemand(true);
    engine::GameObject* crate = mLoader->Instantiate("Objects/Crate");
    ASSERT_NE(crate, nullptr);
    crate->GetTransform().SetPosition({0, 0, 10});
    Frames(2);
    EXPECT_FALSE(mRender->Device().WantsDrawLists());
    // Asking builds this frame's list now, as the frame would have.
    ASSERT_EQ(mRender->LastDrawItems().size(), 1u);
    EXPECT_NEAR(mRender->LastDrawItems()[0].WorldBounds.Center().z, 10.0f, 1e-4f);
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
    Frames(1);
    EXPECT_NEAR(mRender->LastDrawItems()[0].WorldBounds.Center().z, 10.0f, 1e-4f);
    parent.GetTransform().SetPosition({0, 0, 5});
    Frames(1);
    EXPECT_NEAR(mRender->LastDrawItems()[0].WorldBounds.Center().z, 15.0f, 1e-4f);
    crate->GetComponent<engine::MeshFilter>()->SetBounds({{-2, -2, -2}, {2, 2, 2}});
    Frames(1);
    EXPECT_NEAR(mRender->LastDrawItems()[0].WorldBounds.Max.z, 17.0f, 1e-4f);
}
