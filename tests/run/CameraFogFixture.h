#pragma once

// A bare world with a renderer whose device records the fog each camera was drawn with, and three
// cameras drawn in depth order.

#include "core/BuildingManager.h"
#include "core/Singleton.h"
#include "engine/assets/Resources.h"
#include "engine/components/Camera.h"
#include "engine/components/RenderComponents.h"
#include "engine/components/RenderSystem.h"
#include "engine/render/RenderDevice.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "run/ILevelEnvFog.h"
#include "run/RunComponents.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

namespace runtest {

class FogRecordingDevice final : public engine::RenderDevice {
public:
    std::vector<engine::FogSettings> drawn;

    glm::ivec2 ScreenSize() const override { return {90, 160}; }
    bool IsHeadless() const override { return true; }

private:
    void DrawCamera(const engine::RenderCamera&, const engine::CameraDrawData& data) override { drawn.push_back(data.Fog); }
    bool ReadTargetPixels(engine::RenderTargetId, std::vector<uint8_t>&, int, int) override { return false; }
};

// Answers fixed progress-fog values for any level environment.
class FixedLevelEnvFog final : public ILevelEnvFog {
public:
    LevelEnvFog values;
    LevelEnvFog Read(const DataLevelEnv&) const override { return values; }
};

class CameraFogFixture : public ::testing::Test {
protected:
    CameraFogFixture()
        : mWorld(mTypes, mTime),
          mResources(std::filesystem::path(SPLOTCHLY_SOURCE_DIR) / "assets"),
          mRender(MakeDevice(), mResources) {
        engine::RegisterRenderComponents(mTypes);
        RegisterSingleton<BuildingManager>(mTypes, "BuildingManager");
        RegisterRunComponents(mTypes);
        mWorld.SetService<engine::RenderSystem>(&mRender);
        mRender.Settings().Fog = kSceneFog;
        mReader.values.progressFogColor = {0.9f, 0.2f, 0.3f, 1.0f};
        mReader.values.progressFogStartDistance = 5.0f;
        mReader.values.progressFogEndDistance = 40.0f;
    }

    ~CameraFogFixture() override {
        ILevelEnvFog::current = nullptr;
        // Set by hand (its object never woke), so cleared by hand.
        BuildingManager::instance = nullptr;
        std::vector<engine::GameObject*> roots = mWorld.RootObjects();
        for (engine::GameObject* root : roots) mWorld.Destroy(*root);
        mWorld.RunEndOfFrame();
    }

    std::unique_ptr<engine::RenderDevice> MakeDevice() {
        auto device = std::make_unique<FogRecordingDevice>();
        mDevice = device.get();
        return device;
    }

    // Three cameras drawn at depths 0, 1 and 2; the middle one gets the component under test.
    template <class T>
    T* BuildCameras() {
        for (int i = 0; i < 3; ++i) {
            engine::GameObject& object = mWorld.CreateObject("Camera" + std::to_string(i));
            engine::Camera* camera = object.AddComponent<engine::Camera>();
            camera->depth = static_cast<float>(i);
            mCameras.push_back(camera);
        }
        return mCameras[1]->GetGameObject().AddComponent<T>();
    }

    // A building manager with a level environment, as the run scene has one; its object stays
    // inactive so it does not load the worlds.
    void AddBuildingManager() {
        engine::GameObject& object = mWorld.CreateObject("BuildingManager", nullptr, false);
        BuildingManager* manager = object.AddComponent<BuildingManager>();
        manager->env = DataLevelEnv{};
        BuildingManager::instance = manager;
    }

    // Draws one frame and returns the fog of each camera in drawing order.
    std::vector<engine::FogSettings> Draw() {
        mDevice->drawn.clear();
        mWorld.Frame(1.0 / 60.0);
        mRender.Render();
        return mDevice->drawn;
    }

    static constexpr engine::FogSettings kSceneFog{true, {0.5f, 0.6f, 0.7f, 1.0f}, 12.0f, 90.0f};

    engine::TypeRegistry mTypes;
    engine::Time mTime;
    engine::World mWorld;
    engine::Resources mResources;
    FogRecordingDevice* mDevice = nullptr;
    engine::RenderSystem mRender;
    FixedLevelEnvFog mReader;
    std::vector<engine::Camera*> mCameras;
};

inline void ExpectSceneFog(const engine::FogSettings& fog, const engine::FogSettings& scene) {
    EXPECT_EQ(fog.IsEnabled, scene.IsEnabled);
    EXPECT_EQ(fog.Color, scene.Color);
    EXPECT_FLOAT_EQ(fog.Start, scene.Start);
    EXPECT_FLOAT_EQ(fog.End, scene.End);
}

} // namespace runtest
