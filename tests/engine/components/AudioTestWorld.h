/*
 * Builds a fresh folder, device and world for each test, and ties them together so that running
 * frames also moves playback on. Files are written first, then resources and mixer are loaded,
 * component types registered, and the world given its services before templates can be
 * instantiated. Tests add templates with the write helper and step time in sixtieths of a second.
 */
#pragma once

// A bare world with an audio device, resources over a temporary assets folder holding a few
// generated sounds, and the audio components registered: enough to run sound components headless.

#include "engine/assets/Resources.h"
#include "engine/audio/AudioDevice.h"
#include "engine/components/AudioComponents.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TemplateLoader.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "tests/support/WavFile.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>

namespace audiotest {

using testsupport::WriteWav;

class AudioTestWorld : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The test name and process id keep tests running in parallel out of each other's folders.
        mRoot = std::filesystem::temp_directory_path() /
                ("splotchly-audio-components-" + std::string(info->name()) + "-" + std::to_string(getpid()));
        // Clears what an earlier run that ended before teardown may have left under the same name.
        std::filesystem::remove_all(mRoot);
        WriteWav(mRoot / "Sounds/Beep.wav", 0.5);
        WriteWav(mRoot / "Sounds/Blip.wav", 0.1);
        std::filesystem::create_directories(mRoot / "Audio");
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before the mixer is loaded.
        std::ofstream(mRoot / "Audio/Mixer.json") << R"({"groups": [{"name": "Master"}, {"name": "Music", "parent": "Master"}],
            "snapshots": [{"name": "Normal", "volumes": {"Music": 0.5}}], "startSnapshot": "Normal"})";
        mResources = std::make_unique<engine::Resources>(mRoot);
        mDevice.Open({.Silent = true});
        // A fatal failure in SetUp makes the framework skip the test body, so no test runs with a
        // half-built world.
        ASSERT_TRUE(engine::LoadAudioMixer(mDevice, *mResources));
        engine::RegisterAudioComponents(mTypes);
        mWorld = std::make_unique<engine::World>(mTypes, mTime);
        mWorld->SetService<engine::AudioDevice>(&mDevice);
        mWorld->SetService<engine::Resources>(mResources.get());
        // Unscaled time keeps sounds advancing at the same rate whatever the game's time scale.
        mWorld->AddPhaseHook(engine::FramePhase::BeforeStarts, [this] { mDevice.Update(mTime.unscaledDeltaTime()); });
        mTemplates = std::make_unique<engine::TemplateLoader>(*mWorld, *mResources);
    }

    void TearDown() override {
        // The loader was built on the world, so it goes first; the world goes while the device and
        // resources its components use still exist.
        mTemplates.reset();
        mWorld.reset();
        std::filesystem::remove_all(mRoot);
    }

    // The path is given without its extension, as it is later passed to Instantiate. Missing
    // parent folders are created, since a stream does not create them.
    void WriteTemplate(const std::string& path, const std::string& json) {
        std::filesystem::create_directories((mRoot / (path + ".json")).parent_path());
        std::ofstream(mRoot / (path + ".json")) << json;
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) mWorld->Frame(1.0 / 60.0);
    }

    std::filesystem::path mRoot;
    engine::AudioDevice mDevice; // outlives the world, as in the engine
    std::unique_ptr<engine::Resources> mResources;
    engine::TypeRegistry mTypes;
    engine::Time mTime;
    std::unique_ptr<engine::World> mWorld;
    std::unique_ptr<engine::TemplateLoader> mTemplates;
};

} // namespace audiotest
