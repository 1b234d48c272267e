/*
 * Drives the audio manager inside the running game and checks what reaches the silent device:
 * which calls play, when they play and how the mixer snapshots move. Time advances only through
 * StepFrames, at 60 frames a second, so delays and fades are given as frame counts, usually with
 * some frames to spare. Each test starts from the fixture's cleared history and adds its own
 * sources, which it hands to the manager.
 */
#include "core/AudioManager.h"

#include "AudioGame.h"

#include "engine/components/AudioListener.h"

#include <cmath>

namespace {

using coretest::AudioGame;

class AudioManagerTests : public AudioGame {};

// The longest a wait can overrun, since it can only end on a frame.
constexpr double kFrame = 1.0 / 60.0;

TEST_F(AudioManagerTests, MasterSceneBringsTheManagersOnTheSilentDevice) {
    EXPECT_TRUE(Audio().IsSilent());
    EXPECT_TRUE(Manager().sfxEnabled());
    EXPECT_TRUE(Manager().musicEnabled());
    EXPECT_EQ(Manager().currentMixer, Audio().Mixer().FindSnapshot("Normal"));
    EXPECT_EQ(Manager().previousMixer, Manager().currentMixer);
    ASSERT_NE(Manager().sfxButton.Get(), nullptr);
    EXPECT_EQ(Manager().sfxButton->GetClipRef().Path(), "Sounds/Button");
    EXPECT_TRUE(Manager().sfxButton->GetClip().IsValid());
    Manager().PlaySfxButton();
    Manager().PlaySfxUISuccess();
    EXPECT_TRUE(Manager().sfxButton->IsPlaying());
    EXPECT_TRUE(Manager().sfxUISuccess->IsPlaying());
}

TEST_F(AudioManagerTests, SoundSwitchIsStoredRaisedOnceAndGatesEveryPlay) {
    std::vector<bool> raised;
    engine::EventToken token = Manager().OnSfxChanged.Add([&raised](bool on) { raised.push_back(on); });
    Manager().SetSfx(true); // the stored value: nothing
    EXPECT_TRUE(raised.empty());
    Manager().SetSfx(false);
    Manager().SetSfx(false);
    EXPECT_EQ(raised, std::vector<bool>{false});
    EXPECT_FALSE(PlayerData::instance->GetSfx());
    EXPECT_FALSE(Manager().sfxEnabled());

    engine::AudioSource& coin = AddSource("Sounds/Coin");
    Manager().PlaySfx(&coin);
    Manager().PlaySfxCoin(&coin);
    Manager().PlaySfxRandomPitch(&coin, 0.1f);
    Manager().PlayOneShotSfx(&coin, 1.0f);
    Manager().PlayDelayLoopSfx(&coin, 0.0f, 3);
    Manager().PlaySfxButton();
    // 40 frames are about 0.67 s. The loop above has no delay and three plays 0.1 s apart, so it
    // would be over by then if the switch had let it through.
    mGame->StepFrames(40);
    EXPECT_TRUE(StartTimes(coin).empty());
    // Counts the whole device, so it also covers the button sound, which the coin's own start
    // times would not show.
    EXPECT_EQ(Audio().TotalPlays(), 0u);

    // StopSfx works whatever the switch.
    Manager().SetSfx(true);
    // Looping keeps the coin playing until StopSfx; a sound that had ended by itself would prove
    // nothing.
    coin.SetLoop(true);
    Manager().PlaySfx(&coin);
    Manager().SetSfx(false);
    Manager().StopSfx(&coin);
    EXPECT_FALSE(coin.IsPlaying());
    // The handler writes to a local vector, while the manager lives on until TearDown, so it must
    // be removed before the vector goes.
    Manager().OnSfxChanged.Remove(token);
}

TEST_F(AudioManagerTests, TenCoinSoundsInOneFramePlayOnce) {
    engine::AudioSource& coin = AddSource("Sounds/Coin");
    for (int i = 0; i < 10; ++i) Manager().PlaySfxCoin(&coin);
    EXPECT_EQ(StartTimes(coin).size(), 1u);
    // Frames are 16.7 ms apart, closer than the 20 ms spacing: the next frame is still too soon.
    mGame->StepFrames(1);
    Manager().PlaySfxCoin(&coin);
    EXPECT_EQ(StartTimes(coin).size(), 1u);
    mGame->StepFrames(1);
    // 33.3 ms have now passed since the one sound, so the first of these ten calls plays and the
    // other nine are dropped. The refused call a frame earlier must not restart the spacing:
    // counted from there, only 16.7 ms would have passed and nothing would play.
    for (int i = 0; i < 10; ++i) Manager().PlaySfxCoin(&coin);
    EXPECT_EQ(StartTimes(coin).size(), 2u);
}

TEST_F(AudioManagerTests, DelayedLoopPlaysAtTheDelayThenEveryTenthOfASecond) {
    engine::AudioSource& jump = AddSource("Sounds/Jump1");
    const double start = Audio().Now();
    Manager().PlayDelayLoopSfx(&jump, 0.5f, 3);
    // One second, well past the last play expected at 0.7 s, so a fourth play would show up in the
    // count too.
    mGame->StepFrames(60);
    const std::vector<double> times = StartTimes(jump);
    ASSERT_EQ(times.size(), 3u);
    const double expected[] = {0.5, 0.6, 0.7};
    for (size_t i = 0; i < 3; ++i) {
        // A wait ends in the first frame at or past its time.
        EXPECT_GE(times[i] - start, expected[i] - 1e-4) << i;
        EXPECT_LT(times[i] - start, expected[i] + kFrame) << i;
    }
}

TEST_F(AudioManagerTests, DelayedLoopSurvivesItsSourceGoing) {
    engine::AudioSource& jump = AddSource("Sounds/Jump1");
    Manager().PlayDelayLoopSfx(&jump, 0.1f, 5);
    // 10 frames are about 0.17 s: after the first play at 0.1 s and before the second at 0.2 s.
    mGame->StepFrames(10);
    World().Destroy(jump.GetGameObject());
    mGame->StepFrames(60);
    // The source is gone, so its id can no longer be asked for and the device's total is read
    // instead. Of the five plays only the one before the destruction has happened.
    EXPECT_EQ(Audio().TotalPlays(), 1u);
}

TEST_F(AudioManagerTests, RandomPitchStaysWithinTheChangeAroundTheCurrentPitch) {
    engine::AudioSource& coin = AddSource("Sounds/Coin");
    for (int i = 0; i < 50; ++i) {
        // The call changes the source's own pitch, so it is set back each round. Otherwise the
        // changes would add up over fifty rounds and drift out of the range.
        coin.SetPitch(1.1f);
        Manager().PlaySfxRandomPitch(&coin, 0.1f);
        // 1.1 - 0.1 = 1.0 and 1.1 + 0.1 = 1.2, with a small margin for float rounding.
        EXPECT_GE(coin.GetPitch(), 1.0f - 1e-6f);
        EXPECT_LE(coin.GetPitch(), 1.2f + 1e-6f);
        EXPECT_TRUE(coin.IsPlaying());
    }
}

TEST_F(AudioManagerTests, OneShotLayersTheSourcesOwnClip) {
    engine::AudioSource& hit = AddSource("Sounds/Hit");
    hit.SetVolume(0.8f);
    Manager().PlayOneShotSfx(&hit, 0.5f);
    Manager().PlayOneShotSfx(&hit, 0.5f);
    // Both sounds run at once: the second does not cut off the first.
    EXPECT_EQ(Audio().OneShotCount(hit.SourceId()), 2);
    std::vector<engine::AudioPlayRecord> records;
    Audio().CopyHistory(records);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].Clip, hit.GetClip());
    // The source's volume times the call's scale: 0.8 * 0.5 = 0.4.
    EXPECT_FLOAT_EQ(records[0].Volume, 0.4f);
}

TEST_F(AudioManagerTests, MoodsSwitchTheMixerSnapshots) {
    // Power-up: at once.
    Manager().SetAudioPowerup(true);
    EXPECT_EQ(Target(), "Powerup");
    EXPECT_EQ(Manager().currentMixer, Audio().Mixer().FindSnapshot("Powerup"));
    EXPECT_FLOAT_EQ(GroupVolume("Music"), SnapshotVolume("Powerup", "Music"));

    // A pause during the power-up returns to the power-up.
    Manager().SetAudioPause(0.5f);
    EXPECT_EQ(Target(), "Pause");
    // A pause moves the mixer but leaves currentMixer alone, and that is how RestoreAudioPause
    // finds the mood to go back to.
    EXPECT_EQ(Manager().currentMixer, Audio().Mixer().FindSnapshot("Powerup"));
    // The 0.5 s fade takes 30 frames; one more makes sure it has arrived.
    mGame->StepFrames(31);
    EXPECT_FLOAT_EQ(GroupVolume("Sfx"), SnapshotVolume("Pause", "Sfx"));
    Manager().RestoreAudioPause(0.0f);
    EXPECT_EQ(Target(), "Powerup");
    EXPECT_FLOAT_EQ(GroupVolume("Sfx"), SnapshotVolume("Powerup", "Sfx"));

    // Power-up off: back to normal over one second.
    Manager().SetAudioPowerup(false);
    EXPECT_EQ(Target(), "Normal");
    // Half of the one-second fade, so the volume should lie midway between the two snapshots. The
    // tolerance below allows for being about a frame off.
    mGame->StepFrames(30);
    const float halfway = (SnapshotVolume("Powerup", "Music") + SnapshotVolume("Normal", "Music")) / 2.0f;
    EXPECT_NEAR(GroupVolume("Music"), halfway, 0.02f);
    mGame->StepFrames(31);
    EXPECT_FLOAT_EQ(GroupVolume("Music"), SnapshotVolume("Normal", "Music"));

    struct Case {
        void (AudioManager::*Set)(float);
        const char* Snapshot;
    };
    const Case cases[] = {{&AudioManager::SetAudioGameover, "Gameover"},
                          {&AudioManager::SetAudioSuccess, "Success"},
                          {&AudioManager::SetAudioNormal, "Normal"}};
    for (const Case& c : cases) {
        (Manager().*c.Set)(0.0f);
        EXPECT_EQ(Target(), c.Snapshot);
        EXPECT_EQ(Manager().currentMixer, Audio().Mixer().FindSnapshot(c.Snapshot));
        EXPECT_FLOAT_EQ(GroupVolume("Music"), SnapshotVolume(c.Snapshot, "Music"));
    }
}

TEST_F(AudioManagerTests, AllSoundOffSilencesTheListener) {
    Manager().SetAllSoundEnabled(false);
    EXPECT_FLOAT_EQ(Audio().ListenerVolume(), 0.0f);
    Manager().SetAllSoundEnabled(true);
    EXPECT_FLOAT_EQ(Audio().ListenerVolume(), 1.0f);
}

TEST_F(AudioManagerTests, ListenerSwitchesBetweenTheTaggedCameras) {
    engine::GameObject& run = World().CreateObject("RunCamera");
    run.SetTag("MainCamera");
    engine::GameObject& ui = World().CreateObject("DialogsCamera");
    ui.SetTag("UIDialogsUICamera");
    auto* runListener = run.AddComponent<engine::AudioListener>();
    auto* uiListener = ui.AddComponent<engine::AudioListener>();

    Manager().SwitchAudioListener(true);
    EXPECT_TRUE(runListener->Enabled());
    EXPECT_FALSE(uiListener->Enabled());
    // Enabled is only the component's switch; this asks whether the listener is the one in use.
    EXPECT_TRUE(runListener->IsActiveListener());
    Manager().SwitchAudioListener(false);
    EXPECT_FALSE(runListener->Enabled());
    EXPECT_TRUE(uiListener->IsActiveListener());
}

} // namespace
