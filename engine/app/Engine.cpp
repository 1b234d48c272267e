#include "engine/app/Engine.h"

#include "engine/app/WindowFrontend.h"
#include "engine/assets/Resources.h"
#include "engine/audio/AudioDevice.h"
#include "engine/components/AnimComponents.h"
#include "engine/components/AudioComponents.h"
#include "engine/components/Physics.h"
#include "engine/components/PhysicsComponents.h"
#include "engine/components/TextComponents.h"
#include "engine/components/RenderComponents.h"
#include "engine/components/RenderSystem.h"
#include "engine/log/Log.h"
#include "engine/render/NullRenderDevice.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/TemplateLoader.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/scene/World.h"
#include "engine/text/FontLibrary.h"
#include "engine/time/SystemClock.h"
#include "engine/time/VirtualClock.h"
#include "engine/tween/TweenManager.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>

namespace engine {

namespace {

// Scripted fingers and keys reach the game exactly as the window's would.
void FeedInput(Input& input, const ScriptEvent& event) {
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
        if (value != nullptr && *value != '\0') return true;
    }
    return false;
}

} // namespace

float Engine::WindowDpi(std::optional<float> givenDpi, int windowWidth) {
    if (givenDpi) return *givenDpi;
    return static_cast<float>(std::max(windowWidth, 1)) * kHeadlessDpi / static_cast<float>(Input::kDefaultScreenWidth);
}

Engine::Engine(CommandLine options) : mOptions(std::move(options)) {}

Engine::~Engine() {
    // The world goes first: its components may still use the services below on destruction.
    mScenes.reset();
    mTemplates.reset();
    mWorld.reset();
    mRender.reset();
    mFrontend.reset();
    if (mPrefs.IsOpen()) (void)mPrefs.Flush();
}

bool Engine::Fail(StartError kind, std::string text) {
    LogError(text);
    mStartError = kind;
    mStartErrorText = std::move(text);
    return false;
}

bool Engine::Init(std::optional<std::filesystem::path> assetsRoot) {
    if (!mPlatform.SetUpPersistentDataPath(mOptions.DataDir)) {
        return Fail(StartError::Usage,
                    "the data folder " + mPlatform.PersistentDataPath.string() + " cannot be created or is not a folder");
    }
    if (!Log::Init(mPlatform.PersistentDataPath)) LogWarning("Log file could not be opened; logging to the console only");

    if (mOptions.Headless) {
        auto clock = std::make_unique<VirtualClock>();
        if (mOptions.ClockStart && !clock->SetUtcNowFromText(*mOptions.ClockStart)) {
            return Fail(StartError::Usage, "--clock needs YYYY-MM-DDTHH:MM:SSZ");
        }
        if (mOptions.UtcOffsetHours && !clock->SetOffsetHours(*mOptions.UtcOffsetHours)) {
            return Fail(StartError::Usage, "--utc-offset is out of range");
        }
        mVirtualClock = clock.get();
        mClock = std::move(clock);
    } else {
        mClock = std::make_unique<SystemClock>();
    }

    uint32_t seed = mOptions.Seed;
    if (!mOptions.HasSeed && !mOptions.Headless) {
        seed = static_cast<uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    }
    mRandom.InitState(static_cast<int32_t>(seed));

    std::filesystem::path root;
    if (assetsRoot) {
        root = *assetsRoot;
    } else if (const char* env = std::getenv("SPLOTCHLY_ASSETS"); env != nullptr && *env != '\0') {
        root = env;
    } else {
        root = SPLOTCHLY_DEFAULT_ASSETS;
    }
    mResources = std::make_unique<Resources>(root);
    mPlatform.StreamingAssetsPath = mResources->StreamingAssetsPath();
    if (mOptions.Scene && !mResources->Find("Scenes/" + *mOptions.Scene, ResourceKind::Scene)) {
        return Fail(StartError::Usage, "--scene: no scene named " + *mOptions.Scene + " (assets/Scenes/" +
                                           *mOptions.Scene + ".json)");
    }
    if (mOptions.InputScript) {
        std::error_code error;
        if (std::filesystem::is_directory(*mOptions.InputScript, error)) {
            return Fail(StartError::Usage, "--input names a folder, not a script file: " + mOptions.InputScript->string());
        }
        mScript = InputScript::Load(*mOptions.InputScript);
        if (!mScript) {
            return Fail(StartError::Usage, "--input cannot be read: " + mOptions.InputScript->string());
        }
    }
    if (!mOptions.Headless && !HasDisplay()) {
        return Fail(StartError::Usage, "there is no display to open a window on; run with --headless");
    }

    if (!mPrefs.Open(mPlatform.PersistentDataPath / "prefs.db")) {
        LogError("Preferences cannot be stored; progress is kept for this session only");
    }

    mTweens = std::make_unique<TweenManager>(kDefaultTweenCapacity);
    // The headless game never opens a sound device; a window does unless SPLOTCHLY_AUDIO=silent.
    mAudio = std::make_unique<AudioDevice>();
    mAudio->Open(AudioDeviceSettings{.Silent = mOptions.Headless});
    (void)LoadAudioMixer(*mAudio, *mResources);
    mTypes = std::make_unique<TypeRegistry>();
    RegisterAudioComponents(*mTypes);
    RegisterPhysicsComponents(*mTypes);
    RegisterTextComponents(*mTypes);
    // Opens nothing until a text asks for a font.
    mFonts = std::make_unique<FontLibrary>();
    RegisterRenderComponents(*mTypes);
    RegisterAnimComponents(*mTypes);
    std::unique_ptr<RenderDevice> device;
    if (!mOptions.Headless) {
        auto frontend = WindowFrontend::Create(mOptions.WindowWidth, mOptions.WindowHeight, device);
        if (!frontend) {
            return Fail(StartError::Runtime, "No window could be opened; run with --headless where there is no display");
        }
        mFrontend = std::move(frontend);
    } else {
        auto null = std::make_unique<NullRenderDevice>();
        null->SetScreenSize({mOptions.WindowWidth, mOptions.WindowHeight});
        device = std::move(null);
    }
    mRender = std::make_unique<RenderSystem>(std::move(device), *mResources);
    mWorld = std::make_unique<World>(*mTypes, mTime);
    // Registers itself as the world's Physics service and steps after each FixedUpdate.
    mPhysics = std::make_unique<Physics>(*mWorld);
    mTemplates = std::make_unique<TemplateLoader>(*mWorld, *mResources);
    mScenes = std::make_unique<SceneManager>(*mWorld, *mTemplates);
    RegisterServices();
    mWorld->AddPhaseHook(FramePhase::Render, [this] { mRender->Render(); });
    mWorld->AddPhaseHook(FramePhase::BeforeStarts, [this] { mAudio->Update(mTime.unscaledDeltaTime()); });
    mWorld->AddPhaseHook(FramePhase::AfterLateUpdate,
                         [this] { mTweens->Update(mTime.deltaTime(), mTime.unscaledDeltaTime()); });

    if (mOptions.Headless) {
        mInput.SetDpi(mOptions.Dpi.value_or(kHeadlessDpi));
    } else {
        mInput.SetScreenSize(mOptions.WindowWidth, mOptions.WindowHeight);
        mInput.SetDpi(WindowDpi(mOptions.Dpi, mInput.ScreenWidth()));
    }
    return true;
}

void Engine::RegisterServices() {
    mWorld->SetService<Engine>(this);
    mWorld->SetService<RenderSystem>(mRender.get());
    mWorld->SetService<Platform>(&mPlatform);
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

void Engine::ApplyScriptEvents() {
    if (!mScript) return;
    mScript->ForFrame(mFramesRun, [this](const ScriptEvent& event) {
        switch (event.Type) {
        case ScriptEvent::Kind::Pause: RaisePause(true); break;
        case ScriptEvent::Kind::Resume: RaisePause(false); break;
        case ScriptEvent::Kind::Focus: RaiseFocus(true); break;
        case ScriptEvent::Kind::Unfocus: RaiseFocus(false); break;
        case ScriptEvent::Kind::Quit: mQuit = true; break;
        default:
            FeedInput(mInput, event);
            if (mScriptInput) mScriptInput(event);
            break;
        }
    });
}

void Engine::Step() {
    double frameSeconds = kHeadlessFrameSeconds;
    const bool fixedFrame = mOptions.Headless || mOptions.FixedStep;
    if (!fixedFrame) {
        const uint64_t now = SDL_GetPerformanceCounter();
        if (mLastCounter != 0) {
            frameSeconds = static_cast<double>(now - mLastCounter) / static_cast<double>(SDL_GetPerformanceFrequency());
        }
        mLastCounter = now;
    }
    if (mFrontend && !mFrontend->PumpEvents(*this)) mQuit = true;
    ApplyScriptEvents();
    mInput.BeginFrame(frameSeconds);
    mWorld->Frame(frameSeconds);
    if (mVirtualClock != nullptr) mVirtualClock->Advance(frameSeconds);
    if (mFrontend) mFrontend->Present(*this);
    ++mFramesRun;
    if (mPlatform.IsQuitRequested) mQuit = true;
}

int Engine::Run() {
    const bool paced = mFrontend && !mFrontend->IsHeadless();
    while (!mQuit && (mOptions.Frames < 0 || mFramesRun < mOptions.Frames)) {
        const uint64_t start = paced ? SDL_GetPerformanceCounter() : 0;
        Step();
        if (paced && mPlatform.TargetFrameRate > 0) {
            // Pace the window to the target frame rate; the headless game runs flat out.
            const double budget = 1.0 / mPlatform.TargetFrameRate;
            const double spent = static_cast<double>(SDL_GetPerformanceCounter() - start) /
                                 static_cast<double>(SDL_GetPerformanceFrequency());
            if (spent < budget) SDL_Delay(static_cast<uint32_t>((budget - spent) * 1000.0));
        }
    }
    if (mOptions.Screenshot) {
        if (!mFrontend || !mFrontend->SaveScreenshot(*mOptions.Screenshot)) {
            LogWarning("No frame to write to " + mOptions.Screenshot->string());
        }
    }
    if (mPrefs.IsOpen()) (void)mPrefs.Flush();
    LogInfo("Frames run: " + std::to_string(mFramesRun));
    return 0;
}

} // namespace engine
