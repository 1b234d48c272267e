// The run as the player sees it, in a real window on the fixed frame with a seed and the bot, on
// world 2's save: at the start of the run and later while the bot is alive and running. Each shot
// is checked where we know what must be there: the city's sky colour across the top band, the road
// below the centre, the runner's overalls where its body projects.
#include "core/CoreComponents.h"
#include "core/GameEngine.h"
#include "engine/app/Engine.h"
#include "engine/components/Camera.h"
#include "engine/components/RenderSystem.h"
#include "engine/render/ImageFile.h"
#include "engine/scene/Transform.h"
#include "game/play/GameStartStandIn.h"
#include "game/play/PlayComponents.h"
#include "game/play/PlayOptions.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TemplateLoader.h"
#include "engine/scene/World.h"
#include "run/Coin.h"
#include "run/PowerupBlast.h"
#include "run/RocketController.h"
#include "run/RunComponents.h"
#include "meta/MetaComponents.h"
#include "street/BackgroundScroller.h"
#include "street/StreetComponents.h"
#include "services/ServicesComponents.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Shot {
    std::vector<uint8_t> rgba;
    int width = 0;
    int height = 0;

    glm::ivec3 At(glm::ivec2 p) const {
        const size_t i = (static_cast<size_t>(p.y) * static_cast<size_t>(width) + static_cast<size_t>(p.x)) * 4;
        return {rgba[i], rgba[i + 1], rgba[i + 2]};
    }
    bool Inside(glm::ivec2 p) const { return p.x >= 0 && p.y >= 0 && p.x < width && p.y < height; }
};

// Pixel (rows from the top) of a world point in the camera's view.
glm::ivec2 Project(const engine::Camera& camera, const glm::vec3& world, const Shot& shot) {
    const glm::vec3 v = camera.WorldToViewportPoint(world);
    return {static_cast<int>(v.x * static_cast<float>(shot.width)), static_cast<int>((1.0f - v.y) * static_cast<float>(shot.height))};
}

int Distance(glm::ivec3 a, glm::ivec3 b) {
    return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
}

glm::ivec3 ToBytes(const engine::Color& c) {
    return {static_cast<int>(std::lround(c.r * 255.0f)), static_cast<int>(std::lround(c.g * 255.0f)),
            static_cast<int>(std::lround(c.b * 255.0f))};
}

class RunScreenshot : public ::testing::Test {
protected:
    void SetUp() override {
        if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no display";
        mDir = fs::temp_directory_path() / ("splotchly_play_window_" + std::to_string(::getpid()));
        fs::remove_all(mDir);
        fs::create_directories(mDir);
        fs::copy(fs::path(SPLOTCHLY_SOURCE_DIR) / "tests/fixtures/saves/world2", mDir, fs::copy_options::recursive);
        engine::CommandLine options;
        options.FixedStep = true;
        options.HasSeed = true;
        options.Seed = 1;
        options.DataDir = mDir;
        options.GameFlags = {std::string(PlayOptions::kRun), std::string(PlayOptions::kBot)};
        mEngine = std::make_unique<engine::Engine>(options);
        ASSERT_TRUE(mEngine->Init());
        RegisterCoreComponents(mEngine->Types());
        RegisterRunComponents(mEngine->Types());
        RegisterMetaComponents(mEngine->Types());
        RegisterStreetComponents(mEngine->Types());
        RegisterServicesComponents(mEngine->Types());
        RegisterPlayComponents(mEngine->Types());
        mEngine->OpenFirstScene("Start");
    }
    void TearDown() override {
        mEngine.reset();
        std::error_code ec;
        fs::remove_all(mDir, ec);
    }

    // Steps until the run has started (the street is being laid); false after maxFrames.
    bool StepUntilRunStarted(int maxFrames) {
        for (int i = 0; i < maxFrames; ++i) {
            mEngine->Step();
            const auto* start = mEngine->GetWorld().FindObjectOfType<GameStartStandIn>();
            if (start != nullptr && start->hasStarted()) return true;
        }
        return false;
    }

    Shot Take(const char* name) {
        Shot shot;
        EXPECT_TRUE(mEngine->Renderer().Device().ReadPixels({}, shot.rgba, shot.width, shot.height));
        const fs::path file = fs::path(SPLOTCHLY_BINARY_DIR) / "screenshots" / name;
        fs::create_directories(file.parent_path());
        EXPECT_TRUE(engine::SavePng(file, shot.rgba, shot.width, shot.height));
        std::printf("screenshot: %s\n", file.c_str());
        return shot;
    }

    void CheckShot(const Shot& shot) {
        ASSERT_EQ(shot.width, 540);
        ASSERT_EQ(shot.height, 960);
        ASSERT_NE(BackgroundScroller::instance, nullptr);
        engine::Camera* skyCamera = BackgroundScroller::instance->SkyboxCamera();
        ASSERT_NE(skyCamera, nullptr);
        const glm::ivec3 sky = ToBytes(skyCamera->backgroundColor);

        // The top band above the street's far end: mostly the city's sky (clouds and the sun may
        // cover some of it; the buildings stand at the sides).
        int skyLike = 0;
        int samples = 0;
        for (int y = 5; y < shot.height / 20; y += 8) {
            for (int x = shot.width / 3; x < 2 * shot.width / 3; x += 12) {
                ++samples;
                if (Distance(shot.At({x, y}), sky) <= 24) ++skyLike;
            }
        }
        EXPECT_GE(skyLike * 2, samples) << skyLike << " of " << samples << " near sky " << sky.r << "," << sky.g << "," << sky.b;

        engine::Camera* camera = mEngine->Renderer().MainCamera();
        ASSERT_NE(camera, nullptr);
        ASSERT_NE(RocketController::instance, nullptr);
        engine::Transform& runner = RocketController::instance->GetTransform();

        // The road just behind the runner, below the centre: the road's grey-blue, not the sky.
        const glm::vec3 feet = runner.Position();
        const glm::ivec2 below = Project(*camera, {feet.x, 0.0f, feet.z - 1.5f}, shot);
        ASSERT_TRUE(shot.Inside(below)) << below.x << "," << below.y;
        EXPECT_GT(below.y, shot.height / 2);
        const glm::ivec3 road = shot.At(below);
        EXPECT_GT(Distance(road, sky), 40) << road.r << " " << road.g << " " << road.b;
        EXPECT_LT(std::abs(road.r - road.g), 40) << road.r << " " << road.g << " " << road.b;
        EXPECT_GE(road.b, road.r - 10);
        EXPECT_GT(road.r, 30);
        EXPECT_LT(road.r, 200);

        // The runner's overalls where its hips project: clearly blue.
        engine::Transform* hips = runner.Find("hero/Root/Pelvis");
        ASSERT_NE(hips, nullptr);
        const glm::ivec2 body = Project(*camera, hips->Position(), shot);
        ASSERT_TRUE(shot.Inside(body)) << body.x << "," << body.y;
        // The hips sit where the shirt meets the overalls: a short strip down from them shows the blue.
        bool blue = false;
        glm::ivec3 seen{0};
        for (int dy = -4; dy <= 16 && !blue; dy += 2) {
            const glm::ivec2 p{body.x, body.y + dy};
            if (!shot.Inside(p)) continue;
            seen = shot.At(p);
            blue = seen.b > seen.r + 50 && seen.b > seen.g + 20;
        }
        EXPECT_TRUE(blue) << "no overalls at " << body.x << "," << body.y << ", last " << seen.r << " " << seen.g << " " << seen.b;
    }

    fs::path mDir;
    std::unique_ptr<engine::Engine> mEngine;
};

TEST_F(RunScreenshot, AtTheStartOfTheRun) {
    ASSERT_TRUE(StepUntilRunStarted(600));
    mEngine->Step();
    CheckShot(Take("run_start_world2.png"));
}

TEST_F(RunScreenshot, WhileTheBotRuns) {
    ASSERT_TRUE(StepUntilRunStarted(600));
    // Five seconds into the run, on the generated street.
    for (int i = 0; i < 300; ++i) mEngine->Step();
    ASSERT_NE(GameEngine::instance, nullptr);
    ASSERT_EQ(GameEngine::instance->gameState, GameEngine::GameState::Running);
    ASSERT_NE(RocketController::instance, nullptr);
    ASSERT_EQ(RocketController::instance->state, RocketController::State::Running);
    EXPECT_GT(RocketController::instance->distance(), 50.0f);
    CheckShot(Take("run_bot_world2.png"));
}

// The coins the rooms lay, spinning where they project: their gold where a coin's model sits
// ahead of the runner, and the model turned between two shots.
TEST_F(RunScreenshot, CoinsSpinWhereTheyProject) {
    ASSERT_TRUE(StepUntilRunStarted(600));
    engine::Camera* camera = mEngine->Renderer().MainCamera();
    ASSERT_NE(camera, nullptr);
    Coin* chosen = nullptr;
    for (int i = 0; i < 900 && chosen == nullptr; ++i) {
        mEngine->Step();
        if (RocketController::instance == nullptr) continue;
        const float runnerZ = RocketController::instance->GetTransform().Position().z;
        std::vector<Coin*> coins;
        for (engine::GameObject* root : mEngine->GetWorld().RootObjects()) root->GetComponentsInChildren(coins, false);
        for (Coin* coin : coins) {
            const float ahead = coin->GetTransform().Position().z - runnerZ;
            if (!coin->isCollected() && coin->model && ahead > 8.0f && ahead < 14.0f) {
                chosen = coin;
                break;
            }
        }
    }
    ASSERT_NE(chosen, nullptr) << "no coin came into view";
    const engine::Ref<Coin> coin(chosen);
    const float angle = coin->model->GetTransform().LocalEulerAngles().y;
    const Shot shot = Take("run_coins_world2.png");
    const glm::ivec2 at = Project(*camera, coin->model->GetTransform().Position(), shot);
    ASSERT_TRUE(shot.Inside(at)) << at.x << "," << at.y;
    // Gold near the coin's centre (its rim and disc are both gold).
    bool gold = false;
    glm::ivec3 seen{0};
    for (int dy = -3; dy <= 3 && !gold; ++dy) {
        for (int dx = -3; dx <= 3 && !gold; ++dx) {
            const glm::ivec2 p{at.x + dx, at.y + dy};
            if (!shot.Inside(p)) continue;
            seen = shot.At(p);
            gold = seen.r > 150 && seen.g > 90 && seen.b < seen.g - 40;
        }
    }
    EXPECT_TRUE(gold) << "no gold at " << at.x << "," << at.y << ", last " << seen.r << " " << seen.g << " " << seen.b;
    mEngine->Step();
    mEngine->Step();
    ASSERT_TRUE(coin.Exists());
    EXPECT_NE(coin->model->GetTransform().LocalEulerAngles().y, angle);
}

// The blast's wave running up the street: its bright wall where it projects, with the blast view.
TEST_F(RunScreenshot, TheBlastWave) {
    ASSERT_TRUE(StepUntilRunStarted(600));
    for (int i = 0; i < 120; ++i) mEngine->Step();
    ASSERT_NE(RocketController::instance, nullptr);
    engine::TemplateLoader::Options options;
    options.OverridePose = true;
    options.Position = RocketController::instance->GetTransform().Position() + glm::vec3(0.0f, 1.2f, 2.0f);
    engine::GameObject* object = mEngine->GetWorld().Service<engine::TemplateLoader>()->Instantiate("Items/PowerupBlast", options);
    ASSERT_NE(object, nullptr);
    mEngine->Step();
    PowerupBlast* blast = object->GetComponent<PowerupBlast>();
    blast->Collect();
    for (int i = 0; i < 12; ++i) mEngine->Step();
    ASSERT_TRUE(blast->sweeping || blast->isBlastViewOn());
    const Shot shot = Take("run_blast_wave_world2.png");
    engine::Camera* camera = mEngine->Renderer().MainCamera();
    ASSERT_NE(camera, nullptr);
    ASSERT_TRUE(blast->swipePlane);
    const glm::ivec2 at = Project(*camera, blast->swipePlane->GetTransform().Position() + glm::vec3(0.0f, 1.0f, 0.0f), shot);
    ASSERT_TRUE(shot.Inside(at)) << at.x << "," << at.y;
    const glm::ivec3 wall = shot.At(at);
    EXPECT_GT(wall.r, 200) << wall.r << " " << wall.g << " " << wall.b;
    EXPECT_GT(wall.g, 180) << wall.r << " " << wall.g << " " << wall.b;
}

} // namespace
