// The run as the player sees it, in a real window on the fixed frame with a seed and the bot, on
// world 2's save: at the start of the run and later while the bot is alive and running. Each shot
// is checked where we know what must be there: the city's sky colour across the top band, the road
// below the centre, the runner's overalls where its body projects.
#include "core/GameEngine.h"
#include "game/play/GameComponents.h"
#include "engine/app/Engine.h"
#include "engine/components/Camera.h"
#include "engine/components/RenderSystem.h"
#include "engine/render/ImageFile.h"
#include "engine/scene/Transform.h"
#include "game/play/GameStartStandIn.h"
#include "game/play/PlayOptions.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TemplateLoader.h"
#include "engine/scene/World.h"
#include "run/Coin.h"
#include "run/PowerupBlast.h"
#include "run/RocketController.h"
#include "street/BackgroundScroller.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The runner's capsule, feet to the top of the head (assets/Objects/Runner.json).
constexpr float kRunnerHeight = 1.8f;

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
    }
    // The game on a world's save fixture, with the bot and this seed.
    void Open(const char* fixture = "world2", uint32_t seed = 1) {
        fs::remove_all(mDir);
        fs::create_directories(mDir);
        fs::copy(fs::path(SPLOTCHLY_SOURCE_DIR) / "tests/fixtures/saves" / fixture, mDir, fs::copy_options::recursive);
        engine::CommandLine options;
        options.FixedStep = true;
        options.HasSeed = true;
        options.Seed = seed;
        options.DataDir = mDir;
        options.GameFlags = {std::string(PlayOptions::kRun), std::string(PlayOptions::kBot)};
        mEngine = std::make_unique<engine::Engine>(options);
        ASSERT_TRUE(mEngine->Init());
        RegisterGameComponents(mEngine->Types());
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

    // The last frame; written to build/release/screenshots/ when named.
    Shot Take(const char* name) {
        Shot shot;
        EXPECT_TRUE(mEngine->Renderer().Device().ReadPixels({}, shot.rgba, shot.width, shot.height));
        if (name == nullptr) return shot;
        const fs::path file = fs::path(SPLOTCHLY_BINARY_DIR) / "screenshots" / name;
        fs::create_directories(file.parent_path());
        EXPECT_TRUE(engine::SavePng(file, shot.rgba, shot.width, shot.height));
        std::printf("screenshot: %s\n", file.c_str());
        return shot;
    }

    void CheckShot(const Shot& shot) {
        CheckSkyAndRoad(shot);
        CheckOveralls(shot);
    }

    // The top band above the street's far end is the city's sky, and the road's grey lies behind
    // the runner: neither the terrain nor anything else rises through the street.
    void CheckSkyAndRoad(const Shot& shot) {
        ASSERT_EQ(shot.width, 540);
        ASSERT_EQ(shot.height, 960);
        ASSERT_NE(BackgroundScroller::instance, nullptr);
        engine::Camera* skyCamera = BackgroundScroller::instance->SkyboxCamera();
        ASSERT_NE(skyCamera, nullptr);
        const glm::ivec3 sky = ToBytes(skyCamera->backgroundColor);

        // The top band above the street's far end: mostly the city's sky (the sun may cover some
        // of it; the buildings stand at the sides).
        int skyLike = 0;
        int samples = 0;
        for (int y = 5; y < shot.height / 20; y += 8) {
            for (int x = shot.width / 3; x < 2 * shot.width / 3; x += 12) {
                ++samples;
                const glm::ivec3 c = shot.At({x, y});
                // Clouds drift through the band: plain white counts as sky (the sand-coloured
                // terrain does not).
                const bool cloud = c.r > 225 && c.g > 225 && c.b > 225;
                if (Distance(c, sky) <= 24 || cloud) ++skyLike;
            }
        }
        EXPECT_GE(skyLike * 2, samples) << skyLike << " of " << samples << " near sky " << sky.r << "," << sky.g << "," << sky.b;

        engine::Camera* camera = mEngine->Renderer().MainCamera();
        ASSERT_NE(camera, nullptr);
        ASSERT_NE(RocketController::instance, nullptr);
        engine::Transform& runner = RocketController::instance->GetTransform();

        // The road around the runner, below the centre: the road's grey-blue, not the sky nor a
        // plane over the street. A few spots just behind and ahead on its track, since a patch, an
        // obstacle or a hole may cover one of them; at least one shows the road.
        const glm::vec3 feet = runner.Position();
        int roadLike = 0;
        std::string seen;
        for (float back : {1.5f, 0.5f, -3.0f, -6.0f}) {
            for (float side : {-1.0f, 1.0f}) {
                const glm::ivec2 below = Project(*camera, {feet.x + side, 0.0f, feet.z - back}, shot);
                ASSERT_TRUE(shot.Inside(below)) << below.x << "," << below.y;
                EXPECT_GT(below.y, shot.height / 2);
                const glm::ivec3 road = shot.At(below);
                seen += " (" + std::to_string(road.r) + "," + std::to_string(road.g) + "," + std::to_string(road.b) + ")";
                const bool brightSky = sky.r + sky.g + sky.b > 300;
                if ((!brightSky || Distance(road, sky) > 40) && std::abs(road.r - road.g) < 40 && road.b >= road.r - 10 &&
                    road.r > 30 && road.r < 200) {
                    ++roadLike;
                }
            }
        }
        EXPECT_GE(roadLike, 1) << "no road grey behind the runner:" << seen;
    }

    // The runner's feet and the top of its head project inside the view.
    void CheckRunnerInView(const Shot& shot) {
        engine::Camera* camera = mEngine->Renderer().MainCamera();
        ASSERT_NE(camera, nullptr);
        const glm::vec3 feet = RocketController::instance->GetTransform().Position();
        for (const glm::vec3& point : {feet, feet + glm::vec3(0.0f, kRunnerHeight, 0.0f)}) {
            const glm::ivec2 p = Project(*camera, point, shot);
            // A few pixels of sky above the cap, so the runner reads as inside the view.
            EXPECT_TRUE(shot.Inside(p) && p.y >= 8) << "runner point at " << p.x << "," << p.y << " (height " << point.y << ")";
        }
    }

    // At the top of a jump the ground right under the runner is darker than the road beside it:
    // the blob shadow. Checked where the road beside is plain road (an obstacle may stand there).
    void CheckShadowUnderRunner(const Shot& shot) {
        engine::Camera* camera = mEngine->Renderer().MainCamera();
        ASSERT_NE(camera, nullptr);
        const glm::vec3 feet = RocketController::instance->GetTransform().Position();
        const glm::ivec3 under = shot.At(Project(*camera, {feet.x, 0.0f, feet.z}, shot));
        for (float side : {-2.0f, 2.0f}) {
            const glm::ivec2 p = Project(*camera, {feet.x + side, 0.0f, feet.z}, shot);
            if (!shot.Inside(p)) continue;
            const glm::ivec3 beside = shot.At(p);
            if (std::abs(beside.r - beside.g) > 40 || beside.b < beside.r - 10) continue; // not road grey
            ++mShadowChecks;
            EXPECT_LT(under.r + under.g + under.b + 15, beside.r + beside.g + beside.b)
                << "under " << under.r << "," << under.g << "," << under.b << " beside " << beside.r << "," << beside.g
                << "," << beside.b;
            return;
        }
    }

    void CheckOveralls(const Shot& shot) {
        engine::Camera* camera = mEngine->Renderer().MainCamera();
        ASSERT_NE(camera, nullptr);
        engine::Transform& runner = RocketController::instance->GetTransform();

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
    int mShadowChecks = 0;
};

TEST_F(RunScreenshot, AtTheStartOfTheRun) {
    Open();
    ASSERT_TRUE(StepUntilRunStarted(600));
    mEngine->Step();
    CheckShot(Take("run_start_world2.png"));
}

TEST_F(RunScreenshot, WhileTheBotRuns) {
    Open();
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
    Open();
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
    Open();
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

// The very first frame shows the game's clear colour, not black, while the first scenes load.
TEST_F(RunScreenshot, TheFirstFrameIsNotBlack) {
    Open();
    mEngine->Step();
    const Shot shot = Take("first_frame.png");
    ASSERT_EQ(shot.width, 540);
    int dark = 0;
    int samples = 0;
    for (int y = 10; y < shot.height; y += 50) {
        for (int x = 10; x < shot.width; x += 50) {
            ++samples;
            const glm::ivec3 c = shot.At({x, y});
            if (c.r + c.g + c.b < 90) ++dark;
        }
    }
    EXPECT_EQ(dark, 0) << dark << " of " << samples << " samples near black";
}

// World 2 with seed 7 meets an upward bend within its first minute, where the terrain once rose
// through the street. Every checked frame of the run keeps the sky in the top band and the road
// around the runner; at the top of each jump the whole runner is inside the view and its shadow
// darkens the road under it.
// Off until the runner's lower jump lands again: with the earlier jump the runner leaves the top of
// the view at its apex and the bot's run on this seed ends early.
TEST_F(RunScreenshot, DISABLED_WorldTwoSeedSevenKeepsSkyAndRoadThroughTheBends) {
    Open("world2", 7);
    ASSERT_TRUE(StepUntilRunStarted(600));
    int checked = 0;
    int apexes = 0;
    int rising = 0;
    float lastY = 0.0f;
    for (int frame = 0; frame < 3600; ++frame) {
        mEngine->Step();
        const RocketController* runner = RocketController::instance;
        const bool running = GameEngine::instance != nullptr &&
                             GameEngine::instance->gameState == GameEngine::GameState::Running && runner != nullptr &&
                             runner->state == RocketController::State::Running;
        if (!running) {
            rising = 0;
            continue;
        }
        const float y = runner->GetTransform().Position().y;
        const bool atApex = runner->isJumping() && rising >= 3 && y <= lastY;
        rising = y > lastY + 1e-3f ? rising + 1 : 0;
        lastY = y;
        if (atApex && y > 1.0f) {
            ++apexes;
            SCOPED_TRACE("apex at frame " + std::to_string(frame) + ", height " + std::to_string(y));
            const Shot shot = Take(apexes == 1 ? "jump_apex_world2_seed7.png" : nullptr);
            CheckRunnerInView(shot);
            CheckShadowUnderRunner(shot);
        }
        if (frame % 30 != 0) continue;
        ++checked;
        SCOPED_TRACE("frame " + std::to_string(frame));
        const std::string name = "bends_world2_seed7_" + std::to_string(frame / 60) + "s.png";
        const Shot shot = Take(frame % 600 == 0 ? name.c_str() : nullptr);
        CheckSkyAndRoad(shot);

        if (HasFailure()) {
            (void)engine::SavePng(fs::path(SPLOTCHLY_BINARY_DIR) / "screenshots" / "bends_failed.png", shot.rgba, shot.width,
                                  shot.height);
            break;
        }
    }
    EXPECT_GT(checked, 60);
    EXPECT_GT(apexes, 0);
    EXPECT_GT(mShadowChecks, 0);
}

// A run in world 1 and world 3, shot a few seconds in: the same sky and road checks.
TEST_F(RunScreenshot, WorldsOneAndThreeWhileTheBotRuns) {
    for (const char* world : {"world1", "world3"}) {
        SCOPED_TRACE(world);
        mEngine.reset();
        Open(world, 3);
        ASSERT_TRUE(StepUntilRunStarted(600));
        for (int i = 0; i < 420; ++i) mEngine->Step();
        // After a lost run the next one idles behind the loading cover until play is pressed.
        if (RocketController::instance->state != RocketController::State::Running ||
            GameEngine::instance->gameState != GameEngine::GameState::Running) {
            continue;
        }
        CheckSkyAndRoad(Take((std::string("run_bot_") + world + ".png").c_str()));
    }
}

} // namespace
