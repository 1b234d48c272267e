/*
 * Builds the engine's services in dependency order, runs the frame loop and takes everything down
 * again. Init calls Start, which claims the data folder, picks the clock, seed and assets, opens
 * the window or a null device, and hooks the services into the phases of the world's frame. Run
 * then repeats Step until mQuit is set or the frame limit is reached; Step gathers window and
 * scripted events into mInput before the world runs its frame. mFramesRun numbers the frames for
 * the script, the statistics and the limit. Init must succeed before scenes are opened or Run is
 * called.
 */
#include "engine/app/Engine.h"

#include "engine/app/FrameStatsWriter.h"
#include "engine/app/QuitSignals.h"
#include "engine/app/WindowFrontend.h"
#include "engine/assets/Resources.h"
#include "engine/audio/AudioDevice.h"
#include "engine/components/AnimComponents.h"
#include "engine/components/AudioComponents.h"
#include "engine/components/Physics.h"
#include "engine/components/PhysicsComponents.h"
#include "engine/components/NavComponents.h"
#include "engine/components/Navigation.h"
#include "engine/components/TextComponents.h"
#include "engine/components/RenderComponents.h"
#include "engine/components/RenderSystem.h"
#include "engine/log/Log.h"
#include "engine/platform/DataFolderLock.h"
#include "engine/render/NullRenderDevice.h"
#include "engine/render/RenderDevice.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/TemplateLoader.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/scene/World.h"
#include "engine/text/FontLibrary.h"
#include "engine/time/SystemClock.h"
#include "engine/time/VirtualClock.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/UiComponents.h"
#include "engine/ui/UiSystem.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <thread>

namespace engine {

namespace {

// Scripted fingers and keys reach the game exactly as the window's would.
void FeedInput(Input& input, const ScriptEvent& event) {
    // Kinds without a case are dropped here; ApplyScriptEvents deals with pause, focus, quit and
    // background events itself and passes on the rest.
    switch (event.Type) {
    case ScriptEvent::Kind::FingerDown: input.InjectFingerDown(event.Finger, event.X, event.Y); break;
    case ScriptEvent::Kind::FingerMove: input.InjectFingerMove(event.Finger, event.X, event.Y); break;
    case ScriptEvent::Kind::FingerUp: input.InjectFingerUp(event.Finger, event.X, event.Y); break;
    case ScriptEvent::Kind::Key: input.InjectKeyPress(event.Key); break;
    default: break;
    }
}

// SDL's X11 and Wayland drivers need one of these; without them no window can open.
bool HasDisplay() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* value = std::getenv(name);
        // A variable that is set but empty counts as missing.
        if (value != nullptr && *value != '\0') return true;
    }
    return false;
}

} // namespace

// A given value wins, even 0 for unknown. Otherwise the density scales with the window's width, so
// the window stands for a phone of the same physical width: half the default screen width gives
// half of kHeadlessDpi. The lower bound of 1 keeps a zero width from yielding 0, which would read
// as unknown.
float Engine::WindowDpi(std::optional<float> givenDpi, int windowWidth) {
    if (givenDpi) return *givenDpi;
    return static_cast<float>(std::max(windowWidth, 1)) * kHeadlessDpi / static_cast<float>(Input::kDefaultScreenWidth);
}

Engine::Engine(CommandLine options) : mOptions(std::move(options)) {}

Engine::~Engine() {
    mQuitSignals.reset();
    // The world goes first: its components may still use the services below on destruction.
    mScenes.reset();
    mTemplates.reset();
    mWorld.reset();
    mUi.reset();
    mRender.reset();
    // The frontend goes after the render system, which owns the device that was created together
    // with the window.
    mFrontend.reset();
    // Flushed once the world is gone, so a preference that a component stores during its
    // destruction is still written.
    if (mPrefs.IsOpen()) (void)mPrefs.Flush();
}

// Returns false so that Start can log, record the reason and stop in a single return statement.
bool Engine::Fail(StartError kind, std::string text) {
    LogError(text);
    mStartError = kind;
    mStartErrorText = std::move(text);
    return false;
}

bool Engine::Init(std::optional<std::filesystem::path> assetsRoot) {
    // A start that stops lets the data folder go, so another start in this process can take it.
    const bool started = Start(std::move(assetsRoot));
    if (!started) mDataLock.reset();
    return started;
}

// The order of the steps carries meaning. The data folder must exist before it can be locked, and
// it is locked before the log, the data files or the preferences use it. Bad options are mostly
// found before the window opens. The world comes after the type registry and the render system,
// and the hooks come after the services they call. A failing step returns at once and leaves what
// was already built to the destructor.
bool Engine::Start(std::optional<std::filesystem::path> assetsRoot) {
    if (!mPlatform.SetUpPersistentDataPath(mOptions.DataDir)) {
        return Fail(StartError::Usage,
                    "the data folder " + mPlatform.PersistentDataPath.string() + " cannot be created or is not a folder");
    }
    {
        std::string error;
        bool heldByAnother = false;
        mDataLock = DataFolderLock::Acquire(mPlatform.PersistentDataPath, error, heldByAnother);
        if (!mDataLock) {
            if (heldByAnother) {
                LogError("Another Splotchly! is already running on the data folder " + error +
                         "; quit it first or start this one with another " + std::string(Platform::kDataDirOption));
                mInitFailureExitCode = kExitUsage;
            } else {
                LogError("The data folder cannot be locked: " + error);
            }
            return false;
        }
    }
    if (!Log::Init(mPlatform.PersistentDataPath)) LogWarning("Log file could not be opened; logging to the console only");

    PlatformConfig platformConfig;
    if (mOptions.PlatformConfig) {
        std::optional<PlatformConfig> loaded = PlatformConfig::Load(*mOptions.PlatformConfig);
        if (!loaded) return false;
        platformConfig = *loaded;
    }
    mDataFiles.SetFolder(mPlatform.PersistentDataPath);
    mDataFiles.SetFailing(platformConfig.DataFolder.Fail);
    mAdvertising.Configure(platformConfig.Advertising);
    mAnalyticsSink.Configure(platformConfig.Analytics);
    mAnalyticsSink.SetFiles(&mDataFiles);
    mAttribution.Configure(platformConfig.Attribution);
    mAttribution.SetFiles(&mDataFiles);

    if (mOptions.Headless) {
        auto clock = std::make_unique<VirtualClock>();
        // Engine accepts a CommandLine from any caller, so the texts that ParseCommandLine checks
        // are checked again when they are applied.
        if (mOptions.ClockStart && !clock->SetUtcNowFromText(*mOptions.ClockStart)) {
            return Fail(StartError::Usage, "--clock needs YYYY-MM-DDTHH:MM:SSZ");
        }
        if (mOptions.UtcOffsetHours && !clock->SetOffsetHours(*mOptions.UtcOffsetHours)) {
            return Fail(StartError::Usage, "--utc-offset is out of range");
        }
        // A second, non-owning pointer to the clock that mClock owns. It is set only in headless
        // runs, and Step and RunBackgroundGap test it to learn whether time is theirs to move.
        mVirtualClock = clock.get();
        mClock = std::move(clock);
    } else {
        mClock = std::make_unique<SystemClock>();
    }

    uint32_t seed = mOptions.Seed;
    // Only a windowed run without --seed draws its seed from the steady clock. A headless run
    // without one keeps the default 0, so its random sequence is the same each time.
    if (!mOptions.HasSeed && !mOptions.Headless) {
        seed = static_cast<uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    }
    mRandom.InitState(static_cast<int32_t>(seed));

    std::filesystem::path root;
    // The caller's folder wins, then a non-empty SPLOTCHLY_ASSETS, then the default fixed at build
    // time.
    if (assetsRoot) {
        root = *assetsRoot;
    } else if (const char* env = std::getenv("SPLOTCHLY_ASSETS"); env != nullptr && *env != '\0') {
        root = env;
    } else {
        root = SPLOTCHLY_DEFAULT_ASSETS;
    }
    mResources = std::make_unique<Resources>(root);
    mPlatform.StreamingAssetsPath = mResources->StreamingAssetsPath();
    // Looked up early so that a mistyped --scene stops the start as a usage error before a window
    // opens. The game's own first scene is not checked here.
    if (mOptions.Scene && !mResources->Find("Scenes/" + *mOptions.Scene, ResourceKind::Scene)) {
        return Fail(StartError::Usage, "--scene: no scene named " + *mOptions.Scene + " (assets/Scenes/" +
                                           *mOptions.Scene + ".json)");
    }
    if (mOptions.InputScript) {
        std::error_code error;
        // The error_code overload does not throw; a path that does not exist answers false and is
        // left for Load to report.
        if (std::filesystem::is_directory(*mOptions.InputScript, error)) {
            return Fail(StartError::Usage, "--input names a folder, not a script file: " + mOptions.InputScript->string());
        }
        mScript = InputScript::Load(*mOptions.InputScript);
        if (!mScript) {
            return Fail(StartError::Usage, "--input cannot be read: " + mOptions.InputScript->string());
        }
    }
    // Asked before the window is tried, so a missing display is reported as a usage error, while a
    // window that fails to open on a present display is a runtime error.
    if (!mOptions.Headless && !HasDisplay()) {
        return Fail(StartError::Usage, "there is no display to open a window on; run with --headless");
    }

    // A store that cannot be written now has said so in the log; the game plays on from memory.
    (void)mPrefs.Open(mPlatform.PersistentDataPath / "prefs.db");

    mTweens = std::make_unique<TweenManager>(kDefaultTweenCapacity);
    // The headless game never opens a sound device; a window does unless SPLOTCHLY_AUDIO=silent.
    mAudio = std::make_unique<AudioDevice>();
    mAudio->Open(AudioDeviceSettings{.Silent = mOptions.Headless});
    (void)LoadAudioMixer(*mAudio, *mResources);
    mTypes = std::make_unique<TypeRegistry>();
    RegisterAudioComponents(*mTypes);
    RegisterPhysicsComponents(*mTypes);
    RegisterNavComponents(*mTypes);
    RegisterTextComponents(*mTypes);
    // Opens nothing until a text asks for a font.
    mFonts = std::make_unique<FontLibrary>();
    RegisterRenderComponents(*mTypes);
    RegisterAnimComponents(*mTypes);
    RegisterUiComponents(*mTypes);
    std::unique_ptr<RenderDevice> device;
    if (!mOptions.Headless) {
        // Create also fills device, which the render system takes over below; the headless branch
        // fills the same variable, so the code after it does not depend on the mode.
        auto frontend = WindowFrontend::Create(mOptions.WindowWidth, mOptions.WindowHeight, device);
        if (!frontend) {
            return Fail(StartError::Runtime, "No window could be opened; run with --headless where there is no display");
        }
        mFrontend = std::move(frontend);
    } else {
        auto null = std::make_unique<NullRenderDevice>();
        // The headless screen is the phone the input and the interface assume, unless --window says otherwise.
        const glm::ivec2 screen = mOptions.HasWindowSize ? glm::ivec2(mOptions.WindowWidth, mOptions.WindowHeight)
                                                         : glm::ivec2(Input::kDefaultScreenWidth, Input::kDefaultScreenHeight);
        null->SetScreenSize(screen);
        // Nobody sees the headless frame's draw lists; they are built once a test, a screenshot or
        // a read-back asks for them.
        null->SetDrawListsOnDemand(true);
        if (mOptions.Screenshot) null->RequestDrawLists();
        device = std::move(null);
    }
    mRender = std::make_unique<RenderSystem>(std::move(device), *mResources);
    mWorld = std::make_unique<World>(*mTypes, mTime);
    // Registers itself as the world's Physics service and steps after each FixedUpdate.
    mPhysics = std::make_unique<Physics>(*mWorld);
    // Registers itself as the world's Navigation service: adopts rebuilds first thing in a frame,
    // steps the crowd after the late updates.
    mNavigation = std::make_unique<Navigation>(*mWorld);
    mTemplates = std::make_unique<TemplateLoader>(*mWorld, *mResources);
    mTemplates->SetFatalHandler([this](std::string_view path, std::string_view reason) {
        const std::filesystem::path file = mResources->Root() / (std::string(path) + ".json");
        mPlatform.FatalContentError(std::string(path) + " (" + file.string() + ")", reason);
    });
    mScenes = std::make_unique<SceneManager>(*mWorld, *mTemplates);
    mUi = std::make_unique<UiSystem>(*mWorld, *mResources, &mRender->Device());
    // Comes after the services are built, because it registers the pointers they have at this
    // moment.
    RegisterServices();
    mWorld->AddPhaseHook(FramePhase::Render, [this] { mUi->BuildDrawList(); });
    // The advert cover is refreshed in the same hook as the drawing and just before it, so its
    // rectangles match the frame being drawn.
    mWorld->AddPhaseHook(FramePhase::Render, [this] {
        UpdateAdvertCover();
        mRender->Render();
    });
    // Audio gets unscaled time, so a slowed or stopped game clock does not hold it back.
    mWorld->AddPhaseHook(FramePhase::BeforeStarts, [this] { mAudio->Update(mTime.unscaledDeltaTime()); });
    mWorld->AddPhaseHook(FramePhase::BeforeStarts, [this] { mUi->ProcessInput(mInput); });
    // The platform services' callbacks arrive here, once a frame, on real time.
    mWorld->AddPhaseHook(FramePhase::BeforeStarts, [this] {
        mAdvertising.Update(mTime.realtimeSinceStartup());
        mAttribution.Update();
    });
    // The tweens receive both scaled and unscaled time. The hook reads mTweens on each call rather
    // than keeping a pointer, so it goes on working after SetTweenCapacity has replaced the
    // manager.
    mWorld->AddPhaseHook(FramePhase::AfterLateUpdate,
                         [this] { mTweens->Update(mTime.deltaTime(), mTime.unscaledDeltaTime()); });
    mWorld->AddPhaseHook(FramePhase::AfterLateUpdate, [this] { mUi->Layout(); });

    if (mOptions.Headless) {
        mInput.SetDpi(mOptions.Dpi.value_or(kHeadlessDpi));
    } else {
        // The size is set before the density, because WindowDpi derives the density from the
        // input's screen width.
        mInput.SetScreenSize(mOptions.WindowWidth, mOptions.WindowHeight);
        mInput.SetDpi(WindowDpi(mOptions.Dpi, mInput.ScreenWidth()));
    }
    if (mOptions.Headless && mOptions.HasWindowSize) mInput.SetScreenSize(mOptions.WindowWidth, mOptions.WindowHeight);
    mQuitSignals = std::make_unique<QuitSignals>();
    return true;
}

// The world is handed plain pointers while the engine keeps ownership. Whoever replaces one of
// these objects must register it again, as SetTweenCapacity does, or the world keeps a pointer to
// a destroyed one.
void Engine::RegisterServices() {
    mWorld->SetService<Engine>(this);
    mWorld->SetService<RenderSystem>(mRender.get());
    mWorld->SetService<UiSystem>(mUi.get());
    mWorld->SetService<Platform>(&mPlatform);
    mWorld->SetService<DataFiles>(&mDataFiles);
    mWorld->SetService<AdvertisingNetwork>(&mAdvertising);
    mWorld->SetService<AnalyticsSink>(&mAnalyticsSink);
    mWorld->SetService<AttributionSink>(&mAttribution);
    mWorld->SetService<Input>(&mInput);
    mWorld->SetService<AudioDevice>(mAudio.get());
    mWorld->SetService<FontLibrary>(mFonts.get());
    mWorld->SetService<Clock>(mClock.get());
    mWorld->SetService<Random>(&mRandom);
    mWorld->SetService<Resources>(mResources.get());
    mWorld->SetService<PrefsStore>(&mPrefs);
    mWorld->SetService<TweenManager>(mTweens.get());
    mWorld->SetService<TemplateLoader>(mTemplates.get());
    mWorld->SetService<SceneManager>(mScenes.get());
}

// Replaces the whole manager, which would drop running tweens, so the call is refused with a
// warning while any are active. It needs a started engine, since the new manager is registered
// with mWorld.
void Engine::SetTweenCapacity(int capacity) {
    if (mTweens && mTweens->ActiveCount() > 0) {
        LogWarning("Tween capacity can only change while no tween runs");
        return;
    }
    mTweens = std::make_unique<TweenManager>(capacity);
    mWorld->SetService<TweenManager>(mTweens.get());
}

void Engine::OpenFirstScene(const std::string& gameFirstScene) {
    mScenes->LoadSceneAsync(mOptions.Scene ? *mOptions.Scene : gameFirstScene, LoadSceneMode::Single);
}

void Engine::RaisePause(bool paused) { mWorld->SendApplicationPause(paused); }

void Engine::RaiseFocus(bool focused) { mWorld->SendApplicationFocus(focused); }

// Delivers the events keyed to mFramesRun, the number of frames completed so far, so the first
// Step delivers those of frame 0. A scripted quit only sets mQuit: the current frame still runs to
// its end.
void Engine::ApplyScriptEvents() {
    if (!mScript) return;
    mScript->ForFrame(mFramesRun, [this](const ScriptEvent& event) {
        switch (event.Type) {
        case ScriptEvent::Kind::Pause: RaisePause(true); break;
        case ScriptEvent::Kind::Resume: RaisePause(false); break;
        case ScriptEvent::Kind::Focus: RaiseFocus(true); break;
        case ScriptEvent::Kind::Unfocus: RaiseFocus(false); break;
        case ScriptEvent::Kind::Quit: mQuit = true; break;
        case ScriptEvent::Kind::Background: RunBackgroundGap(event.Seconds); break;
        default:
            FeedInput(mInput, event);
            // The optional callback sees the event after mInput has taken it, and only for kinds
            // not handled above.
            if (mScriptInput) mScriptInput(event);
            break;
        }
    });
}

// Plays a stay in the background within a single step: no frame runs between pause and resume, and
// the clock moves in between, so resume handlers already see the later time. With the device clock
// both calls are still made, but no time is skipped.
void Engine::RunBackgroundGap(double seconds) {
    RaisePause(true);
    if (mVirtualClock != nullptr) {
        mVirtualClock->Advance(seconds);
    } else {
        LogWarning("A background gap moves only the headless clock; the device clock runs on its own");
    }
    RaisePause(false);
}

void Engine::UpdateAdvertCover() {
    RenderDevice& device = mRender->Device();
    if (!mAdvertising.IsShowing()) {
        // Cleared only when some are left from an advert, so an ordinary frame does not touch the
        // device.
        if (!device.ScreenRects().empty()) device.SetScreenRects({});
        return;
    }
    const glm::ivec2 size = device.ScreenSize();
    const float* colour = mAdvertising.ShowColour();
    // The sizes follow the screen, with lower bounds for tiny ones. On 540x960 the bar is 24 high,
    // its margin is 45 and its width 450, and it starts at y = 72. With half the advert left, the
    // white part is 225 wide on top of the dark track.
    const int barHeight = std::max(4, size.y / 40);
    const int barMargin = std::max(8, size.x / 12);
    const int barWidth = size.x - 2 * barMargin;
    const RenderDevice::ScreenRect rects[] = {
        {0, 0, size.x, size.y, glm::vec3(colour[0], colour[1], colour[2])},
        {barMargin, barHeight * 3, barWidth, barHeight, glm::vec3(0.15f)},
        {barMargin, barHeight * 3, static_cast<int>(barWidth * mAdvertising.ShowFractionLeft()), barHeight,
         glm::vec3(1.0f)},
    };
    device.SetScreenRects(rects);
}

// Runs one frame in a fixed order: window events and the script first, then BeginFrame, so that
// the world sees this frame's input, then the world, the clock and the presentation. A quit
// noticed along the way does not cut the frame short; Run tests the flag before the next one.
void Engine::Step() {
    double frameSeconds = kHeadlessFrameSeconds;
    const bool fixedFrame = mOptions.Headless || mOptions.FixedStep;
    if (!fixedFrame) {
        const uint64_t now = SDL_GetPerformanceCounter();
        // The first measured frame has no earlier counter to compare with, so it uses the fixed
        // headless length.
        if (mLastCounter != 0) {
            frameSeconds = static_cast<double>(now - mLastCounter) / static_cast<double>(SDL_GetPerformanceFrequency());
        }
        mLastCounter = now;
    }
    if (mFrontend && !mFrontend->PumpEvents(*this)) mQuit = true;
    ApplyScriptEvents();
    mInput.BeginFrame(frameSeconds);
    // Tested before the world's frame, so the touches are cancelled before game code runs.
    if (mAdvertising.IsShowing()) {
        // The advert takes the screen's fingers; the back key closes it early, unrewarded.
        if (mInput.IsBackKeyDown()) mAdvertising.CloseEarly();
        if (mInput.TouchCount() > 0) mInput.CancelAllTouches();
    }
    mWorld->Frame(frameSeconds);
    // Moved only after the world's frame, so the time stands still while game code runs. At 1/60 s
    // a frame and with no background gaps, frame 60 sees the clock one second past its start.
    if (mVirtualClock != nullptr) mVirtualClock->Advance(frameSeconds);
    if (mFrontend) mFrontend->Present(*this);
    ++mFramesRun;
    if (mPlatform.IsQuitRequested || (mQuitSignals && QuitSignals::Caught() != 0)) mQuit = true;
}

int Engine::Run() {
    const bool paced = mFrontend && !mFrontend->IsHeadless();
    FrameStatsWriter stats;
    if (mOptions.FrameStats) (void)stats.Open(*mOptions.FrameStats);
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    const auto seconds = [frequency](uint64_t ticks) { return static_cast<double>(ticks) / frequency; };
    uint64_t previousStart = 0;
    uint64_t deadline = 0;
    // A negative limit means none, and a limit of 0 runs no frame.
    while (!mQuit && (mOptions.Frames < 0 || mFramesRun < mOptions.Frames)) {
        const uint64_t start = SDL_GetPerformanceCounter();
        // Remembered before Step, which raises mFramesRun.
        const int64_t frame = mFramesRun;
        Step();
        const uint64_t end = SDL_GetPerformanceCounter();
        // The work time ends before the pacing wait, while the interval runs from start to start
        // and so includes the previous frame's wait. The first row has no earlier start and gets
        // 0.
        if (stats.IsOpen()) stats.Write(frame, seconds(end - start), previousStart != 0 ? seconds(start - previousStart) : 0.0);
        previousStart = start;
        if (paced && mPlatform.TargetFrameRate > 0) {
            // Frames are paced to absolute deadlines one budget apart, so a late wake-up is made up by
            // the next frame instead of adding up. The headless game runs flat out.
            const auto budget = static_cast<uint64_t>(frequency / mPlatform.TargetFrameRate);
            // The first deadline counts from this frame's start, later ones from the previous
            // deadline. With a budget of 10 ticks and a deadline of 110, a frame ending at 115
            // does not wait and the next deadline is 120, which makes up the delay. One ending at
            // 125 is past 120, so counting restarts from 125.
            deadline = deadline == 0 ? start + budget : deadline + budget;
            // Behind by more than a frame (a load, a stall): start counting again from now.
            if (end > deadline + budget) deadline = end;
            WaitUntil(deadline);
        }
    }
    // Written after the loop, so the picture is that of the last frame.
    if (mOptions.Screenshot) {
        if (!mFrontend || !mFrontend->SaveScreenshot(*mOptions.Screenshot)) {
            LogWarning("No frame to write to " + mOptions.Screenshot->string());
        }
    }
    if (mQuitSignals && QuitSignals::Caught() != 0) {
        LogInfo(std::string("Quit on ") + QuitSignals::Name(QuitSignals::Caught()));
    }
    (void)mPrefs.Flush();
    LogInfo("Frames run: " + std::to_string(mFramesRun));
    if (!mPlatform.FatalContentMessage.empty()) {
        // The store is flushed and nothing writes to it any more. The message box may live in a
        // process of its own that inherits the lock, so the folder is let go first.
        mDataLock.reset();
        if (mFrontend && !mFrontend->IsHeadless()) mFrontend->ShowFatalMessage(mPlatform.FatalContentMessage);
        // A fatal content message decides the exit code even when the loop ended for another
        // reason, such as the frame limit.
        return kExitFatalContent;
    }
    return 0;
}

// With 10 ms left it sleeps about 8 and then yields through the last 2, checking the counter each
// time round. The test against the deadline must come before the subtraction, because the counters
// are unsigned and a passed deadline would wrap to a huge wait.
void Engine::WaitUntil(uint64_t deadline) {
    // The system sleep wakes a millisecond or two late: sleep while the deadline is well ahead, then
    // yield the last stretch.
    constexpr double kSpinSeconds = 0.002;
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    for (;;) {
        const uint64_t now = SDL_GetPerformanceCounter();
        if (now >= deadline) return;
        const double left = static_cast<double>(deadline - now) / frequency;
        if (left > kSpinSeconds) {
            SDL_Delay(static_cast<uint32_t>((left - kSpinSeconds) * 1000.0));
        } else {
            std::this_thread::yield();
        }
    }
}

} // namespace engine
