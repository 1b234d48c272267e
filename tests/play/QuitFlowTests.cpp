// The back key and the quit dialog the way a player meets them: the whole game, headless, with the
// run flow's --run; fingers and keys go in through the same input the script and the window use.
#include "PlayGame.h"

#include "core/MySceneManager.h"
#include "engine/log/LogCapture.h"
#include "engine/scene/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Canvas.h"
#include "game/play/PlayOptions.h"
#include "game/play/RunFlowStandIn.h"
#include "ui/DialogManager.h"
#include "ui/DialogQuit.h"
#include "ui/DimController.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>

namespace {

namespace fs = std::filesystem;

// Each test gets its own game and steps it by hand, so waits are counted in frames and nothing
// moves between helper calls. Tests must assert mGame.ready() before using the helpers, because
// PlayGame returns early when the engine fails to start.
class QuitFlow : public ::testing::Test {
protected:
    // The empty fixture name makes PlayGame skip the save copy, so the game starts on an empty
    // data folder. The bot is not enabled, which leaves all fingers and keys to the test.
    QuitFlow() : mGame("", {std::string(PlayOptions::kRun)}, 3) {}

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) mGame.Engine().Step();
    }
    // The condition is checked before each step and once more after the last, so one that already
    // holds costs no frame and one met by the final step still counts.
    bool StepUntil(const std::function<bool()>& done, int maxFrames = 900) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            Step();
        }
        return done();
    }
    void Back() {
        mGame.Engine().GetInput().InjectKeyPress("escape");
        Step();
    }
    // Down and up go into separate frames, so a tap takes two steps.
    void Tap(glm::vec2 p) {
        engine::Input& input = mGame.Engine().GetInput();
        input.InjectFingerDown(0, p.x, p.y);
        Step();
        input.InjectFingerUp(0, p.x, p.y);
        Step();
    }
    // The screen centre of an interface object, as laid out last.
    glm::vec2 ScreenCentre(const engine::GameObject& object) {
        // The object must have a RectTransform and sit under a Canvas; neither pointer is checked.
        const auto* rect = object.GetComponent<engine::RectTransform>();
        const auto* canvas = object.GetComponentInParent<engine::Canvas>();
        return canvas->CanvasToScreen(rect->CanvasRect().Center());
    }
    DialogQuit* Quit() { return DialogManager::instance != nullptr ? DialogManager::instance->quitDialog.Get() : nullptr; }
    // runsStarted is static and may already count runs of earlier tests in the process, so only a
    // rise above mRunsBefore means that this game has started one.
    bool Playing() {
        return RunFlowStandIn::runsStarted > mRunsBefore && MySceneManager::instance != nullptr &&
               !MySceneManager::instance->isLoading();
    }

    playtest::PlayGame mGame;
    // Declared after mGame, so it is read once the first scene is opened but before the test's
    // first step.
    int mRunsBefore = RunFlowStandIn::runsStarted;
};

TEST_F(QuitFlow, EscapeOpensTheQuitDialogOverTheDimmedStreetAndQuitEndsTheGame) {
    ASSERT_TRUE(mGame.ready());
    ASSERT_TRUE(StepUntil([this] { return Playing(); }));
    ASSERT_NE(Quit(), nullptr);
    DimController* dim = DialogManager::instance->dialogDim.Get();
    ASSERT_NE(dim, nullptr);

    Back();
    EXPECT_TRUE(Quit()->isOpen());
    Step(30);
    EXPECT_NEAR(dim->GetComponent<engine::Image>()->color.a, DimController::kShownAlpha, 1e-4f);

    // A tap on the dim, below the dialog, closes it.
    Tap({540.0f, 120.0f});
    EXPECT_TRUE(Quit()->IsClosing());
    Step(45);
    EXPECT_FALSE(Quit()->isOpen());
    EXPECT_FALSE(dim->GetGameObject().ActiveSelf());

    Back();
    Step(30);
    ASSERT_TRUE(Quit()->isOpen());
    engine::GameObject* quitButton = mGame.Engine().GetWorld().Find("DialogCanvas/DialogQuit/QuitButton");
    ASSERT_NE(quitButton, nullptr);
    // Capture starts just before the tap, so the quit line can't come from anything earlier.
    engine::LogCapture log;
    Tap(ScreenCentre(*quitButton));
    EXPECT_TRUE(log.Contains(DialogQuit::kQuitLog));
    EXPECT_TRUE(mGame.Engine().GetPlatform().IsQuitRequested);
}

TEST_F(QuitFlow, TheBackKeyIsIgnoredWhileAReloadIsCovered) {
    ASSERT_TRUE(mGame.ready());
    ASSERT_TRUE(StepUntil([this] { return Playing(); }));
    auto* runFlow = mGame.Engine().GetWorld().FindObjectOfType<RunFlowStandIn>();
    ASSERT_NE(runFlow, nullptr);
    runFlow->Restart(true);
    EXPECT_TRUE(MySceneManager::instance->isLoading()) << "loading from the start of the cover";
    int loadingFrames = 0;
    // Back steps one frame, so every pass presses the key once and moves the reload on. Quit is
    // looked up afresh each time, since the manager may be absent during the reload.
    for (int i = 0; i < 400 && MySceneManager::instance->isLoading(); ++i) {
        Back();
        ++loadingFrames;
        ASSERT_TRUE(Quit() == nullptr || !Quit()->isOpen()) << "frame " << i << " of the reload";
    }
    EXPECT_GT(loadingFrames, 100) << "the minimum loading time passes behind the cover";
    EXPECT_FALSE(MySceneManager::instance->isLoading());
    Step(5);
    Back();
    ASSERT_NE(Quit(), nullptr);
    EXPECT_TRUE(Quit()->isOpen());
}

// The real executable with a scripted input: the same flow, then its exit status.
TEST(QuitFlowScript, TheHeadlessGameQuitsWithStatusZero) {
    const fs::path dir = fs::temp_directory_path() / ("splotchly_quit_script_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    // Each line begins with its frame: 300 opens the dialog, 340 and 341 tap the dim, 400 reopens
    // it, 440 and 441 tap quit. The temporary stream closes at the end of this statement, so the
    // file is complete before the game reads it.
    std::ofstream(dir / "input.txt") << "300 key escape\n"
                                         "340 down 0 540 120\n341 up 0 540 120\n"
                                         "400 key escape\n"
                                         "440 down 0 330 820\n441 up 0 330 820\n";
    const std::string command = std::string(SPLOTCHLY_BINARY_DIR) + "/game/splotchly --headless --run --frames 900 --data-dir " +
                                (dir / "data").string() + " --input " + (dir / "input.txt").string() + " > " +
                                (dir / "out.txt").string() + " 2>&1";
    const int status = std::system(command.c_str());
    // The value from system is a wait status, whose exit code is meaningful only after a normal
    // exit.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    std::ifstream in(dir / "out.txt");
    const std::string out((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(out.find("Quit app"), std::string::npos);
    // The finger lifts at frame 441; counting from 0, that makes 442 frames, well short of the 900
    // allowed.
    EXPECT_NE(out.find("Frames run: 442"), std::string::npos) << "quit in the frame of the tap on quit";
    fs::remove_all(dir);
}

} // namespace
