#pragma once

// A bare world with physics, input, tweens and the run's managers, a flat test street and a runner
// built the way its template builds it. Frames are 1/60 s, one physics step each.

#include "core/GameEngine.h"
#include "core/PlayerData.h"
#include "core/RemoteConfig.h"
#include "core/Singleton.h"
#include "core/TouchHandler.h"
#include "engine/components/BoxCollider.h"
#include "engine/components/CapsuleCollider.h"
#include "engine/components/Physics.h"
#include "engine/components/PhysicsComponents.h"
#include "engine/components/Rigidbody.h"
#include "engine/components/SphereCollider.h"
#include "engine/input/Input.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/random/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "engine/tween/TweenManager.h"
#include "run/IRunCamera.h"
#include "run/PlayerPowerupController.h"
#include "run/RocketController.h"
#include "run/RunComponents.h"
#include "RecordingRunnerLook.h"
#include "run/ShieldController.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <unistd.h>

namespace runtest {

constexpr double kFrame = 0.0166667;

// The runner's physical data, as its template (assets/Objects/Runner.json) holds it. The jump's
// impulse must lift the body more than the grounded distance (0.5) within its first step, or the
// next ground probe freezes its height again: 400 / 10 = 40 m/s, about 0.6 m in the first step.
// Drag and gravity keep the climb longer than the slam-down's delay (0.22 s), the apex about 5.6 m
// (over the tallest deadly obstacle, 3 m, and the runner's head inside the portrait view) and the
// runner above the barriers (2 m) as long as the rooms' rows and holes are laid out for.
constexpr float kRunnerMass = 10.0f;
constexpr float kRunnerDrag = 5.0f;
constexpr float kGravity = -30.0f;
constexpr float kMaxRotation = 30.0f;

// Every step's values, recorded around the runner's own physics step.
struct StepRecord {
    float DeltaX = 0.0f;
    float VxBefore = 0.0f;
    float VxAfter = 0.0f;
    float HeadingBefore = 0.0f;
    float HeadingAfter = 0.0f;
    float RotationDeltaX = 0.0f;
};

// Answers "OnExplode" by name, as room objects and rivals do.
class ExplodeCounter : public engine::Component {
public:
    int explosions = 0;
    static void DeclareMethods(engine::MethodSet<ExplodeCounter>& methods) {
        methods.Add("OnExplode", &ExplodeCounter::OnExplode);
    }
    void OnExplode() { ++explosions; }
};

// The run camera, recording what the runner and the power-up ask of it.
class CameraRecorder : public engine::Component, public IRunCamera {
public:
    int shakes = 0;
    int bigShakes = 0;
    float groundLevel = 0.0f;
    bool powerupCamera = false;
    bool trampolineCamera = false;
    bool tonePowerup = false;
    int trampolineOn = 0;
    void Shake(float, float, bool) override { ++shakes; }
    void ShakeBig() override { ++bigShakes; }
    void SetGroundLevel(float y) override { groundLevel = y; }
    void SetPowerupCamera(bool on) override { powerupCamera = on; }
    void SetTrampolineCamera(bool on) override {
        trampolineCamera = on;
        if (on) ++trampolineOn;
    }
    void SetTonePowerup(bool on) override { tonePowerup = on; }
};

// Runs a callback in its FixedUpdate; placed before or after the runner in enable order.
class StepProbe : public engine::Component {
public:
    std::function<void()> onStep;
    void FixedUpdate() override {
        if (onStep) onStep();
    }
};

class RunnerFixture : public ::testing::Test {
protected:
    RunnerFixture() : mWorld(mTypes, mTime), mPhysics(mWorld), mTweens(64) {
        engine::RegisterPhysicsComponents(mTypes);
        RegisterSingleton<PlayerData>(mTypes, "PlayerData");
        RegisterSingleton<GameEngine>(mTypes, "GameEngine");
        RegisterSingleton<TouchHandler>(mTypes, "TouchHandler");
        RegisterRunComponents(mTypes);
        mTypes.Register<StepProbe>("StepProbe");
        mTypes.Register<ExplodeCounter>("ExplodeCounter");
        mTypes.Register<CameraRecorder>("CameraRecorder");

        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        mDir = std::filesystem::temp_directory_path() /
               ("splotchly_run_" + std::to_string(::getpid()) + "_" + (info ? std::string(info->name()) : "x"));
        std::filesystem::remove_all(mDir);
        std::filesystem::create_directories(mDir);
        EXPECT_TRUE(mPrefs.Open(mDir / "prefs.db"));
        RemoteConfig::Reset();
        RemoteConfig::InitRemoteDefaultValues();

        mInput.SetDpi(326.0f);
        mWorld.SetService<engine::Input>(&mInput);
        mWorld.SetService<engine::PrefsStore>(&mPrefs);
        mWorld.SetService<engine::TweenManager>(&mTweens);
        mWorld.SetService<engine::Random>(&mRandom);
    }

    ~RunnerFixture() override {
        std::vector<engine::GameObject*> roots = mWorld.RootObjects();
        for (engine::GameObject* root : roots) mWorld.Destroy(*root);
        mWorld.RunEndOfFrame();
        RemoteConfig::Reset();
        std::filesystem::remove_all(mDir);
    }

    // The managers, the street and the runner; one frame runs their first starts.
    void Build(bool shieldStored = false) {
        mData = mWorld.CreateObject("PlayerData").AddComponent<PlayerData>();
        mData->SetShieldActive(shieldStored);
        mGame = mWorld.CreateObject("GameEngine").AddComponent<GameEngine>();
        mTouch = mWorld.CreateObject("TouchHandler").AddComponent<TouchHandler>();
        engine::GameObject& camera = mWorld.CreateObject("Main Camera");
        camera.SetTag("MainCamera");
        mCamera = camera.AddComponent<CameraRecorder>();
        BuildRoad(-50.0f, mRoadEnd);
        mBefore = mWorld.CreateObject("Before").AddComponent<StepProbe>();
        BuildRunner();
        mAfter = mWorld.CreateObject("After").AddComponent<StepProbe>();
        Frame();
    }

    // The road's top at y = 0, 20 wide, from z0 to z1, on the ground layer.
    engine::GameObject& BuildRoad(float z0, float z1) {
        engine::GameObject& road = mWorld.CreateObject("Road");
        road.SetLayer(RocketController::kLayerGround);
        road.GetTransform().SetPosition({0.0f, -0.5f, 0.5f * (z0 + z1)});
        road.AddComponent<engine::BoxCollider>()->SetSize({20.0f, 1.0f, z1 - z0});
        return road;
    }

    // A static box with its top at topY, on a layer.
    engine::GameObject& BuildBox(const std::string& name, int layer, const glm::vec3& centre, const glm::vec3& size,
                                 bool trigger = false) {
        engine::GameObject& box = mWorld.CreateObject(name);
        box.SetLayer(layer);
        box.GetTransform().SetPosition(centre);
        auto* collider = box.AddComponent<engine::BoxCollider>();
        collider->SetSize(size);
        collider->SetIsTrigger(trigger);
        return box;
    }

    void BuildRunner() {
        engine::GameObject& runner = mWorld.CreateObject("Runner");
        runner.SetLayer(RocketController::kLayerRunner);
        mBody = runner.AddComponent<engine::Rigidbody>();
        mBody->SetMass(kRunnerMass);
        mBody->SetDrag(kRunnerDrag);
        mBody->SetConstraints(engine::RigidbodyConstraints::FreezeRotation | engine::RigidbodyConstraints::FreezePositionY);
        auto* capsule = runner.AddComponent<engine::CapsuleCollider>();
        capsule->SetRadius(0.4f);
        capsule->SetHeight(1.8f);
        capsule->SetCenter({0.0f, 0.9f, 0.0f});

        engine::GameObject& shieldVisual = mWorld.CreateObject("ShieldVisual", &runner.GetTransform());
        shieldVisual.SetActive(false);
        engine::GameObject& pelvis = mWorld.CreateObject("Pelvis", &runner.GetTransform());
        pelvis.SetLayer(RocketController::kLayerRunner);
        pelvis.GetTransform().SetLocalPosition({0.0f, 1.0f, 0.0f});
        mPelvis = pelvis.AddComponent<engine::Rigidbody>();
        mPelvis->SetMass(2.0f);
        mPelvis->SetIsKinematic(true);
        auto* pelvisShape = pelvis.AddComponent<engine::SphereCollider>();
        pelvisShape->SetRadius(0.3f);
        pelvisShape->SetEnabled(false);

        mPowerup = runner.AddComponent<PlayerPowerupController>();
        mPowerup->powerupScale = {1.5f, 1.5f, 1.5f};
        mShield = runner.AddComponent<ShieldController>();
        mShield->shield.Reset(&shieldVisual);
        mLook = runner.AddComponent<RecordingRunnerLook>();
        mLook->pelvis.Reset(mPelvis);
        mLook->mainCollider.Reset(capsule);
        mRunner = runner.AddComponent<RocketController>();
        mRunner->maxRotation = kMaxRotation;
        mRunner->worldGravity = {0.0f, kGravity, 0.0f};
        mRunner->shieldController.Reset(mShield);
    }

    void Frame() {
        mInput.BeginFrame(kFrame);
        mWorld.Frame(kFrame);
        mTweens.Update(mTime.deltaTime(), mTime.unscaledDeltaTime());
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) Frame();
    }
    // Frames until done holds; false when maxFrames ran out first.
    bool FramesUntil(const std::function<bool()>& done, int maxFrames) {
        for (int i = 0; i < maxFrames; ++i) {
            Frame();
            if (done()) return true;
        }
        return false;
    }

    // Starts the run and waits until swipes count (0.4 s).
    void StartRunning() {
        mGame->StartGame();
        mRunner->StartRun();
        Frames(30);
    }

    // A quick stroke of the first finger, up (dy > 0) or down, lifted in the third frame.
    void Swipe(float dy) {
        mInput.InjectFingerDown(0, 540.0f, 900.0f);
        Frame();
        mInput.InjectFingerMove(0, 540.0f, 900.0f + dy);
        Frame();
        mInput.InjectFingerUp(0, 540.0f, 900.0f + dy);
        Frame();
    }

    // The heading as the runner reads it: minus the yaw taken in (-180, 180].
    float Heading() const {
        float yaw = std::fmod(mRunner->GetTransform().EulerAngles().y, 360.0f);
        if (yaw <= -180.0f) yaw += 360.0f;
        if (yaw > 180.0f) yaw -= 360.0f;
        return -yaw;
    }

    engine::TypeRegistry mTypes;
    engine::Time mTime;
    engine::World mWorld;
    engine::Physics mPhysics;
    engine::TweenManager mTweens;
    engine::Input mInput;
    engine::PrefsStore mPrefs;
    engine::Random mRandom;
    std::filesystem::path mDir;

    PlayerData* mData = nullptr;
    GameEngine* mGame = nullptr;
    TouchHandler* mTouch = nullptr;
    StepProbe* mBefore = nullptr;
    StepProbe* mAfter = nullptr;
    engine::Rigidbody* mBody = nullptr;
    engine::Rigidbody* mPelvis = nullptr;
    PlayerPowerupController* mPowerup = nullptr;
    ShieldController* mShield = nullptr;
    RecordingRunnerLook* mLook = nullptr;
    RocketController* mRunner = nullptr;
    CameraRecorder* mCamera = nullptr;
    // Where the road Build lays ends.
    float mRoadEnd = 4000.0f;
};

} // namespace runtest
