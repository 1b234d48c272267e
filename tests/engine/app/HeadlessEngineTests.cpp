// The headless main loop end to end: command line, data folder, first scene, scripted events, clock.
#include "engine/app/Engine.h"
#include "engine/scene/Component.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/scene/World.h"
#include "engine/time/Clock.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <cstdio>
#include <fstream>
#include <optional>
#include <string>

namespace fs = std::filesystem;

namespace {

// Writes its lifecycle calls, with the frame number, to a log the test can read. The scene loader
// creates the component from JSON, so the test has no constructor to pass the log through; the
// static pointer must be set before a Recorder starts, because the callbacks use it unchecked.
struct Recorder : engine::Component {
    static inline std::vector<std::string>* Log = nullptr;
    int Marker = 0;
    // The name must match the "marker" key in the scene file; the 7 stored there shows up in the
    // "start 7" log entry.
    static void DeclareFields(engine::FieldSet<Recorder>& f) { f.Add("marker", &Recorder::Marker); }
    void Start() override { Log->push_back("start " + std::to_string(Marker) + " frame " + std::to_string(GetTime().frameCount())); }
    void OnApplicationPause(bool paused) override {
        Log->push_back(std::string(paused ? "pause" : "resume") + " frame " + std::to_string(GetTime().frameCount()));
    }
};

// Builds a throwaway project on disk for each test: an asset root with one scene, a data folder
// and an input script. Tests add further files under the same root.
class HeadlessEngine : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running at the same time out of each other's
        // folders. Clearing the folder first removes what an aborted run with the same id may have
        // left.
        mRoot = fs::temp_directory_path() / ("splotchly_engine_" + std::to_string(::getpid()));
        fs::remove_all(mRoot);
        fs::create_directories(mRoot / "assets/Scenes");
        fs::create_directories(mRoot / "data");
        // The stream is a temporary, closed at the end of the statement, so the scene is fully on
        // disk before an engine opens it.
        std::ofstream(mRoot / "assets/Scenes/Demo.json")
            << R"({"objects": [{"name": "R", "components": [{"type": "Recorder", "fields": {"marker": 7}}]}]})";
        std::ofstream(mRoot / "input.txt") << "4 pause\n6 resume\n8 quit\n";
        Recorder::Log = &mLog;
    }
    void TearDown() override { fs::remove_all(mRoot); }

    fs::path mRoot;
    std::vector<std::string> mLog;
};

} // namespace

TEST_F(HeadlessEngine, RunsTheFirstSceneWithScriptedEventsOnTheVirtualClock) {
    engine::CommandLine options;
    options.Headless = true;
    // Far above the scripted quit at frame 8, so a count of 9 shows that the script ended the run
    // and not this cap.
    options.Frames = 100;
    options.DataDir = mRoot / "data";
    options.ClockStart = "2026-05-01T10:00:00Z";
    options.InputScript = mRoot / "input.txt";
    engine::Engine engine(options);
    ASSERT_TRUE(engine.Init(mRoot / "assets"));
    // The scene names its component type as text, so the type has to be registered before Run
    // loads the scene.
    engine.Types().Register<Recorder>("Recorder");
    engine.OpenFirstScene("Demo");
    const engine::DateTime before = engine.GetClock().UtcNow();
    EXPECT_EQ(engine.Run(), 0);

    // The script's quit at frame 8 ends the run after that frame.
    EXPECT_EQ(engine.FramesRun(), 9);
    // The first scene loads between frames, before the first frame's starts.
    EXPECT_EQ(mLog, (std::vector<std::string>{"start 7 frame 1", "pause frame 4", "resume frame 6"}));
    // Frames 0 to 8 each advance the virtual clock by one fixed step, however long the test really
    // takes.
    const double elapsed = (engine.GetClock().UtcNow() - before).TotalSeconds();
    EXPECT_NEAR(elapsed, 9 * engine::Engine::kHeadlessFrameSeconds, 1e-6);
    EXPECT_TRUE(fs::exists(mRoot / "data/prefs.db"));
    EXPECT_TRUE(fs::exists(mRoot / "data/splotchly.log"));
}

TEST_F(HeadlessEngine, ABackgroundGapPausesMovesTheDeviceClockWithNoFrameAndResumes) {
    // The second line has no valid number of seconds. It must add neither a pause to the log nor
    // time to the clock.
    std::ofstream(mRoot / "gap.txt") << "4 background 3600\n5 background nope\n8 quit\n";
    engine::CommandLine options;
    options.Headless = true;
    options.DataDir = mRoot / "data";
    options.InputScript = mRoot / "gap.txt";
    engine::Engine engine(options);
    ASSERT_TRUE(engine.Init(mRoot / "assets"));
    engine.Types().Register<Recorder>("Recorder");
    engine.OpenFirstScene("Demo");
    const engine::DateTime before = engine.GetClock().UtcNow();
    EXPECT_EQ(engine.Run(), 0);

    EXPECT_EQ(engine.FramesRun(), 9);
    // Pause and resume carry the same frame number because the gap passes inside frame 4, without
    // running frames for the hour away.
    EXPECT_EQ(mLog, (std::vector<std::string>{"start 7 frame 1", "pause frame 4", "resume frame 4"}));
    const double elapsed = (engine.GetClock().UtcNow() - before).TotalSeconds();
    // The device clock includes the 3600 seconds, while the engine's time since startup, checked
    // next, counts only the nine frames.
    EXPECT_NEAR(elapsed, 3600.0 + 9 * engine::Engine::kHeadlessFrameSeconds, 1e-6);
    EXPECT_NEAR(engine.GetTime().realtimeSinceStartup(), 9 * engine::Engine::kHeadlessFrameSeconds, 1e-6);
}

TEST_F(HeadlessEngine, APlatformSettingsFileThatCannotBeReadStopsTheStart) {
    engine::CommandLine options;
    options.Headless = true;
    options.DataDir = mRoot / "data";
    options.PlatformConfig = mRoot / "missing.json";
    engine::Engine engine(options);
    // A settings file that was asked for but does not exist fails Init instead of falling back to
    // defaults.
    EXPECT_FALSE(engine.Init(mRoot / "assets"));

    std::ofstream(mRoot / "modes.json") << R"({"advertising": {"noFill": true}, "dataFolder": {"fail": true}})";
    options.PlatformConfig = mRoot / "modes.json";
    engine::Engine configured(options);
    ASSERT_TRUE(configured.Init(mRoot / "assets"));
    EXPECT_TRUE(configured.GetAdvertising().Settings().NoFill);
    // The simulated folder failure does not make Init fail, and the folder still reports its
    // configured path.
    EXPECT_TRUE(configured.GetDataFiles().IsFailing());
    EXPECT_EQ(configured.GetDataFiles().Folder(), mRoot / "data");
}

TEST_F(HeadlessEngine, FrameStatsListEachFramesWorkAndInterval) {
    engine::CommandLine options;
    options.Headless = true;
    options.Frames = 5;
    options.DataDir = mRoot / "data";
    options.FrameStats = mRoot / "frames.csv";
    {
        // The inner scope destroys the engine before the file is read, so the check does not
        // depend on when the rows are flushed.
        engine::Engine engine(options);
        ASSERT_TRUE(engine.Init(mRoot / "assets"));
        engine.Types().Register<Recorder>("Recorder");
        engine.OpenFirstScene("Demo");
        EXPECT_EQ(engine.Run(), 0);
    }
    std::ifstream file(mRoot / "frames.csv");
    std::string line;
    ASSERT_TRUE(std::getline(file, line));
    EXPECT_EQ(line, "frame,work_ms,interval_ms");
    int frames = 0;
    double previousWork = 0.0;
    while (std::getline(file, line)) {
        // Starting values that no valid row contains, so a field left unparsed cannot pass for a
        // real measurement.
        int frame = -1;
        double work = -1.0;
        double interval = -1.0;
        ASSERT_EQ(std::sscanf(line.c_str(), "%d,%lf,%lf", &frame, &work, &interval), 3) << line;
        EXPECT_EQ(frame, frames);
        EXPECT_GE(work, 0.0);
        // The interval spans the previous frame's work, so it is never shorter.
        if (frames > 0) {
            EXPECT_GE(interval, previousWork);
        } else {
            // The first frame has no earlier frame to measure from, so its interval is exactly 0.
            EXPECT_EQ(interval, 0.0);
        }
        previousWork = work;
        ++frames;
    }
    EXPECT_EQ(frames, 5);
}

TEST_F(HeadlessEngine, UnwritableFrameStatsDoNotStopTheGame) {
    engine::CommandLine options;
    options.Headless = true;
    options.Frames = 3;
    options.DataDir = mRoot / "data";
    // Nothing creates missing-folder, so the file cannot be opened. Init must still succeed and
    // all three frames must run.
    options.FrameStats = mRoot / "missing-folder/frames.csv";
    engine::Engine engine(options);
    ASSERT_TRUE(engine.Init(mRoot / "assets"));
    engine.OpenFirstScene("Demo");
    EXPECT_EQ(engine.Run(), 0);
    EXPECT_EQ(engine.FramesRun(), 3);
}
namespace {

// A window is the phone's screen: without --dpi it is as wide, in inches, as the headless phone
// screen (1080 pixels at 326 dpi), whatever its size and the monitor's; --dpi wins, 0 = unknown.
TEST(WindowDpi, MakesTheWindowAsWideAsTheHeadlessScreen) {
    struct Case {
        std::optional<float> Given;
        int Width;
        float Expected;
    };
    // 1080 / 326 is about 3.313 inches. A 540 pixel window therefore needs 163 dpi to be equally
    // wide, and a 270 pixel one 81.5.
    const float phoneInches = 1080.0f / engine::Engine::kHeadlessDpi;
    const Case cases[] = {
        {std::nullopt, 540, 163.0f}, {std::nullopt, 1080, 326.0f}, {std::nullopt, 720, 720.0f / phoneInches},
        {std::nullopt, 270, 81.5f},  {0.0f, 540, 0.0f},             {96.0f, 540, 96.0f},
        {96.0f, 1080, 96.0f},        {326.0f, 540, 326.0f},         {326.0f, 720, 326.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.Width) + " px, given " + (c.Given ? std::to_string(*c.Given) : "none"));
        const float dpi = engine::Engine::WindowDpi(c.Given, c.Width);
        EXPECT_NEAR(dpi, c.Expected, 1e-3f);
        // The window's physical width is the phone's unless a density was given.
        if (!c.Given) {
            // For 540 pixels, 540 / 163 gives 3.313 again. Cases with a given density are left out
            // because they keep that value at any width, and a given 0 would divide by zero.
            EXPECT_NEAR(static_cast<float>(c.Width) / dpi, phoneInches, 1e-4f);
        }
    }
}

} // namespace
