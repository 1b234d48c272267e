#pragma once

// The game's "Master" scene, headless on the silent audio device, for the room objects: real
// physics, tweens, the audio facade and the effect pools, with helpers to build bodies, static
// boxes and sound sources and to read what the device played.

#include "core/AudioManager.h"
#include "core/CoreComponents.h"
#include "core/GameEngine.h"
#include "core/ParticleySystemPoolManager.h"
#include "engine/app/Engine.h"
#include "engine/audio/AudioDevice.h"
#include "engine/components/AudioSource.h"
#include "engine/components/BoxCollider.h"
#include "engine/components/Physics.h"
#include "engine/components/Rigidbody.h"
#include "engine/components/SphereCollider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "run/IRoomCulling.h"
#include "run/RunComponents.h"
#include "meta/MetaComponents.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace roomtest {

namespace fs = std::filesystem;

// The culling answers of a street whose camera rig stands at a fixed z.
class FixedCulling : public IRoomCulling {
public:
    float rigZ = 0.0f;
    float drawDistanceBack = 20.0f;
    bool culled = false;
    [[nodiscard]] float CameraRigZ() const override { return rigZ; }
    [[nodiscard]] float DrawDistanceBack() const override { return drawDistanceBack; }
    [[nodiscard]] bool IsObjectCulled(const engine::Transform&) const override { return culled; }
};

class RoomObjectFixture : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = "splotchly_room_" + std::to_string(::getpid()) + "_" +
                           (info ? std::string(info->test_suite_name()) + "_" + info->name() : "x");
        for (char& c : name) {
            if (c == '/') c = '_';
        }
        mDataDir = fs::temp_directory_path() / name;
        fs::remove_all(mDataDir);
        fs::create_directories(mDataDir);
        engine::CommandLine options;
        options.Headless = true;
        options.DataDir = mDataDir;
        options.ClockStart = "2026-03-01T12:00:00Z";
        mEngine = std::make_unique<engine::Engine>(options);
        ASSERT_TRUE(mEngine->Init());
        RegisterCoreComponents(mEngine->Types());
        RegisterRunComponents(mEngine->Types());
        RegisterMetaComponents(mEngine->Types());
        RegisterTestTypes(mEngine->Types());
        mEngine->OpenFirstScene("Master");
        ASSERT_TRUE(StepUntil([] { return AudioManager::instance != nullptr; }, 10));
        Frames(1);
        Audio().ClearHistory();
    }

    void TearDown() override {
        if (mEngine != nullptr) {
            engine::World& world = World();
            const std::vector<engine::GameObject*> roots = world.RootObjects();
            for (engine::GameObject* root : roots) world.Destroy(*root);
            world.RunEndOfFrame();
        }
        mEngine.reset();
        IRoomCulling::current = nullptr;
        fs::remove_all(mDataDir);
    }

    // A culling provider a test can install; it lives as long as the fixture, so objects torn down
    // after the test body still find it.
    FixedCulling mStreet;

    // Test-only component types of a suite.
    virtual void RegisterTestTypes(engine::TypeRegistry& /*types*/) {}

    engine::World& World() { return mEngine->GetWorld(); }
    engine::AudioDevice& Audio() { return mEngine->GetAudio(); }
    engine::Physics& Physics() { return mEngine->GetPhysics(); }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) mEngine->Step();
    }
    bool StepUntil(const std::function<bool()>& done, int maxFrames) {
        for (int i = 0; i < maxFrames; ++i) {
            mEngine->Step();
            if (done()) return true;
        }
        return false;
    }

    // A game state that counts as running, for the objects that only act during a run.
    GameEngine& RunningGame() {
        GameEngine* game = World().CreateObject("GameEngine").AddComponent<GameEngine>();
        game->gameState = GameEngine::GameState::Running;
        return *game;
    }

    // A dynamic ball of radius 0.25 on a layer.
    engine::Rigidbody& Ball(const std::string& name, int layer, const glm::vec3& position, engine::Transform* parent = nullptr) {
        engine::GameObject& ball = World().CreateObject(name, parent);
        ball.SetLayer(layer);
        ball.GetTransform().SetPosition(position);
        engine::Rigidbody* body = ball.AddComponent<engine::Rigidbody>();
        ball.AddComponent<engine::SphereCollider>()->SetRadius(0.25f);
        return *body;
    }

    engine::BoxCollider& Box(engine::GameObject& object, const glm::vec3& size, bool trigger = false) {
        engine::BoxCollider* box = object.AddComponent<engine::BoxCollider>();
        box->SetSize(size);
        box->SetIsTrigger(trigger);
        return *box;
    }

    engine::AudioSource& Source(engine::GameObject& parent, const std::string& clip) {
        engine::GameObject& object = World().CreateObject("Sfx " + clip, &parent.GetTransform());
        engine::AudioSource* source = object.AddComponent<engine::AudioSource>();
        source->SetClip(engine::AssetRef<engine::AudioClip>(clip));
        source->SetOutput("Sfx");
        return *source;
    }

    // What the device started for a source, in order.
    std::vector<engine::AudioPlayRecord> Plays(const engine::AudioSource& source) {
        std::vector<engine::AudioPlayRecord> records;
        Audio().CopyHistory(records);
        std::vector<engine::AudioPlayRecord> mine;
        for (const auto& record : records) {
            if (record.Source == source.SourceId()) mine.push_back(record);
        }
        return mine;
    }

    fs::path mDataDir;
    std::unique_ptr<engine::Engine> mEngine;
};


} // namespace roomtest
