#pragma once

#include "core/IParticleEffect.h"
#include "core/ParticleSystemPoolable.h"
#include "core/Poolable.h"
#include "engine/assets/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TemplateLoader.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace pooltest {

inline constexpr double kFrameSeconds = 0.0166667;

// A pooled object that counts how often its pool reset it.
class CountingPoolable : public Poolable {
public:
    int resets = 0;
    void Reset() override { ++resets; }
};

// Stands in for a particle system: alive while the test says so.
class FakeParticleEffect : public engine::Component, public IParticleEffect {
public:
    bool alive = true;
    bool IsAlive() const override { return alive; }
};

// A bare world with templates written to a temporary assets folder.
class PoolFixture : public ::testing::Test {
protected:
    PoolFixture() {
        // Two templates share the object name "Crate" under different paths, so a pool keyed by
        // name instead of path would mix them up.
        Write("Objects/Crate", R"({"name": "Crate", "components": [{"type": "CountingPoolable"}]})");
        Write("Props/Crate", R"({"name": "Crate", "components": [{"type": "CountingPoolable"}]})");
        Write("Objects/Barrel", R"({"name": "Barrel", "components": [{"type": "CountingPoolable"}]})");
        // Spark has its effect on a child object and Smoke has it on the root, which covers both
        // places where an effect can sit.
        Write("Fx/Spark", R"({"name": "Spark", "components": [{"type": "ParticleSystemPoolable"}],
                             "children": [{"name": "Burst", "components": [{"type": "FakeParticleEffect"}]}]})");
        Write("Fx/Smoke", R"({"name": "Smoke", "components": [{"type": "ParticleSystemPoolable"},
                                                              {"type": "FakeParticleEffect"}]})");
        mTypes.Register<Poolable>("Poolable");
        mTypes.Register<CountingPoolable, Poolable>("CountingPoolable");
        mTypes.Register<ParticleSystemPoolable, Poolable>("ParticleSystemPoolable");
        mTypes.Register<FakeParticleEffect>("FakeParticleEffect");
        mWorld.SetService<engine::TemplateLoader>(&mLoader);
    }
    ~PoolFixture() override { std::filesystem::remove_all(mRoot); }

    void Write(const std::string& path, const std::string& json) {
        const auto file = mRoot / (path + ".json");
        std::filesystem::create_directories(file.parent_path());
        // The temporary stream is closed at the end of the statement, so the text is in the file
        // when Write returns.
        std::ofstream(file) << json;
    }
    void RunFrames(int count) {
        for (int i = 0; i < count; ++i) mWorld.Frame(kFrameSeconds);
    }
    // Adding 0.5 rounds to the nearest frame. One second is about 59.9999 frames, which plain
    // truncation would turn into 59 instead of 60.
    void RunSeconds(double seconds) { RunFrames(static_cast<int>(seconds / kFrameSeconds + 0.5)); }
    engine::GameObject& Create(std::string name, engine::GameObject* parent = nullptr) {
        return mWorld.CreateObject(std::move(name), parent ? &parent->GetTransform() : nullptr);
    }

    // Static because it runs while mRoot is being initialised, before the other members exist. The
    // process id and test name keep parallel runs apart.
    static std::filesystem::path MakeRoot() {
        auto root = std::filesystem::temp_directory_path() /
                    ("splotchly_pools_" + std::to_string(::getpid()) + "_" +
                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(root);
        return root;
    }

    // Declared first: the resources below are made over it.
    std::filesystem::path mRoot = MakeRoot();
    engine::TypeRegistry mTypes;
    engine::Time mTime;
    engine::World mWorld{mTypes, mTime};
    engine::Resources mResources{mRoot};
    engine::TemplateLoader mLoader{mWorld, mResources};
};

// Returns null for an object at the top level.
inline engine::GameObject* ParentOf(engine::GameObject& object) {
    engine::Transform* parent = object.GetTransform().Parent();
    return parent ? &parent->GetGameObject() : nullptr;
}

} // namespace pooltest
