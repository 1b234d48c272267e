/*
 * Owns one engine on a temporary data directory and cleans up after it. Constructing it starts the
 * engine and registers the components but loads no scene; a test checks Initialised, then calls
 * OpenMaster and AddStreet in that order if it needs them. Both step frames until a singleton is
 * ready and return false when it takes too long. The random streams are static and outlive the
 * engine, so they are reset at both ends to keep one test from affecting the next.
 */
#pragma once

// Shared by the street tests: a headless engine with the game's components, the "Master" scene
// loaded (player data, cities, random streams) and the street test scene added on top, with a
// runner stand-in that the test moves along the street.

#include "core/BuildingManager.h"
#include "core/CoreComponents.h"
#include "core/MyRandom.h"
#include "engine/app/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "run/RunComponents.h"
#include "meta/MetaComponents.h"
#include "street/RoomGenerator.h"
#include "street/StreetComponents.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <unistd.h>

namespace streettest {

namespace fs = std::filesystem;

// Makes an empty directory named after the tag, the process id and the running test, which keeps
// test processes running side by side apart. Two games alive at once in the same test need
// different tags, because the second would delete the first one's directory.
inline fs::path MakeTempDir(const std::string& tag) {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = "splotchly_street_" + tag + "_" + std::to_string(::getpid()) + "_" +
                       (info ? std::string(info->test_suite_name()) + "_" + info->name() : "x");
    // Names of parameterised tests contain slashes, which would otherwise split the name into
    // nested directories.
    for (char& c : name) {
        if (c == '/') c = '_';
    }
    fs::path dir = fs::temp_directory_path() / name;
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

class StreetGame {
public:
    // One sixtieth of a second, so 60 frames are about one second. Run and the tests use it to
    // turn frames into time.
    static constexpr float kFrame = 0.0166667f;

    explicit StreetGame(const std::string& tag) : mDataDir(MakeTempDir(tag)) {
        engine::CommandLine options;
        options.Headless = true;
        options.DataDir = mDataDir;
        // A fixed start time keeps results from depending on the day the tests are run.
        options.ClockStart = "2026-03-01T12:00:00Z";
        mEngine = std::make_unique<engine::Engine>(options);
        mInitialised = mEngine->Init();
        // A constructor cannot use a fatal GoogleTest assertion, so the failure is stored for the
        // caller to check. The destructor then leaves the world alone.
        if (!mInitialised) return;
        RegisterCoreComponents(mEngine->Types());
        RegisterRunComponents(mEngine->Types());
        RegisterMetaComponents(mEngine->Types());
        RegisterStreetComponents(mEngine->Types());
        MyRandom::ResetAll();
    }

    ~StreetGame() {
        if (mInitialised) {
            // The objects go while the engine is still whole, so their teardown can reach its
            // services. The roots are held in a separate list, because destroying objects changes
            // the world's own.
            engine::World& world = mEngine->GetWorld();
            const std::vector<engine::GameObject*> roots = world.RootObjects();
            for (engine::GameObject* root : roots) world.Destroy(*root);
            world.RunEndOfFrame();
        }
        mEngine.reset();
        MyRandom::ResetAll();
        // With an error code remove_all reports a failure instead of throwing, which a destructor
        // must not do.
        std::error_code ignored;
        fs::remove_all(mDataDir, ignored);
    }
    StreetGame(const StreetGame&) = delete;
    StreetGame& operator=(const StreetGame&) = delete;

    bool Initialised() const { return mInitialised; }
    engine::Engine& Engine() { return *mEngine; }
    engine::World& World() { return mEngine->GetWorld(); }

    // Master first; choose runs before the street scene is added (the generator plans when it
    // starts).
    bool OpenMaster() {
        mEngine->OpenFirstScene("Master");
        // The manager can exist before it has a city, so both are awaited, for at most 120 frames
        // or about 2 s.
        return StepUntil([] { return BuildingManager::instance != nullptr && BuildingManager::instance->GetCurrentCity() != nullptr; }, 120);
    }
    bool AddStreet() {
        mEngine->Scenes().LoadSceneAsync("StreetTest", engine::LoadSceneMode::Additive);
        return StepUntil([] { return RoomGenerator::instance != nullptr && RoomGenerator::instance->roomCounter() > 0; }, 120);
    }

    engine::GameObject* Runner() { return World().FindWithTag("Player"); }
    // Needs a runner in the world, whereas Run also works without one.
    float RunnerZ() { return Runner()->GetTransform().Position().z; }

    // One frame with the runner moved forward by speed metres per second.
    void Run(float speed, int frames) {
        // The move comes before the step, so the components see the new position in the same
        // frame. At 6 m/s, 60 frames cover about 6 m. A speed of 0 simply steps the engine.
        for (int i = 0; i < frames; ++i) {
            if (engine::GameObject* runner = Runner()) {
                glm::vec3 p = runner->GetTransform().Position();
                p.z += speed * kFrame;
                runner->GetTransform().SetPosition(p);
            }
            mEngine->Step();
        }
    }

    // The condition is tested after each step, so at least one frame runs even if it already
    // holds. A condition that is never true gives exactly maxFrames frames.
    bool StepUntil(const std::function<bool()>& done, int maxFrames) {
        for (int i = 0; i < maxFrames; ++i) {
            mEngine->Step();
            if (done()) return true;
        }
        return false;
    }

private:
    fs::path mDataDir;
    std::unique_ptr<engine::Engine> mEngine;
    bool mInitialised = false;
};

} // namespace streettest
