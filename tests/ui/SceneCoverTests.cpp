// The scene cover: which logo and loading panel a screen shape gets, the loading flag around a
// cover and uncover, and the loading texts stepping together.
#include "core/CoreComponents.h"
#include "core/LocalizedText.h"
#include "core/MyLocalization.h"
#include "engine/app/Engine.h"
#include "engine/components/Text.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "services/ServicesComponents.h"
#include "services/VideoAds.h"
#include "ui/LoadingAnimation.h"
#include "ui/UIAdTransition.h"
#include "ui/UISceneTransition.h"
#include "ui/UiGameComponents.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Runs the scene cover, the loading texts and the ad cover in a headless engine whose window has
// the size a test asks for. The scene cover tests build their objects through MakeCover, while the
// others put theirs together in the test body. Time moves through Step, and the expected counts
// rest on 60 frames a second, so 12 frames are 0.2 s. The loading texts and the autoplay switch
// use static state that outlives a fixture and has to be put back between tests.
class CoverFixture {
public:
    explicit CoverFixture(glm::ivec2 screen) {
        // The process id keeps test processes that run side by side out of each other's data
        // folder. Fixtures within one process reuse the name, which is why the destructor removes
        // the folder.
        mDir = fs::temp_directory_path() / ("splotchly_cover_" + std::to_string(::getpid()));
        fs::create_directories(mDir);
        engine::CommandLine options;
        options.Headless = true;
        options.DataDir = mDir;
        options.WindowWidth = screen.x;
        options.WindowHeight = screen.y;
        options.HasWindowSize = true;
        mEngine = std::make_unique<engine::Engine>(options);
        EXPECT_TRUE(mEngine->Init());
        RegisterCoreComponents(mEngine->Types());
        RegisterUiGameComponents(mEngine->Types());
    }
    ~CoverFixture() {
        // The switch is static and would otherwise carry over to the next fixture.
        UISceneTransition::autoplay = true;
        // The engine goes first because the folder below is its data directory. The error_code
        // overload then keeps a failed removal from throwing out of the destructor.
        mEngine.reset();
        std::error_code ec;
        fs::remove_all(mDir, ec);
    }

    // A cover with its two logos and panels, built the way the first scene holds it.
    UISceneTransition& MakeCover() {
        engine::World& world = mEngine->GetWorld();
        // The root stays inactive until the references are filled in, because the cover chooses
        // its logo and panel as soon as it becomes active.
        engine::GameObject& root = world.CreateObject("Cover", nullptr, false);
        root.AddComponent<engine::Canvas>();
        engine::GameObject& cover = world.CreateObject("SceneCover", &root.GetTransform(), false);
        cover.AddComponent<engine::RectTransform>();
        auto* group = cover.AddComponent<engine::CanvasGroup>();
        const auto image = [&](const char* name) {
            engine::GameObject& o = world.CreateObject(name, &cover.GetTransform());
            o.AddComponent<engine::RectTransform>();
            return o.AddComponent<engine::Image>();
        };
        const auto rect = [&](const char* name) {
            return world.CreateObject(name, &cover.GetTransform()).AddComponent<engine::RectTransform>();
        };
        // The component sits on the root and not on the cover object: uncovering deactivates the
        // cover object, and the root must stay active to cover the screen again.
        auto* transition = root.AddComponent<UISceneTransition>();
        transition->canvasGroup.Reset(group);
        transition->logo1.Reset(image("Logo1"));
        transition->logo2.Reset(image("Logo2"));
        transition->loading1.Reset(rect("Loading1"));
        transition->loading2.Reset(rect("Loading2"));
        root.SetActive(true);
        return *transition;
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) mEngine->Step();
    }

    fs::path mDir;
    std::unique_ptr<engine::Engine> mEngine;
};

// Tall means that the first logo and panel are expected, otherwise the second pair.
struct AspectCase {
    glm::ivec2 Screen;
    bool Tall;
};

class CoverAspect : public ::testing::TestWithParam<AspectCase> {};

TEST_P(CoverAspect, PicksTheLogoAndPanelForTheScreenShape) {
    CoverFixture f(GetParam().Screen);
    UISceneTransition& cover = f.MakeCover();
    const bool tall = GetParam().Tall;
    EXPECT_EQ(cover.logo1.Get()->GetGameObject().ActiveSelf(), tall);
    EXPECT_EQ(cover.loading1.Get()->GetGameObject().ActiveSelf(), tall);
    EXPECT_EQ(cover.logo2.Get()->GetGameObject().ActiveSelf(), !tall);
    EXPECT_EQ(cover.loading2.Get()->GetGameObject().ActiveSelf(), !tall);
    // loadingPanel must point at the panel that was left active, not merely at one of the two.
    EXPECT_EQ(cover.loadingPanel.Get(), tall ? cover.loading1.Get() : cover.loading2.Get());
    EXPECT_TRUE(cover.canvasGroup.Get()->GetGameObject().ActiveSelf()) << "shown at once when created";
    EXPECT_TRUE(cover.IsLoading());
}

// The switch lies at a height of 1.8 times the width, and 1.8 itself is tall: 1800 / 1000 passes
// and 1799 / 1000 does not. 1920 / 1080 is about 1.78 and stays below, while 1945 / 1080 is about
// 1.801 and is just above.
INSTANTIATE_TEST_SUITE_P(Screens, CoverAspect,
                         ::testing::Values(AspectCase{{1080, 2160}, true}, AspectCase{{1536, 2048}, false},
                                           AspectCase{{1000, 1800}, true}, AspectCase{{1000, 1799}, false},
                                           AspectCase{{1080, 1920}, false}, AspectCase{{1080, 1945}, true}));

TEST(SceneCover, LoadingFromCloseUntilTheUncoverHasFadedAndSlowMotionTakesLonger) {
    CoverFixture f({1080, 1920});
    UISceneTransition& cover = f.MakeCover();
    f.Step(2);
    cover.Open2();
    f.Step(1);
    EXPECT_TRUE(cover.IsLoading());
    // With the frame before, this makes 15 frames, or 0.25 s, enough for the 0.2 s fade. The
    // object itself is deactivated later than loading ends, so it is checked after 8 more frames.
    f.Step(14);
    EXPECT_FALSE(cover.IsLoading()) << "uncovered 0.2 s after the frame it was asked in";
    f.Step(8);
    EXPECT_FALSE(cover.canvasGroup.Get()->GetGameObject().ActiveSelf());

    // Covering at half speed takes 0.4 s of real time.
    f.mEngine->GetTime().SetTimeScale(0.5f);
    // -1 stands for not covered yet. The callback reads frame by reference and so records the
    // number of the step it ran in: 0.2 s at half speed is 0.4 s, or 24 frames. The limit of 40
    // ends the loop if the callback never comes.
    int covered = -1;
    int frame = 0;
    cover.Close([&covered, &frame] { covered = frame; });
    EXPECT_TRUE(cover.IsLoading());
    for (frame = 1; frame <= 40 && covered < 0; ++frame) f.Step();
    EXPECT_NEAR(covered, 24, 1);
    // Uncovered and covered again at once: the uncovering's late deactivation must not hide this cover.
    f.mEngine->GetTime().SetTimeScale(1.0f);
    cover.Open2();
    // The new cover starts after the 12-frame fade. The 30 frames that follow go well past frame
    // 23, by which the first uncovering above had deactivated its object.
    f.Step(14);
    cover.Close({});
    f.Step(30);
    EXPECT_TRUE(cover.canvasGroup.Get()->GetGameObject().ActiveSelf());
    EXPECT_TRUE(cover.IsLoading());
}

TEST(SceneCover, TwoLoadingTextsShowTheSameStepAndSize) {
    CoverFixture f({1080, 1920});
    MyLocalization::instance.strings["Loading"] = "Loading";
    // Step and size are static and shared by the texts, so leftovers from an earlier test would
    // shift both checks.
    LoadingAnimation::index = 0;
    LoadingAnimation::fontSize = 0.0f;
    engine::World& world = f.mEngine->GetWorld();
    engine::GameObject& canvas = world.CreateObject("Canvas");
    canvas.AddComponent<engine::Canvas>();
    engine::Text* texts[2] = {};
    for (int i = 0; i < 2; ++i) {
        engine::GameObject& o = world.CreateObject("Loading", &canvas.GetTransform());
        // The boxes are 400 and 600 wide, so equal font sizes come from the shared size and not
        // from equal boxes.
        o.AddComponent<engine::RectTransform>()->sizeDelta = {400.0f + 200.0f * static_cast<float>(i), 120.0f};
        texts[i] = o.AddComponent<engine::Text>();
        texts[i]->SetAutoSize(true);
        texts[i]->SetFontSizeRange(20.0f, 90.0f);
        o.AddComponent<LocalizedText>();
        o.AddComponent<LoadingAnimation>();
    }
    // The first text shown is the longest one, with three dots. Auto sizing is off by then on the
    // second text, so its size cannot jump as the dots come and go.
    f.Step(3);
    EXPECT_EQ(texts[0]->GetText(), "LOADING...");
    EXPECT_FLOAT_EQ(texts[0]->GetFontSize(), texts[1]->GetFontSize());
    EXPECT_FALSE(texts[1]->IsAutoSize());
    const char* expected[] = {"LOADING", "LOADING.", "LOADING..", "LOADING..."};
    for (int step = 0; step < 4; ++step) {
        // 12 frames are one step of 0.2 s. Four rounds bring the shared index to 4; if each text
        // advanced it, it would reach 8.
        f.Step(12);
        EXPECT_EQ(texts[0]->GetText(), expected[step]) << step;
        EXPECT_EQ(texts[1]->GetText(), texts[0]->GetText());
    }
    EXPECT_EQ(LoadingAnimation::index, 4) << "one step per 0.2 s, however many texts";
}

} // namespace

namespace {

TEST(AdCover, BecomesTheVideoCoverAndFadesOnRealTimeWhileTheGameIsStopped) {
    CoverFixture f({1080, 1920});
    RegisterServicesComponents(f.mEngine->Types());
    engine::World& world = f.mEngine->GetWorld();
    auto* ads = world.CreateObject("VideoAds").AddComponent<VideoAds>();
    engine::GameObject& canvas = world.CreateObject("Canvas");
    canvas.AddComponent<engine::Canvas>();
    engine::GameObject& cover = world.CreateObject("AdCover", &canvas.GetTransform(), false);
    cover.AddComponent<engine::RectTransform>();
    auto* group = cover.AddComponent<engine::CanvasGroup>();
    auto* transition = canvas.AddComponent<UIAdTransition>();
    transition->canvasGroup.Reset(group);
    // The transition has put itself into the facade's adTransition after this frame; the test does
    // not assign it.
    f.Step();
    EXPECT_EQ(ads->adTransition, static_cast<IAdTransition*>(transition));

    // At time scale 0 a fade on game time would never end, so callbacks within 14 frames, about
    // 0.23 s, show that it runs on real time.
    f.mEngine->GetTime().SetTimeScale(0.0f);
    bool shown = false;
    ads->adTransition->Show([&shown] { shown = true; });
    EXPECT_TRUE(cover.ActiveSelf());
    f.Step(14);
    EXPECT_TRUE(shown);
    EXPECT_FLOAT_EQ(group->alpha, 1.0f);
    bool hidden = false;
    ads->adTransition->Hide([&hidden] { hidden = true; });
    f.Step(14);
    EXPECT_TRUE(hidden);
    EXPECT_FALSE(cover.ActiveSelf());
}

} // namespace
