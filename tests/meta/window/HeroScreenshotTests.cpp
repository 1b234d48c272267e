// The hero in a real window, checked by its screenshots: the stage hero in the default outfit and
// in each set (the torso's, head's and hat's colours where they project), the face in two mouth
// states, and a run on the test street wearing a set.
#include "core/CoreComponents.h"
#include "core/GameEngine.h"
#include "core/PlayerData.h"
#include "engine/app/CommandLine.h"
#include "engine/app/Engine.h"
#include "engine/components/Camera.h"
#include "engine/components/MeshRenderer.h"
#include "engine/components/RenderSystem.h"
#include "engine/render/ImageFile.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "meta/CharacterLoader.h"
#include "meta/FacialAnimator.h"
#include "meta/HeroHatController.h"
#include "meta/HeroHeadController.h"
#include "meta/HeroRenderer.h"
#include "meta/HeroShaderController.h"
#include "meta/MetaComponents.h"
#include "run/RocketController.h"
#include "run/RunComponents.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// One frame read back from the renderer, four bytes per pixel in rows of width pixels. An empty
// shot has size 0, so no point lies inside it.
struct Shot {
    std::vector<uint8_t> rgba;
    int width = 0;
    int height = 0;
    // The right and bottom limits are exclusive. At does no range check of its own, so a projected
    // point has to pass here first.
    [[nodiscard]] bool Inside(glm::ivec2 p) const { return p.x >= 0 && p.y >= 0 && p.x < width && p.y < height; }
    // Rows follow one another without padding: in a shot 100 wide, the point (3, 2) is pixel 203
    // and starts at byte 812. The alpha byte is left out.
    [[nodiscard]] glm::ivec3 At(glm::ivec2 p) const {
        const size_t i = (static_cast<size_t>(p.y) * static_cast<size_t>(width) + static_cast<size_t>(p.x)) * 4;
        return {rgba[i], rgba[i + 1], rgba[i + 2]};
    }
};

using ColorCheck = std::function<bool(glm::ivec3)>;

// The checks use loose limits and relations between channels, because lighting shifts the exact
// values. They overlap, for example (80, 80, 80) is both Dark and Grey, so a match shows that the
// expected part is plausible at that pixel and does not sort colours into separate classes.
bool Dark(glm::ivec3 c) { return c.r < 90 && c.g < 90 && c.b < 100; }
bool White(glm::ivec3 c) { return c.r > 170 && c.g > 170 && c.b > 170; }
bool Blue(glm::ivec3 c) { return c.b > c.r + 50 && c.b > c.g + 20; }
// Asks for less distance from red than Blue does but for a fairly high green: (120, 170, 160)
// passes here and fails Blue.
bool LightBlue(glm::ivec3 c) { return c.b > c.r + 25 && c.g > 100; }
bool Grey(glm::ivec3 c) { return std::abs(c.r - c.g) < 25 && std::abs(c.g - c.b) < 30 && c.r > 60; }
bool Red(glm::ivec3 c) { return c.r > c.g + 60 && c.r > c.b + 60; }
// The upper limit on red keeps bright skin out: (220, 170, 140) is Skin but not Brown, while a
// darker (150, 100, 80) is both.
bool Brown(glm::ivec3 c) { return c.r > c.b + 25 && c.r > c.g + 10 && c.r < 200; }
bool Skin(glm::ivec3 c) { return c.r > 140 && c.r > c.b + 25; }

// Runs the engine with a real window, so the tests can read what was drawn. The fixed step and the
// fixed seed keep the frames repeatable from run to run.
class HeroWindow : public ::testing::Test {
protected:
    void SetUp() override {
        // The skip returns from SetUp before the engine is made and the test body does not run.
        // TearDown still does, with a null engine pointer.
        if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no display";
        mDir = fs::temp_directory_path() / ("splotchly_hero_window_" + std::to_string(::getpid()));
        fs::create_directories(mDir);
        engine::CommandLine options;
        options.FixedStep = true;
        options.HasSeed = true;
        options.Seed = 7;
        options.DataDir = mDir / "data";
        mEngine = std::make_unique<engine::Engine>(options);
        ASSERT_TRUE(mEngine->Init());
        // The types have to be registered before a test opens a scene that uses these components.
        RegisterCoreComponents(mEngine->Types());
        RegisterRunComponents(mEngine->Types());
        RegisterMetaComponents(mEngine->Types());
    }
    void TearDown() override {
        mEngine.reset();
        fs::remove_all(mDir);
    }
    void Steps(int n) {
        for (int i = 0; i < n; ++i) mEngine->Step();
    }
    // Reads back what has been drawn, so a test steps the engine after a change before it takes a
    // shot. The picture goes to the build directory and not to the temporary one, so it is still
    // there after TearDown.
    Shot Take(const std::string& name) {
        Shot shot;
        EXPECT_TRUE(mEngine->Renderer().Device().ReadPixels({}, shot.rgba, shot.width, shot.height));
        const fs::path file = fs::path(SPLOTCHLY_BINARY_DIR) / "screenshots" / name;
        fs::create_directories(file.parent_path());
        EXPECT_TRUE(engine::SavePng(file, shot.rgba, shot.width, shot.height));
        std::printf("screenshot: %s\n", file.c_str());
        return shot;
    }
    // Viewport coordinates run from 0 to 1 with y upwards, image rows count downwards, hence the
    // flip: (0.25, 0.75) in an 800 by 600 shot is pixel (200, 150). The main camera is used as it
    // stands now, so project before moving it or stepping on. The result may lie outside the
    // picture.
    glm::ivec2 Project(const glm::vec3& world, const Shot& shot) {
        const engine::Camera* camera = mEngine->Renderer().MainCamera();
        const glm::vec3 v = camera->WorldToViewportPoint(world);
        return {static_cast<int>(v.x * static_cast<float>(shot.width)), static_cast<int>((1.0f - v.y) * static_cast<float>(shot.height))};
    }
    void ExpectColor(const Shot& shot, const glm::vec3& world, const ColorCheck& check, const std::string& what) {
        const glm::ivec2 p = Project(world, shot);
        // Fatal, so a point off the picture ends this helper before the pixel is read. It does not
        // end the calling test, which goes on with its next check.
        ASSERT_TRUE(shot.Inside(p)) << what << " at " << p.x << "," << p.y;
        const glm::ivec3 c = shot.At(p);
        EXPECT_TRUE(check(c)) << what << " at " << p.x << "," << p.y << ": " << c.r << " " << c.g << " " << c.b;
    }
    // Only changes the stored choice. The model follows when its loader reloads, either directly
    // or through OnHeroModified, so each caller does one of these next. A PlayerData instance must
    // already exist.
    void Wear(const std::string& torso, const std::string& head, const std::string& hat) {
        PlayerData::instance->SetHeroTorso(torso);
        PlayerData::instance->SetHeroHead(head);
        PlayerData::instance->SetHeroHat(hat);
    }

    fs::path mDir;
    std::unique_ptr<engine::Engine> mEngine;
};

TEST_F(HeroWindow, TheStageInTheDefaultsAndEachSet) {
    mEngine->OpenFirstScene("HeroStage");
    Steps(3);
    auto* stage = mEngine->GetWorld().FindObjectOfType<HeroRenderer>();
    ASSERT_NE(stage, nullptr);
    CharacterLoader* loader = stage->characterLoader.Get();
    ASSERT_NE(loader, nullptr);
    // One outfit with the colour expected at each of three sample points. The last value is the
    // height above the hat's origin at which the hat is sampled: 0.15 for the top hat, 0.03 for
    // the others.
    struct Case {
        const char* name;
        const char* torso;
        const char* head;
        const char* hat;
        ColorCheck pants;
        ColorCheck skull;
        ColorCheck hatColor;
        float hatHeight;
    };
    const Case cases[] = {
        {"defaults", "", "", "", Blue, Skin, White, 0.03f},
        {"Set1", "02-body_suit", "02-HeadCube", "02-TopHat", Dark, LightBlue, Dark, 0.15f},
        {"Set2", "04-body_robot", "03-HeadCan", "07-Propeller", Grey, Grey, Red, 0.03f},
        {"Set3", "08-body_pirate", "04-HeadBear", "08-Viking", Brown, Brown, Grey, 0.03f},
    };
    // All cases share one engine and one stage, so each outfit is loaded over the previous one.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Wear(c.torso, c.head, c.hat);
        loader->Reload();
        // Gives the reloaded models time to settle into their pose before the bones are read and
        // the picture is taken.
        Steps(40);
        const Shot shot = Take(std::string("hero_stage_") + c.name + ".png");
        engine::Transform* pelvis = loader->GetGameObject().GetTransform().Find("Root/Pelvis");
        ASSERT_NE(pelvis, nullptr);
        // The sample points are offsets from bones and from the hat, so they follow the pose. This
        // one lies below the pelvis and to one side, on a leg and not between the two.
        ExpectColor(shot, pelvis->Position() + glm::vec3(0.12f, -0.25f, 0.0f), c.pants, "legs");
        ExpectColor(shot, loader->GetHead()->Position() + glm::vec3(-0.11f, -0.1f, 0.0f), c.skull, "head");
        ExpectColor(shot, loader->hatController->GetTransform().Position() + glm::vec3(0.0f, c.hatHeight, 0.0f), c.hatColor, "hat");
    }
}

// The face up close in two mouth states: a smile (skin in the middle, a dark arc below) and the
// open mouth (dark in the middle, the red tongue below).
TEST_F(HeroWindow, TheFaceInTwoMouthStates) {
    mEngine->OpenFirstScene("HeroStage");
    Steps(3);
    engine::World& world = mEngine->GetWorld();
    auto* stage = world.FindObjectOfType<HeroRenderer>();
    ASSERT_NE(stage, nullptr);
    // The identity rotation, as glm takes w first. The hero then faces along positive z, which the
    // camera placement below relies on.
    stage->heroRoot->GetTransform().SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    CharacterLoader* loader = stage->characterLoader.Get();
    Steps(30);
    // GetFace returns a more general type; the cast gives null when the face is of another kind.
    auto* face = dynamic_cast<FacialAnimator*>(loader->GetFace());
    ASSERT_NE(face, nullptr);
    ASSERT_NE(face->rendererMouth.Get(), nullptr);
    engine::GameObject* camera = world.FindWithTag("MainCamera");
    ASSERT_NE(camera, nullptr);
    const glm::vec3 mouth = face->rendererMouth->GetTransform().Position();
    // The camera stands 0.9 in front of the mouth and slightly above it, turned by 180 degrees to
    // look back at the face.
    camera->GetTransform().SetPositionAndRotation(mouth + glm::vec3(0.0f, 0.05f, 0.9f), engine::Transform::EulerToQuat({0.0f, 180.0f, 0.0f}));
    // Half the mouth's height in world units, so lowerAt counts from 0 at the centre to -1 at the
    // lower edge. With a height of 0.2, the smile's -0.9 is sampled 0.09 below the centre.
    const float half = face->rendererMouth->GetTransform().LossyScale().y * 0.5f;
    struct Case {
        HeroMouthState state;
        const char* file;
        ColorCheck middle;
        float lowerAt;
        ColorCheck lower;
    };
    const Case cases[] = {{HeroMouthState::Happy, "hero_face_happy.png", Skin, -0.9f, Dark},
                          {HeroMouthState::OpenBig, "hero_face_openbig.png", Dark, -0.45f, Red}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        face->SetMouth(c.state);
        Steps(2);
        // Read again for each state, because the head may have moved during the steps while the
        // camera stays where it was put.
        const glm::vec3 centre = face->rendererMouth->GetTransform().Position();
        const Shot shot = Take(c.file);
        ExpectColor(shot, centre, c.middle, "mouth centre");
        ExpectColor(shot, centre + glm::vec3(0.0f, c.lowerAt * half, 0.0f), c.lower, "lower mouth");
    }
}

// A run on the test street in Set2: the runner reloads on the hero event and runs in the robot.
TEST_F(HeroWindow, ARunWearingASet) {
    mEngine->OpenFirstScene("TestStreet");
    Steps(2);
    ASSERT_NE(RocketController::instance, nullptr);
    // The test street has no player data of its own; the game's comes with "Master".
    mEngine->GetWorld().CreateObject("PlayerData").AddComponent<PlayerData>();
    ASSERT_NE(PlayerData::instance, nullptr);
    Wear("04-body_robot", "03-HeadCan", "07-Propeller");
    // The runner was built with the scene, before the set was stored, so it needs the event to
    // pick the set up.
    HeroRenderer::OnHeroModified.Raise();
    GameEngine::instance->StartGame();
    RocketController::instance->StartRun();
    Steps(40);
    auto* loader = RocketController::instance->GetGameObject().GetComponentInChildren<CharacterLoader>(true);
    ASSERT_NE(loader, nullptr);
    // Checks the model before the picture, so a runner that did not reload is told apart from a
    // wrong colour.
    EXPECT_EQ(loader->hatController->id(), "07-Propeller");
    const Shot shot = Take("hero_run_set2.png");
    engine::Transform* pelvis = loader->GetGameObject().GetTransform().Find("Root/Pelvis");
    ExpectColor(shot, pelvis->Position(), Grey, "robot pelvis");
}

} // namespace

namespace {

// The power-up look on the real shader: "_BlendPhase" from 0 upwards pulls the figure's colours
// towards the glow colour; below 0 it is plain.
TEST_F(HeroWindow, ThePowerupLookTintsTheTorso) {
    mEngine->OpenFirstScene("HeroStage");
    Steps(40);
    auto* stage = mEngine->GetWorld().FindObjectOfType<HeroRenderer>();
    ASSERT_NE(stage, nullptr);
    CharacterLoader* loader = stage->characterLoader.Get();
    engine::Transform* pelvis = loader->GetGameObject().GetTransform().Find("Root/Pelvis");
    // A fixed point in the world on one leg, taken once and projected into all three shots, so
    // they compare the same place.
    const glm::vec3 legs = pelvis->Position() + glm::vec3(0.12f, -0.25f, 0.0f);
    const Shot plain = Take("hero_stage_plain.png");
    const glm::ivec3 before = plain.At(Project(legs, plain));
    loader->SetPowerupShading(true);
    auto* shader = loader->GetComponent<HeroShaderController>();
    ASSERT_NE(shader, nullptr);
    // Waits for the phase to rise, for 60 frames at most. The assertion after the loop tells
    // reaching 0.9 from running out of frames.
    for (int i = 0; i < 60 && shader->BlendPhase() < 0.9f; ++i) Steps(1);
    ASSERT_GE(shader->BlendPhase(), 0.9f);
    const Shot glowing = Take("hero_stage_powerup.png");
    const glm::ivec3 after = glowing.At(Project(legs, glowing));
    // Compared with the plain shot of the same run, so the check does not depend on the exact
    // colour of the legs.
    EXPECT_GT(after.r, before.r + 80) << before.r << " -> " << after.r;
    loader->SetPowerupShading(false);
    Steps(2);
    const Shot again = Take("hero_stage_plain_again.png");
    const glm::ivec3 back = again.At(Project(legs, again));
    // Two frames after switching off, the red must be within 8 of its first value: the look has to
    // end at once and leave no tint behind.
    EXPECT_LT(std::abs(back.r - before.r), 8);
}

} // namespace
