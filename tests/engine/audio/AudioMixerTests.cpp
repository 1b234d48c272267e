/*
 * Checks how the mixer turns a JSON configuration into groups, snapshots and volumes, and how it
 * moves between snapshots. Most tests parse a document with MixerConfig, configure a mixer from
 * it, call TransitionTo and then Update with a step in seconds, and read volumes back through the
 * ids that FindGroup and FindSnapshot return. Others cover the unconfigured mixer, faulty entries
 * that must be reported in the log, and the mixer asset shipped with the game.
 */
#include "engine/audio/AudioMixer.h"

#include "engine/log/LogCapture.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <limits>
#include <string>

namespace {

using engine::AudioMixer;
using engine::MixerConfig;

// Pause leaves out Master, and Quiet leaves out Music and Sfx, so the tests can see that a group
// missing from a snapshot goes to volume 1 instead of keeping its last one.
constexpr const char* kMixer = R"({
  "groups": [{"name": "Master"}, {"name": "Music", "parent": "Master"}, {"name": "Sfx", "parent": "Master"}],
  "snapshots": [
    {"name": "Normal", "volumes": {"Master": 1.0, "Music": 0.8, "Sfx": 1.0}},
    {"name": "Pause", "volumes": {"Music": 0.2, "Sfx": 0.0}},
    {"name": "Quiet", "volumes": {"Master": 0.5}}
  ],
  "startSnapshot": "Normal"
})";

// Text that is not JSON makes parse throw. A document MixerConfig refuses fails the test through
// EXPECT, since ASSERT cannot be used in a function that returns a value, and the caller then gets
// an unconfigured mixer.
AudioMixer MakeMixer(const char* text = kMixer) {
    std::string error;
    const auto config = MixerConfig::FromJson(nlohmann::json::parse(text), error);
    EXPECT_TRUE(config) << error;
    AudioMixer mixer;
    if (config) mixer.Configure(*config);
    return mixer;
}

TEST(AudioMixerTests, StartsAtTheStartSnapshot) {
    const AudioMixer mixer = MakeMixer();
    EXPECT_EQ(mixer.GroupCount(), 3);
    EXPECT_EQ(mixer.SnapshotName(mixer.TargetSnapshot()), "Normal");
    EXPECT_FLOAT_EQ(mixer.GroupVolume(mixer.FindGroup("Music")), 0.8f);
    EXPECT_FALSE(mixer.IsTransitioning());
}

TEST(AudioMixerTests, TransitionBlendsOverRealTime) {
    AudioMixer mixer = MakeMixer();
    const auto music = mixer.FindGroup("Music");
    const auto sfx = mixer.FindGroup("Sfx");
    mixer.TransitionTo(mixer.FindSnapshot("Pause"), 1.0f);
    EXPECT_TRUE(mixer.IsTransitioning());
    EXPECT_FLOAT_EQ(mixer.GroupVolume(music), 0.8f);
    mixer.Update(0.25);
    // Blending is linear from the volume at the start: Music goes from 0.8 to 0.2, so a quarter of
    // the way it is 0.8 - 0.6 * 0.25 = 0.65, and Sfx is 1 - 0.25 = 0.75.
    EXPECT_NEAR(mixer.GroupVolume(music), 0.65f, 1e-5);
    EXPECT_NEAR(mixer.GroupVolume(sfx), 0.75f, 1e-5);
    mixer.Update(0.75);
    EXPECT_FLOAT_EQ(mixer.GroupVolume(music), 0.2f);
    EXPECT_FLOAT_EQ(mixer.GroupVolume(sfx), 0.0f);
    EXPECT_FALSE(mixer.IsTransitioning());
    // Time past the end of a transition must not carry the volume beyond its target.
    mixer.Update(5.0);
    EXPECT_FLOAT_EQ(mixer.GroupVolume(music), 0.2f);
}

TEST(AudioMixerTests, ZeroTimeSwitchesAtOnceAndANewTransitionStartsFromWhereItStands) {
    AudioMixer mixer = MakeMixer();
    const auto music = mixer.FindGroup("Music");
    mixer.TransitionTo(mixer.FindSnapshot("Pause"), 0.0f);
    EXPECT_FLOAT_EQ(mixer.GroupVolume(music), 0.2f);
    EXPECT_EQ(mixer.SnapshotName(mixer.TargetSnapshot()), "Pause");

    mixer.TransitionTo(mixer.FindSnapshot("Normal"), 2.0f);
    mixer.Update(1.0); // halfway: 0.5
    // Interrupting at 0.5 makes 0.5 the new starting point, so half of the next second gives 0.5 -
    // 0.3 * 0.5 = 0.35 with no jump in volume.
    mixer.TransitionTo(mixer.FindSnapshot("Pause"), 1.0f);
    EXPECT_NEAR(mixer.GroupVolume(music), 0.5f, 1e-5);
    mixer.Update(0.5);
    EXPECT_NEAR(mixer.GroupVolume(music), 0.35f, 1e-5);
    // Negative and non-finite times count as at once.
    mixer.TransitionTo(mixer.FindSnapshot("Normal"), -1.0f);
    EXPECT_FLOAT_EQ(mixer.GroupVolume(music), 0.8f);
    mixer.TransitionTo(mixer.FindSnapshot("Pause"), std::numeric_limits<float>::quiet_NaN());
    EXPECT_FLOAT_EQ(mixer.GroupVolume(music), 0.2f);
}

TEST(AudioMixerTests, EffectiveVolumeMultipliesParentsAndLeftOutGroupsPlayAtOne) {
    AudioMixer mixer = MakeMixer();
    mixer.TransitionTo(mixer.FindSnapshot("Quiet"), 0.0f);
    EXPECT_FLOAT_EQ(mixer.GroupVolume(mixer.FindGroup("Music")), 1.0f);
    // Music's own 1.0 times Master's 0.5.
    EXPECT_FLOAT_EQ(mixer.EffectiveVolume(mixer.FindGroup("Music")), 0.5f);
    EXPECT_FLOAT_EQ(mixer.EffectiveVolume(mixer.FindGroup("Master")), 0.5f);
    // A default id and an index past the last group both name no group, which is silent rather
    // than an error.
    EXPECT_FLOAT_EQ(mixer.EffectiveVolume(engine::MixerGroupId{}), 0.0f);
    EXPECT_FLOAT_EQ(mixer.EffectiveVolume(engine::MixerGroupId{17}), 0.0f);
}

TEST(AudioMixerTests, BadEntriesAreSkippedWithAWarning) {
    // The capture has to exist before MakeMixer, because the warnings come while the mixer is
    // being built.
    engine::LogCapture log;
    AudioMixer mixer = MakeMixer(R"({
      "groups": [{"name": "Master"}, {"name": "Music", "parent": "Nowhere"}, {"name": "Music"}, 5],
      "snapshots": [{"name": "A", "volumes": {"Music": 2.5, "Ghost": 0.1, "Master": "loud"}}, {"name": "A"}, {}],
      "startSnapshot": "Missing"
    })");
    // Master and the first Music remain; the second Music and the bare 5 are dropped. The repeated
    // snapshot A and the nameless one go the same way, leaving one.
    EXPECT_EQ(mixer.GroupCount(), 2);
    EXPECT_EQ(mixer.SnapshotCount(), 1);
    EXPECT_TRUE(log.Contains("Audio mixer: group Music names an unknown parent Nowhere"));
    EXPECT_TRUE(log.Contains("Audio mixer: group Music is listed twice"));
    EXPECT_TRUE(log.Contains("Audio mixer: snapshot A names an unknown group Ghost"));
    EXPECT_TRUE(log.Contains("Audio mixer: unknown start snapshot Missing"));
    // Out-of-range volumes are clamped; an unknown parent makes the group a root.
    mixer.TransitionTo(mixer.FindSnapshot("A"), 0.0f);
    EXPECT_FLOAT_EQ(mixer.EffectiveVolume(mixer.FindGroup("Music")), 1.0f);
    mixer.TransitionTo(mixer.FindSnapshot("Nope"), 0.0f);
    EXPECT_TRUE(log.Contains("Audio mixer: transition to an unknown snapshot"));
}

TEST(AudioMixerTests, WithoutConfigurationThereIsOneMasterGroup) {
    AudioMixer mixer;
    EXPECT_EQ(mixer.GroupCount(), 1);
    EXPECT_EQ(mixer.GroupName(mixer.FindGroup(AudioMixer::kMasterGroup)), "Master");
    // The single group has index 0 and plays at full volume, though there is no snapshot to set
    // it.
    EXPECT_FLOAT_EQ(mixer.EffectiveVolume(engine::MixerGroupId{0}), 1.0f);
    EXPECT_FALSE(mixer.TargetSnapshot().IsValid());
}

// The game's own mixer asset: the groups and the five moods the audio manager switches between.
TEST(AudioMixerTests, ShippedMixerHasTheGamesMoods) {
    std::ifstream in(std::string(SPLOTCHLY_SOURCE_DIR) + "/assets/Audio/Mixer.json");
    ASSERT_TRUE(in);
    // With exceptions turned off, broken JSON gives a discarded value instead of throwing, so the
    // test goes on to the config check below.
    const auto document = nlohmann::json::parse(in, nullptr, false);
    std::string error;
    const auto config = MixerConfig::FromJson(document, error);
    ASSERT_TRUE(config) << error;
    engine::LogCapture log;
    AudioMixer mixer;
    mixer.Configure(*config);
    // Configure must find nothing to warn about in the shipped asset: no unknown parent, group or
    // start snapshot.
    EXPECT_TRUE(log.Lines().empty());
    for (const char* name : {"Normal", "Pause", "Gameover", "Success", "Powerup"}) {
        EXPECT_TRUE(mixer.FindSnapshot(name).IsValid()) << name;
    }
    for (const char* name : {"Master", "Music", "Sfx", "UI"}) EXPECT_TRUE(mixer.FindGroup(name).IsValid()) << name;
    EXPECT_EQ(mixer.SnapshotName(mixer.TargetSnapshot()), "Normal");
    // The pause mood silences gameplay effects but keeps the interface audible.
    const auto pause = mixer.FindSnapshot("Pause");
    EXPECT_FLOAT_EQ(mixer.SnapshotVolume(pause, mixer.FindGroup("Sfx")), 0.0f);
    EXPECT_GT(mixer.SnapshotVolume(pause, mixer.FindGroup("UI")), 0.0f);
}

} // namespace
