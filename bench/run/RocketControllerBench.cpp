// The runner's fixed step on a flat test street: one frame is one physics step with the runner's
// steering, drive, ground probe and heading, the touch sampling and the distance report.
#include "core/GameEngine.h"
#include "core/PlayerData.h"
#include "core/RemoteConfig.h"
#include "core/TouchHandler.h"
#include "engine/components/BoxCollider.h"
#include "engine/components/CapsuleCollider.h"
#include "engine/components/Physics.h"
#include "engine/components/PhysicsComponents.h"
#include "engine/components/Rigidbody.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "engine/tween/TweenManager.h"
#include "run/PlayerPowerupController.h"
#include "run/RocketController.h"
#include "run/RunComponents.h"
#include "run/PlayerAnimator.h"
#include "run/PlayerFxEngine.h"
#include "run/RagdollController.h"
#include "run/ShieldController.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <unistd.h>

namespace {

// 1/60 s rounded up in the last digit, so sixty frames come to 1.000002 s.
constexpr double kFrame = 0.0166667;

// A world put together by hand from only the parts the runner needs, without the full engine. As
// members are built in order, world must stay below types and time, and physics below world.
struct Street {
    engine::TypeRegistry types;
    engine::Time time;
    engine::World world{types, time};
    engine::Physics physics{world};
    engine::TweenManager tweens{64};
    engine::Input input;
    engine::PrefsStore prefs;
    std::filesystem::path dir;
    RocketController* runner = nullptr;
    engine::Rigidbody* body = nullptr;

    Street() {
        engine::RegisterPhysicsComponents(types);
        RegisterSingleton<PlayerData>(types, "PlayerData");
        RegisterSingleton<GameEngine>(types, "GameEngine");
        RegisterSingleton<TouchHandler>(types, "TouchHandler");
        RegisterRunComponents(types);
        dir = std::filesystem::temp_directory_path() / ("splotchly_bench_run_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        (void)prefs.Open(dir / "prefs.db");
        // These defaults are kept outside this struct, so the destructor resets them for whatever
        // runs next in the process.
        RemoteConfig::InitRemoteDefaultValues();
        // A fixed density, so touch handling does not vary with the machine.
        input.SetDpi(326.0f);
        // Services are set before the first object is created, so components can find them from
        // their first frame.
        world.SetService<engine::Input>(&input);
        world.SetService<engine::PrefsStore>(&prefs);
        world.SetService<engine::TweenManager>(&tweens);

        world.CreateObject("PlayerData").AddComponent<PlayerData>();
        GameEngine* game = world.CreateObject("GameEngine").AddComponent<GameEngine>();
        world.CreateObject("TouchHandler").AddComponent<TouchHandler>();
        // Road tiles of 20 m, as rooms lay them.
        for (int i = 0; i < 400; ++i) {
            // Each tile is 20 long and centred at 10 + 20i, so tile 0 covers z from 0 to 20 and
            // tile 399 ends at 8000, with no gaps between. The tops lie at y = 0.
            engine::GameObject& road = world.CreateObject("Road");
            road.SetLayer(RocketController::kLayerGround);
            road.GetTransform().SetPosition({0.0f, -0.5f, 10.0f + 20.0f * static_cast<float>(i)});
            road.AddComponent<engine::BoxCollider>()->SetSize({20.0f, 1.0f, 20.0f});
        }
        engine::GameObject& object = world.CreateObject("Runner");
        object.SetLayer(RocketController::kLayerRunner);
        body = object.AddComponent<engine::Rigidbody>();
        body->SetMass(10.0f);
        body->SetDrag(2.0f);
        // With rotation and height frozen, physics moves the body only in the ground plane.
        body->SetConstraints(engine::RigidbodyConstraints::FreezeRotation | engine::RigidbodyConstraints::FreezePositionY);
        auto* capsule = object.AddComponent<engine::CapsuleCollider>();
        capsule->SetRadius(0.4f);
        capsule->SetHeight(1.8f);
        // Half of the 1.8 height, which puts the capsule's lowest point at the object's origin.
        capsule->SetCenter({0.0f, 0.9f, 0.0f});
        // The runner's companion components are added before RocketController, so they already
        // exist when it is added.
        object.AddComponent<PlayerPowerupController>();
        object.AddComponent<ShieldController>();
        object.AddComponent<RagdollController>();
        object.AddComponent<PlayerFxEngine>();
        object.AddComponent<PlayerAnimator>();
        runner = object.AddComponent<RocketController>();
        runner->worldGravity = {0.0f, -60.0f, 0.0f};
        // One frame passes before the game and then the run are started, so the new components
        // have been through a world update by then.
        Frame();
        game->StartGame();
        runner->StartRun();
        // About one second of running, so the timed loop doesn't begin with the start from rest.
        for (int i = 0; i < 60; ++i) Frame();
    }
    // The objects are destroyed while the services and physics, which are members, still exist.
    ~Street() {
        std::vector<engine::GameObject*> roots = world.RootObjects();
        for (engine::GameObject* root : roots) world.Destroy(*root);
        world.RunEndOfFrame();
        RemoteConfig::Reset();
        std::filesystem::remove_all(dir);
    }
    // Input opens its frame before the world reads it, and tweens run last because they use the
    // delta times the world has just set.
    void Frame() {
        input.BeginFrame(kFrame);
        world.Frame(kFrame);
        tweens.Update(time.deltaTime(), time.unscaledDeltaTime());
    }
};

void BM_RunnerFixedStep(benchmark::State& state) {
    // Switched off before the street is built, so console output costs nothing in the measured
    // frames.
    engine::Log::SetConsoleEnabled(false);
    Street street;
    int frames = 0;
    for (auto _ : state) {
        street.Frame();
        // Back to the start of the street before its end, keeping the speed.
        if (++frames % 3000 == 0) {
            // Only z changes, back to 20; x, y and the body's velocity are left alone. In 3000
            // frames, or 50 s, a runner starting at 20 stays on the 8000 long street at any speed
            // below about 159 units per second.
            glm::vec3 p = street.runner->GetTransform().Position();
            street.runner->GetTransform().SetPosition({p.x, p.y, 20.0f});
        }
    }
    // The speed at the end of the loop, not an average; it shows that the runner was really
    // moving.
    state.counters["speed"] = street.runner->speed();
}
BENCHMARK(BM_RunnerFixedStep);

} // namespace
