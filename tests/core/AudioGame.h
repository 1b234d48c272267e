/*
 * Boots a whole game for each test in a temporary data directory and waits until the audio and
 * music managers have published their static instances. Tests then act through the manager and
 * judge the outcome by the device's play history and mixer, so a sound counts once the device has
 * recorded it. The accessors dereference those instances without a check, which is why SetUp must
 * succeed before a test body runs.
 */
#pragma once

// The "Master" scene of the real game, headless on the silent audio device, with helpers to add
// sound sources and read what the device played.

#include "HeadlessGame.h"

#include "core/AudioManager.h"
#include "core/MusicNode.h"
#include "core/PlayerData.h"
#include "engine/audio/AudioDevice.h"
#include "engine/components/AudioSource.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace coretest {

class AudioGame : public ::testing::Test {
protected:
    void SetUp() override {
        mDataDir = MakeTempDir("audio");
        mGame = std::make_unique<HeadlessGame>(mDataDir);
        ASSERT_TRUE(mGame->Initialised());
        mGame->Start("Master");
        // If the managers do not appear within the limit, this fatal assertion ends SetUp and
        // gtest skips the test body.
        ASSERT_TRUE(mGame->StepUntil([] { return AudioManager::instance != nullptr && MusicNode::instance != nullptr; }, 10));
        mGame->StepFrames(1); // their starts have run
        // Drops whatever the scene played while it loaded, so the records begin with the test's
        // own sounds.
        Audio().ClearHistory();
    }
    void TearDown() override {
        // The game goes first, so that it no longer runs on the directory when that is removed.
        mGame.reset();
        fs::remove_all(mDataDir);
    }

    engine::World& World() { return mGame->Engine().GetWorld(); }
    engine::AudioDevice& Audio() { return mGame->Engine().GetAudio(); }
    AudioManager& Manager() { return *AudioManager::instance; }

    engine::AudioSource& AddSource(const std::string& clip, const std::string& output = "Sfx") {
        engine::AudioSource* source = World().CreateObject("Source " + clip).AddComponent<engine::AudioSource>();
        source->SetClip(engine::AssetRef<engine::AudioClip>(clip));
        source->SetOutput(output);
        return *source;
    }

    // Device times at which the source started a sound, as the history holds them.
    std::vector<double> StartTimes(const engine::AudioSource& source) {
        std::vector<engine::AudioPlayRecord> records;
        Audio().CopyHistory(records);
        std::vector<double> times;
        for (const auto& record : records) {
            // The history is shared by the whole device; the id keeps out sounds that other
            // sources started.
            if (record.Source == source.SourceId()) times.push_back(record.Time);
        }
        return times;
    }

    float GroupVolume(const char* group) { return Audio().Mixer().GroupVolume(Audio().Mixer().FindGroup(group)); }
    float SnapshotVolume(const char* snapshot, const char* group) {
        const auto& mixer = Audio().Mixer();
        return mixer.SnapshotVolume(mixer.FindSnapshot(snapshot), mixer.FindGroup(group));
    }
    std::string Target() { return Audio().Mixer().SnapshotName(Audio().Mixer().TargetSnapshot()); }

    fs::path mDataDir;
    std::unique_ptr<HeadlessGame> mGame;
};

} // namespace coretest
