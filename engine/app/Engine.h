#pragma once

#include "engine/app/CommandLine.h"
#include "engine/app/Frontend.h"
#include "engine/app/InputScript.h"
#include "engine/input/Input.h"
#include "engine/platform/AdvertisingNetwork.h"
#include "engine/platform/AnalyticsSink.h"
#include "engine/platform/AttributionSink.h"
#include "engine/platform/DataFiles.h"
#include "engine/platform/Platform.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/random/Random.h"
#include "engine/time/Clock.h"
#include "engine/time/Time.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace engine {

class AudioDevice;
class DataFolderLock;
class QuitSignals;
class Navigation;
class Physics;
class RenderSystem;
class FontLibrary;
class Resources;
class SceneManager;
class TemplateLoader;
class TweenManager;
class TypeRegistry;
class UiSystem;
class VirtualClock;
class World;

// The engine context: owns every engine service, in one place and one order, and runs the main loop.
// Nothing here is global; components reach the services through their World.
class Engine {
public:
    static constexpr double kHeadlessFrameSeconds = 0.0166667;
    static constexpr int kDefaultTweenCapacity = 800;
    // The headless game's screen: a phone of this density (--dpi changes it), at Input's default size.
    static constexpr float kHeadlessDpi = 326.0f;
    // Exit codes of the game (the README lists them).
    static constexpr int kExitStartFailure = 1;
    static constexpr int kExitUsage = 2; // a bad command line, or the data folder in use by another game
    static constexpr int kExitFatalContent = 3;

    // A window stands for the headless phone screen: unless --dpi gives one, its density is the one
    // that makes the window's width that screen's physical width, so a drag of a given share of the
    // window steers the same at any window size on any monitor. --dpi 0 asks for an unknown density.
    static float WindowDpi(std::optional<float> givenDpi, int windowWidth);

    explicit Engine(CommandLine options);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // Why Init failed: a command line the game cannot run with (the executable exits 2 and prints
    // the usage), or a failure of the machine (exit 1).
    enum class StartError { None, Usage, Runtime };

    // Data folder, log, clock, random seed, assets, preferences. False when the game cannot run;
    // StartFailure() and StartFailureText() then say why.
    [[nodiscard]] bool Init(std::optional<std::filesystem::path> assetsRoot = std::nullopt);
    // The process's exit code after Init has failed.
    int InitFailureExitCode() const { return mInitFailureExitCode; }
    StartError StartFailure() const { return mStartError; }
    const std::string& StartFailureText() const { return mStartErrorText; }
    void SetFrontend(std::unique_ptr<Frontend> frontend) { mFrontend = std::move(frontend); }

    // Queues the first scene; --scene overrides the game's choice.
    void OpenFirstScene(const std::string& gameFirstScene);
    // Runs until --frames are done, the script or the player quits, the window closes, a quit
    // signal arrives or content the game needs turns out missing. The exit code: 0, or
    // kExitFatalContent (in a window after a plain message).
    int Run();
    // One frame of the main loop (tests drive it frame by frame).
    void Step();

    // Sizes the tween manager; only before tweens exist (the game does it once at start).
    void SetTweenCapacity(int capacity);

    void RaisePause(bool paused);
    void RaiseFocus(bool focused);
    // Scripted finger and key events go to GetInput(); this hook also sees them, after Input has them.
    void SetScriptInputHandler(std::function<void(const ScriptEvent&)> handler) { mScriptInput = std::move(handler); }

    const CommandLine& Options() const { return mOptions; }
    World& GetWorld() { return *mWorld; }
    Time& GetTime() { return mTime; }
    Clock& GetClock() { return *mClock; }
    Random& GetRandom() { return mRandom; }
    Resources& GetResources() { return *mResources; }
    PrefsStore& Prefs() { return mPrefs; }
    TweenManager& Tweens() { return *mTweens; }
    TypeRegistry& Types() { return *mTypes; }
    SceneManager& Scenes() { return *mScenes; }
    TemplateLoader& Templates() { return *mTemplates; }
    Platform& GetPlatform() { return mPlatform; }
    DataFiles& GetDataFiles() { return mDataFiles; }
    AdvertisingNetwork& GetAdvertising() { return mAdvertising; }
    AnalyticsSink& GetAnalyticsSink() { return mAnalyticsSink; }
    AttributionSink& GetAttribution() { return mAttribution; }
    Input& GetInput() { return mInput; }
    AudioDevice& GetAudio() { return *mAudio; }
    Physics& GetPhysics() { return *mPhysics; }
    FontLibrary& GetFonts() { return *mFonts; }
    RenderSystem& Renderer() { return *mRender; }
    UiSystem& Ui() { return *mUi; }
    int64_t FramesRun() const { return mFramesRun; }

private:
    [[nodiscard]] bool Start(std::optional<std::filesystem::path> assetsRoot);
    void ApplyScriptEvents();
    // Sleeps, then yields, until the performance counter reaches deadline.
    static void WaitUntil(uint64_t deadline);
    // Pause, the device clock on by seconds with no frame run, resume.
    void RunBackgroundGap(double seconds);
    // While the simulated advert plays it owns the screen and the fingers; the back key ends it.
    void UpdateAdvertCover();
    void RegisterServices();
    bool Fail(StartError kind, std::string text);

    CommandLine mOptions;
    Platform mPlatform;
    DataFiles mDataFiles;
    AdvertisingNetwork mAdvertising;
    AnalyticsSink mAnalyticsSink;
    AttributionSink mAttribution;
    // Taken before the log file and the store are opened; let go after both are closed.
    std::unique_ptr<DataFolderLock> mDataLock;
    Input mInput;
    Time mTime;
    Random mRandom;
    PrefsStore mPrefs;
    std::unique_ptr<Clock> mClock;
    VirtualClock* mVirtualClock = nullptr;
    std::unique_ptr<Resources> mResources;
    std::unique_ptr<TweenManager> mTweens;
    std::unique_ptr<TypeRegistry> mTypes;
    // Declared before the world, so it outlives the sources and listeners of the world's objects.
    std::unique_ptr<AudioDevice> mAudio;
    // Before the world too: texts hold pointers to its fonts.
    std::unique_ptr<FontLibrary> mFonts;
    // Outlives the world (renderers hold its ids) and dies before the window that holds its context.
    std::unique_ptr<RenderSystem> mRender;
    // Between the two: the world's canvases unregister from it, and it frees textures of the device.
    std::unique_ptr<UiSystem> mUi;
    std::unique_ptr<World> mWorld;
    std::unique_ptr<Physics> mPhysics; // made with the world, stepped by its PhysicsStep hook
    std::unique_ptr<Navigation> mNavigation; // made with the world, after the physics it reads
    std::unique_ptr<TemplateLoader> mTemplates;
    std::unique_ptr<SceneManager> mScenes;
    std::unique_ptr<Frontend> mFrontend;
    std::optional<InputScript> mScript;
    std::function<void(const ScriptEvent&)> mScriptInput;
    std::unique_ptr<QuitSignals> mQuitSignals;
    int mInitFailureExitCode = kExitStartFailure;
    int64_t mFramesRun = 0;
    bool mQuit = false;
    uint64_t mLastCounter = 0;
    StartError mStartError = StartError::None;
    std::string mStartErrorText;
};

} // namespace engine
