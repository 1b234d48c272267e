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

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>

namespace audiotest {

// 16-bit mono PCM of the given length at 22050 Hz.
inline void WriteWav(const std::filesystem::path& file, double seconds) {
    std::filesystem::create_directories(file.parent_path());
    const uint32_t frames = static_cast<uint32_t>(seconds * 22050.0 + 0.5);
    std::ofstream out(file, std::ios::binary);
    auto u32 = [&out](uint32_t v) { for (int i = 0; i < 4; ++i) out.put(static_cast<char>((v >> (8 * i)) & 0xFF)); };
    auto u16 = [&out](uint16_t v) { out.put(static_cast<char>(v & 0xFF)); out.put(static_cast<char>(v >> 8)); };
    out.write("RIFF", 4);
    u32(36 + frames * 2);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(1);
    u32(22050);
    u32(44100);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(frames * 2);
    for (uint32_t i = 0; i < frames; ++i) u16(static_cast<uint16_t>(i % 50 < 25 ? 4000 : -4000));
}

class AudioTestWorld : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        mRoot = std::filesystem::temp_directory_path() /
                ("splotchly-audio-components-" + std::string(info->name()) + "-" + std::to_string(getpid()));
        std::filesystem::remove_all(mRoot);
        WriteWav(mRoot / "Sounds/Beep.wav", 0.5);
        WriteWav(mRoot / "Sounds/Blip.wav", 0.1);
        std::filesystem::create_directories(mRoot / "Audio");
        std::ofstream(mRoot / "Audio/Mixer.json") << R"({"groups": [{"name": "Master"}, {"name": "Music", "parent": "Master"}],
            "snapshots": [{"name": "Normal", "volumes": {"Music": 0.5}}], "startSnapshot": "Normal"})";
        mResources = std::make_unique<engine::Resources>(mRoot);
        mDevice.Open({.Silent = true});
        ASSERT_TRUE(engine::LoadAudioMixer(mDevice, *mResources));
        engine::RegisterAudioComponents(mTypes);
        mWorld = std::make_unique<engine::World>(mTypes, mTime);
        mWorld->SetService<engine::AudioDevice>(&mDevice);
        mWorld->SetService<engine::Resources>(mResources.get());
        mWorld->AddPhaseHook(engine::FramePhase::BeforeStarts, [this] { mDevice.Update(mTime.unscaledDeltaTime()); });
        mTemplates = std::make_unique<engine::TemplateLoader>(*mWorld, *mResources);
    }

    void TearDown() override {
        mTemplates.reset();
        mWorld.reset();
        std::filesystem::remove_all(mRoot);
    }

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
