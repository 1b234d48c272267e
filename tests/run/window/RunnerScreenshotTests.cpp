// The runner running down the test street, filmed by the camera rig in a real window and checked by
// its screenshot: the runner's overalls where its pelvis projects, and the grey road below it.
#include "core/CoreComponents.h"
#include "core/GameEngine.h"
#include "engine/app/Engine.h"
#include "engine/components/Camera.h"
#include "engine/components/RenderSystem.h"
#include "engine/render/ImageFile.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TemplateLoader.h"
#include "engine/scene/World.h"
#include "run/CameraFollow.h"
#include "run/RocketController.h"
#include "run/RunComponents.h"
#include "run/TNTBox.h"
#include "meta/MetaComponents.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

glm::ivec3 PixelAt(const std::vector<uint8_t>& rgba, int width, glm::ivec2 p) {
    const size_t i = (static_cast<size_t>(p.y) * static_cast<size_t>(width) + static_cast<size_t>(p.x)) * 4;
    return {rgba[i], rgba[i + 1], rgba[i + 2]};
}

// Pixel (rows from the top) of a world point in the camera's view; x, y outside the image when off screen.
glm::ivec2 Project(const engine::Camera& camera, const glm::vec3& world, int width, int height) {
    const glm::vec3 v = camera.WorldToViewportPoint(world);
    return {static_cast<int>(v.x * static_cast<float>(width)), static_cast<int>((1.0f - v.y) * static_cast<float>(height))};
}

bool Inside(glm::ivec2 p, int width, int height) { return p.x >= 0 && p.y >= 0 && p.x < width && p.y < height; }

// The test street in a real window with the camera rig filming the run, started and running; the
// frame is read back and saved under the given name.
class RigWindow {
public:
    RigWindow() : mDir(fs::temp_directory_path() / ("splotchly_run_window_" + std::to_string(::getpid()))) {
        fs::create_directories(mDir);
        engine::CommandLine options;
        options.FixedStep = true;
        options.HasSeed = true;
        options.Seed = 7;
        options.DataDir = mDir / "data";
        engine = std::make_unique<engine::Engine>(options);
    }
    ~RigWindow() {
        engine.reset();
        fs::remove_all(mDir);
    }

    // Opens the street, puts the rig in place of its camera and starts the run; before the run
    // starts, `beforeRun` may add to the street.
    void Start(const std::function<void(engine::World&)>& beforeRun = {}) {
        ASSERT_TRUE(engine->Init());
        RegisterCoreComponents(engine->Types());
        RegisterRunComponents(engine->Types());
        RegisterMetaComponents(engine->Types());
        engine->OpenFirstScene("TestStreet");
        engine->Step();
        engine->Step();
        engine::World& world = engine->GetWorld();
        ASSERT_NE(RocketController::instance, nullptr);
        if (beforeRun) beforeRun(world);
        // The rig replaces the street's own fixed camera.
        if (engine::GameObject* fixed = world.Find("Main Camera")) fixed->SetActive(false);
        ASSERT_NE(engine->Templates().Instantiate("Objects/CameraRig"), nullptr);
        engine->Step();
        rig = CameraFollow::instance;
        ASSERT_NE(rig, nullptr);
        ASSERT_NE(GameEngine::instance, nullptr);
        GameEngine::instance->StartGame();
        RocketController::instance->StartRun();
        rig->SetGameStartCam();
        // Running, before the first pad of the street.
        for (int i = 0; i < 40; ++i) engine->Step();
        ASSERT_EQ(RocketController::instance->state, RocketController::State::Running);
    }

    void Shoot(const char* name) {
        ASSERT_TRUE(engine->Renderer().Device().ReadPixels({}, rgba, width, height));
        ASSERT_EQ(width, 540);
        ASSERT_EQ(height, 960);
        const fs::path shot = fs::path(SPLOTCHLY_BINARY_DIR) / "screenshots" / name;
        fs::create_directories(shot.parent_path());
        EXPECT_TRUE(engine::SavePng(shot, rgba, width, height));
        std::printf("screenshot: %s\n", shot.c_str());
    }

    std::unique_ptr<engine::Engine> engine;
    CameraFollow* rig = nullptr;
    std::vector<uint8_t> rgba;
    int width = 0;
    int height = 0;

private:
    fs::path mDir;
};

} // namespace

TEST(RunnerScreenshot, RunnerOnTheTestStreetSeenByTheRig) {
    if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no display";
    RigWindow window;
    ASSERT_NO_FATAL_FAILURE(window.Start());
    ASSERT_NO_FATAL_FAILURE(window.Shoot("runner_test_street.png"));
    engine::Engine& engine = *window.engine;
    CameraFollow* rig = window.rig;
    const std::vector<uint8_t>& rgba = window.rgba;
    const int width = window.width;
    const int height = window.height;

    engine::Camera* camera = engine.Renderer().MainCamera();
    ASSERT_NE(camera, nullptr);
    ASSERT_EQ(camera, rig->renderCamera.Get());
    engine::Transform& runner = RocketController::instance->GetTransform();
    engine::Transform* hips = runner.Find("hero/Root/Pelvis");
    ASSERT_NE(hips, nullptr);

    // The overalls (#3b6fd1, lit) where the pelvis projects: clearly blue.
    const glm::ivec2 body = Project(*camera, hips->Position(), width, height);
    ASSERT_TRUE(Inside(body, width, height)) << body.x << "," << body.y;
    const glm::ivec3 overalls = PixelAt(rgba, width, body);
    EXPECT_GT(overalls.b, overalls.r + 50) << overalls.r << " " << overalls.g << " " << overalls.b;
    EXPECT_GT(overalls.b, overalls.g + 20);

    // The road (#6b7785, lit) just behind the runner, lower on the screen: grey, not blue, not sky.
    const glm::vec3 feet = runner.Position();
    const glm::ivec2 below = Project(*camera, {feet.x, 0.0f, feet.z - 1.5f}, width, height);
    ASSERT_TRUE(Inside(below, width, height));
    EXPECT_GT(below.y, body.y);
    const glm::ivec3 road = PixelAt(rgba, width, below);
    EXPECT_LT(std::abs(road.r - road.g), 40) << road.r << " " << road.g << " " << road.b;
    EXPECT_LT(road.b - road.r, 45);
    EXPECT_GT(road.r, 40);
    EXPECT_LT(road.r, 200);
}

TEST(RunnerScreenshot, ATNTBoxAheadOfTheRunnerShowsRed) {
    if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no display";
    RigWindow window;
    engine::GameObject* box = nullptr;
    ASSERT_NO_FATAL_FAILURE(window.Start([&](engine::World&) {
        box = window.engine->Templates().Instantiate("Objects/Props/TNTBox");
        ASSERT_NE(box, nullptr);
        const glm::vec3 runner = RocketController::instance->GetTransform().Position();
        box->GetTransform().SetPosition({runner.x + 2.5f, 0.6f, runner.z + 24.0f});
    }));
    ASSERT_NO_FATAL_FAILURE(window.Shoot("tnt_box_test_street.png"));
    engine::Camera* camera = window.engine->Renderer().MainCamera();
    ASSERT_NE(camera, nullptr);
    ASSERT_NE(box->GetComponent<TNTBox>(), nullptr);
    EXPECT_EQ(box->GetComponent<TNTBox>()->state, Explosive::State::Normal);
    // The box's red (#e8423a, lit) where its centre projects.
    const glm::ivec2 centre = Project(*camera, box->GetTransform().Position(), window.width, window.height);
    ASSERT_TRUE(Inside(centre, window.width, window.height)) << centre.x << "," << centre.y;
    const glm::ivec3 red = PixelAt(window.rgba, window.width, centre);
    EXPECT_GT(red.r, red.g + 60) << red.r << " " << red.g << " " << red.b;
    EXPECT_GT(red.r, red.b + 60);
}
