// The interface in a real window, checked by its pixels: the engine's UI test scene at three window
// shapes, the quit dialog over the street, the scene cover in the middle of a reload, and the quit
// flow with real clicks sent through XTest.
#include "core/MySceneManager.h"
#include "game/play/GameComponents.h"
#include "engine/app/Engine.h"
#include "engine/components/RenderSystem.h"
#include "engine/render/ImageFile.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/play/PlayOptions.h"
#include "game/play/RunFlowStandIn.h"
#include "ui/DialogManager.h"
#include "ui/DialogQuit.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Shot {
    std::vector<uint8_t> rgba;
    int width = 0;
    int height = 0;

    [[nodiscard]] glm::ivec3 At(glm::vec2 screen) const {
        const int x = std::clamp(static_cast<int>(screen.x), 0, width - 1);
        const int y = std::clamp(height - 1 - static_cast<int>(screen.y), 0, height - 1);
        const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
        return {rgba[i], rgba[i + 1], rgba[i + 2]};
    }
    // Pixels of a screen rectangle (bottom-left origin) that pass the test.
    template <class F>
    [[nodiscard]] int Count(glm::vec2 min, glm::vec2 max, F&& test) const {
        int n = 0;
        for (int y = static_cast<int>(min.y); y < static_cast<int>(max.y); ++y) {
            for (int x = static_cast<int>(min.x); x < static_cast<int>(max.x); ++x) {
                if (test(At({static_cast<float>(x), static_cast<float>(y)}))) ++n;
            }
        }
        return n;
    }
};

bool Near(glm::ivec3 a, glm::ivec3 b, int tolerance) {
    return std::abs(a.x - b.x) <= tolerance && std::abs(a.y - b.y) <= tolerance && std::abs(a.z - b.z) <= tolerance;
}

class UiWindow : public ::testing::Test {
protected:
    void Open(int width, int height, const std::string& scene, bool game) {
        if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no display";
        mDir = fs::temp_directory_path() / ("splotchly_ui_window_" + std::to_string(::getpid()));
        fs::remove_all(mDir);
        fs::create_directories(mDir);
        engine::CommandLine options;
        options.FixedStep = true;
        options.HasSeed = true;
        options.Seed = 5;
        options.DataDir = mDir;
        options.WindowWidth = width;
        options.WindowHeight = height;
        options.HasWindowSize = true;
        if (game) options.GameFlags = {std::string(PlayOptions::kRun)};
        mEngine = std::make_unique<engine::Engine>(options);
        ASSERT_TRUE(mEngine->Init());
        RegisterGameComponents(mEngine->Types());
        mEngine->OpenFirstScene(scene);
    }
    void TearDown() override {
        mEngine.reset();
        std::error_code ec;
        fs::remove_all(mDir, ec);
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) mEngine->Step();
    }
    Shot Take(const std::string& name) {
        Shot shot;
        EXPECT_TRUE(mEngine->Renderer().Device().ReadPixels({}, shot.rgba, shot.width, shot.height));
        const fs::path file = fs::path(SPLOTCHLY_BINARY_DIR) / "screenshots" / name;
        fs::create_directories(file.parent_path());
        EXPECT_TRUE(engine::SavePng(file, shot.rgba, shot.width, shot.height));
        std::printf("screenshot: %s\n", file.c_str());
        return shot;
    }
    // The object's rectangle in screen pixels, as laid out last.
    std::pair<glm::vec2, glm::vec2> ScreenRect(const char* path) {
        engine::GameObject* object = mEngine->GetWorld().Find(path);
        EXPECT_NE(object, nullptr) << path;
        if (object == nullptr) return {};
        const auto* rect = object->GetComponent<engine::RectTransform>();
        const auto* canvas = object->GetComponentInParent<engine::Canvas>();
        return {canvas->CanvasToScreen(rect->CanvasRect().Min), canvas->CanvasToScreen(rect->CanvasRect().Max())};
    }
    bool StepUntilPlaying(int maxFrames) {
        for (int i = 0; i < maxFrames; ++i) {
            Step();
            if (RunFlowStandIn::runsStarted > mRunsBefore && MySceneManager::instance != nullptr &&
                !MySceneManager::instance->isLoading()) {
                return true;
            }
        }
        return false;
    }

    fs::path mDir;
    std::unique_ptr<engine::Engine> mEngine;
    int mRunsBefore = RunFlowStandIn::runsStarted;
};

struct WindowShape {
    int Width;
    int Height;
};

class UiTestScene : public UiWindow, public ::testing::WithParamInterface<WindowShape> {};

INSTANTIATE_TEST_SUITE_P(Shapes, UiTestScene, ::testing::Values(WindowShape{540, 960}, WindowShape{960, 960}, WindowShape{540, 1200}));

TEST_P(UiTestScene, DrawsEveryKindOfInterfacePicture) {
    const WindowShape shape = GetParam();
    Open(shape.Width, shape.Height, "UiTest", false);
    Step(5);
    const Shot shot = Take("ui_test_" + std::to_string(shape.Width) + "x" + std::to_string(shape.Height) + ".png");
    ASSERT_EQ(shot.width, shape.Width);
    ASSERT_EQ(shot.height, shape.Height);

    // The title's red and blue spans.
    const auto [titleMin, titleMax] = ScreenRect("Canvas/Panel/Title");
    EXPECT_GT(shot.Count(titleMin, titleMax, [](glm::ivec3 c) { return c.x > 170 && c.y < 110 && c.z < 110; }), 40);
    EXPECT_GT(shot.Count(titleMin, titleMax, [](glm::ivec3 c) { return c.z > 120 && c.x < 80 && c.y < 130; }), 40);
    // The inline coin (named in capitals) and the ticket (by index) sit in their line.
    const auto [coinMin, coinMax] = ScreenRect("Canvas/Panel/CoinLine");
    EXPECT_GT(shot.Count(coinMin, coinMax, [](glm::ivec3 c) { return c.x > 200 && c.y > 160 && c.z < 100; }), 30);
    EXPECT_GT(shot.Count(coinMin, coinMax, [](glm::ivec3 c) { return c.x > 200 && c.y < 140 && c.z > 120; }), 20);
    // The Japanese line is drawn (the CJK font's glyphs, dark on the panel).
    const auto [cjkMin, cjkMax] = ScreenRect("Canvas/Panel/CjkLine");
    EXPECT_GT(shot.Count(cjkMin, cjkMax, [](glm::ivec3 c) { return c.x < 110 && c.y < 110 && c.z < 160; }), 150);

    // The nine-sliced panel: its border keeps its width whatever the panel's size; white inside.
    const auto [panelMin, panelMax] = ScreenRect("Canvas/Panel");
    const float midY = (panelMin.y + panelMax.y) * 0.5f;
    int borderRun = 0;
    for (float x = panelMin.x; x < panelMin.x + 40.0f; x += 1.0f) {
        const glm::ivec3 c = shot.At({x, midY});
        if (c.x < 120 && c.y < 130 && c.z < 160) ++borderRun;
    }
    EXPECT_GE(borderRun, 1);
    EXPECT_LE(borderRun, 6) << "the border is not stretched";
    EXPECT_TRUE(Near(shot.At({(panelMin.x + panelMax.x) * 0.5f, panelMin.y + (panelMax.y - panelMin.y) * 0.08f}), {245, 248, 252}, 16));

    // The radial fill: orange on its right half, the dark back in its top-left quarter.
    const auto [radialMin, radialMax] = ScreenRect("Canvas/RadialBack/Radial");
    const glm::vec2 radialSize = radialMax - radialMin;
    EXPECT_TRUE(Near(shot.At(radialMin + radialSize * glm::vec2(0.8f, 0.5f)), {255, 138, 63}, 20));
    EXPECT_TRUE(Near(shot.At(radialMin + radialSize * glm::vec2(0.25f, 0.8f)), {59, 42, 107}, 20));

    // The iris: the street shows through the hole, the cover around it.
    const auto [irisMin, irisMax] = ScreenRect("Canvas/IrisArea/Iris");
    const glm::vec2 irisCentre = (irisMin + irisMax) * 0.5f;
    const float radius = (irisMax.x - irisMin.x) * 0.5f;
    EXPECT_TRUE(Near(shot.At(irisCentre + glm::vec2(0.0f, radius * 0.8f)), {111, 220, 74}, 20));
    const auto [areaMin, areaMax] = ScreenRect("Canvas/IrisArea");
    EXPECT_TRUE(Near(shot.At(areaMin + glm::vec2(6.0f, 6.0f)), {27, 16, 48}, 12));
    EXPECT_TRUE(Near(shot.At(irisCentre + glm::vec2(radius * 0.8f, radius * 0.8f)), {27, 16, 48}, 12)) << "outside the round hole";

    // A crisp vector edge: from the sky-blue background to the coin's rim in at most three pixels.
    const auto [bigMin, bigMax] = ScreenRect("Canvas/BigCoin");
    const float y = (bigMin.y + bigMax.y) * 0.5f + 4.0f;
    // Walking in from outside the coin: background, then at most three blended pixels, then its rim.
    int blended = 0;
    float x = bigMax.x + 10.0f;
    while (x > bigMin.x && Near(shot.At({x, y}), {127, 196, 255}, 14)) x -= 1.0f;
    while (x > bigMin.x) {
        const glm::ivec3 c = shot.At({x, y});
        if (c.x > 150 && c.y > 100 && c.z < 60) break;
        ++blended;
        x -= 1.0f;
    }
    EXPECT_LE(blended, 3);
}

TEST_F(UiWindow, TheQuitDialogOverTheDimmedStreet) {
    Open(540, 960, "Start", true);
    ASSERT_TRUE(StepUntilPlaying(1200));
    Step(10);
    const Shot before = Take("street_before_quit.png");
    mEngine->GetInput().InjectKeyPress("escape");
    Step(40);
    const Shot shot = Take("quit_dialog.png");
    ASSERT_NE(DialogManager::instance, nullptr);
    ASSERT_TRUE(DialogManager::instance->quitDialog.Get()->isOpen());
    // The road below the dialog (it looks the same wherever the runner is) is dimmed to about half.
    const glm::vec2 road{270.0f, 60.0f};
    const glm::ivec3 lit = before.At(road);
    const glm::ivec3 dimmed = shot.At(road);
    EXPECT_NEAR(dimmed.x, lit.x / 2, 14);
    EXPECT_NEAR(dimmed.z, lit.z / 2, 14);
    // The dialog's white panel and its red quit button.
    const auto [panelMin, panelMax] = ScreenRect("DialogCanvas/DialogQuit/Panel");
    EXPECT_TRUE(Near(shot.At({(panelMin.x + panelMax.x) * 0.5f, panelMax.y - (panelMax.y - panelMin.y) * 0.45f}), {245, 248, 252}, 18));
    const auto [quitMin, quitMax] = ScreenRect("DialogCanvas/DialogQuit/QuitButton");
    EXPECT_GT(shot.Count(quitMin, quitMax, [](glm::ivec3 c) { return c.x > 200 && c.y < 120 && c.z < 110; }), 200);
    // Its caption, outlined white letters.
    EXPECT_GT(shot.Count(quitMin, quitMax, [](glm::ivec3 c) { return c.x > 235 && c.y > 235 && c.z > 235; }), 40);
}

TEST_F(UiWindow, TheCoverInTheMiddleOfAReload) {
    Open(540, 960, "Start", true);
    ASSERT_TRUE(StepUntilPlaying(1200));
    auto* runFlow = mEngine->GetWorld().FindObjectOfType<RunFlowStandIn>();
    ASSERT_NE(runFlow, nullptr);
    runFlow->Restart(true);
    Step(40);
    ASSERT_TRUE(MySceneManager::instance->isLoading());
    const Shot shot = Take("cover_mid_reload.png");
    EXPECT_TRUE(Near(shot.At({4.0f, 4.0f}), {127, 196, 255}, 10));
    EXPECT_TRUE(Near(shot.At({536.0f, 956.0f}), {127, 196, 255}, 10));
    // The wide logo (540 x 960 is below the tall threshold) and the loading panel.
    const auto [logoMin, logoMax] = ScreenRect("PersistentCanvas/SceneCover/Logo2");
    EXPECT_GT(shot.Count(logoMin, logoMax, [](glm::ivec3 c) { return c.x > 230 && c.y > 180 && c.z < 110; }), 500);
    EXPECT_EQ(mEngine->GetWorld().Find("PersistentCanvas/SceneCover/Logo1"), nullptr) << "the tall logo is hidden";
}

// The executable in its own window, played through XTest: the mouse and keyboard events reach the
// game as SDL events, exactly as a player's would.
TEST(UiRealClicks, QuitThroughXTestClicks) {
    if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no display";
    if (std::system("command -v xdotool > /dev/null 2>&1") != 0) GTEST_SKIP() << "xdotool is not installed";
    const fs::path dir = fs::temp_directory_path() / ("splotchly_xtest_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path script = dir / "play.sh";
    std::ofstream(script) << "#!/bin/bash\n"
                             "out=\"$1/out.txt\"\n"
                             "\"$2\" --run --window 540x960 --fixed-step --data-dir \"$1/data\" --frames 4000 > \"$out\" 2>&1 &\n"
                             "pid=$!\n"
                             "wid=$(xdotool search --sync --onlyvisible --name Splotchly | head -1)\n"
                             "for i in $(seq 1 300); do grep -q 'RunFlow : play' \"$out\" && break; sleep 0.1; done\n"
                             "sleep 1\n"
                             "xdotool windowfocus --sync \"$wid\"\n"
                             "xdotool key Escape; sleep 1.5\n"
                             // A click on the dim below the dialog closes it.
                             "xdotool mousemove --window \"$wid\" 270 900 click 1; sleep 1.5\n"
                             "xdotool key Escape; sleep 1.5\n"
                             // The quit button.
                             "xdotool mousemove --window \"$wid\" 165 550 click 1\n"
                             "wait $pid\n";
    const std::string command = "SPLOTCHLY_AUDIO=silent bash " + script.string() + " " + dir.string() + " " +
                                std::string(SPLOTCHLY_BINARY_DIR) + "/game/splotchly";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    std::ifstream in(dir / "out.txt");
    const std::string out((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Had the dim click missed, the second Escape would have closed the dialog and the last click hit nothing.
    EXPECT_NE(out.find("Quit app"), std::string::npos) << out.substr(out.size() > 2000 ? out.size() - 2000 : 0);
    fs::remove_all(dir);
}

} // namespace

namespace {

// The same flow in a 540 x 960 window, driven by a scripted --input (pixels from the bottom left).
TEST(UiScriptedWindow, QuitThroughAScriptInAWindow) {
    if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no display";
    const fs::path dir = fs::temp_directory_path() / ("splotchly_window_script_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::ofstream(dir / "input.txt") << "300 key escape\n"
                                         "340 down 0 270 60\n341 up 0 270 60\n"
                                         "400 key escape\n"
                                         "440 down 0 165 410\n441 up 0 165 410\n";
    const std::string command = "SPLOTCHLY_AUDIO=silent " + std::string(SPLOTCHLY_BINARY_DIR) +
                                "/game/splotchly --run --window 540x960 --fixed-step --frames 900 --data-dir " +
                                (dir / "data").string() + " --input " + (dir / "input.txt").string() + " > " +
                                (dir / "out.txt").string() + " 2>&1";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    std::ifstream in(dir / "out.txt");
    const std::string out((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(out.find("Quit app"), std::string::npos);
    EXPECT_NE(out.find("Frames run: 442"), std::string::npos);
    fs::remove_all(dir);
}

} // namespace
