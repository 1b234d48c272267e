/*
 * Tests sound playback as game code sees it: what is playing, how loud, for how long, and what was
 * started. The fixture's silent device moves on only when Update is called, so the tests control
 * time exactly and never wait. Clips, sources and listeners are reached through handles, and a
 * handle to a destroyed object must do nothing even after its slot is reused. Play and PlayOneShot
 * start voices from a limited pool and add records to a history of limited length. The last two
 * tests open a device through an environment variable and through the real mixer backend.
 */
#include "engine/audio/AudioDevice.h"

#include "engine/audio/SdlMixerBackend.h"
#include "engine/log/LogCapture.h"

#include "TestWav.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <vector>

namespace {

using engine::AudioClipId;
using engine::AudioDevice;
using engine::AudioPlayRecord;
using engine::SoundSourceId;

// A silent device with a half-second clip and a tenth-of-a-second clip, and one enabled listener.
class AudioDeviceTests : public ::testing::Test {
protected:
    AudioDeviceTests() : mDir(::testing::UnitTest::GetInstance()->current_test_info()->name()) {}

    // The device is opened before clips are loaded into it. At 22050 samples per second, 11025
    // samples last 0.5 s and 2205 last 0.1 s.
    void SetUp() override {
        mDevice.Open({.Silent = true});
        audiotest::WriteWav(mDir.Path() / "half.wav", 11025);
        audiotest::WriteWav(mDir.Path() / "tenth.wav", 2205);
        mHalf = mDevice.LoadClip("Sounds/Half", mDir.Path() / "half.wav");
        mTenth = mDevice.LoadClip("Sounds/Tenth", mDir.Path() / "tenth.wav");
        ASSERT_TRUE(mHalf.IsValid());
        ASSERT_TRUE(mTenth.IsValid());
        // Without an enabled listener the output gain is zero, so the volume tests depend on this
        // one.
        mListener = mDevice.CreateListener(true);
        mSource = mDevice.CreateSource();
        mDevice.SetClip(mSource, mHalf);
    }

    // Advances in 60 Hz frames, as the engine does.
    void Run(double seconds) {
        // Rounds to whole frames, so the time passed can differ slightly from the request: 0.12 s
        // is 7.2 frames, runs 7 and advances about 0.117 s.
        const int frames = static_cast<int>(std::lround(seconds * 60.0));
        for (int i = 0; i < frames; ++i) mDevice.Update(1.0 / 60.0);
    }

    std::vector<AudioPlayRecord> History() const {
        std::vector<AudioPlayRecord> records;
        mDevice.CopyHistory(records);
        return records;
    }

    audiotest::TempDir mDir;
    AudioDevice mDevice;
    AudioClipId mHalf;
    AudioClipId mTenth;
    engine::AudioListenerId mListener;
    SoundSourceId mSource;
};

TEST_F(AudioDeviceTests, ClipPlaysForItsLengthDividedByPitch) {
    struct Case {
        float Pitch;
        double StillPlayingAt;
        double StoppedAt;
    };
    // Duration is length divided by pitch: 0.5 / 2 = 0.25 s and 0.5 / 0.5 = 1 s. Each case looks
    // 0.02 s before the end and then at the end.
    const Case cases[] = {{1.0f, 0.48, 0.5}, {2.0f, 0.23, 0.25}, {0.5f, 0.98, 1.0}};
    for (const Case& c : cases) {
        mDevice.SetPitch(mSource, c.Pitch);
        const double start = mDevice.Now();
        mDevice.Play(mSource);
        EXPECT_TRUE(mDevice.IsPlaying(mSource));
        EXPECT_DOUBLE_EQ(mDevice.StartTime(mSource), start);
        mDevice.Update(c.StillPlayingAt);
        EXPECT_TRUE(mDevice.IsPlaying(mSource)) << "pitch " << c.Pitch;
        // Position is measured within the clip, not in elapsed time: after 0.23 s at pitch 2 it is
        // 0.46 s.
        EXPECT_NEAR(mDevice.PlaybackTime(mSource), c.StillPlayingAt * c.Pitch, 1e-9);
        mDevice.Update(c.StoppedAt - c.StillPlayingAt);
        EXPECT_FALSE(mDevice.IsPlaying(mSource)) << "pitch " << c.Pitch;
        // A stopped source reports 0, not the clip's length.
        EXPECT_EQ(mDevice.PlaybackTime(mSource), 0.0);
    }
}

TEST_F(AudioDeviceTests, PlayRestartsStopEndsAndLoopKeepsGoing) {
    mDevice.Play(mSource);
    Run(0.3);
    mDevice.Play(mSource); // restart: a full half second from now
    Run(0.4);
    // By now 0.7 s have passed since the first Play, so only the restart explains a clip of 0.5 s
    // still playing.
    EXPECT_TRUE(mDevice.IsPlaying(mSource));
    mDevice.Stop(mSource);
    EXPECT_FALSE(mDevice.IsPlaying(mSource));
    // Counts starts, including the restart; Stop does not reset it.
    EXPECT_EQ(mDevice.PlayCount(mSource), 2);

    mDevice.SetLoop(mSource, true);
    mDevice.Play(mSource);
    Run(1.2);
    EXPECT_TRUE(mDevice.IsPlaying(mSource));
    // A looping position wraps at the clip's length: 1.2 s is two full rounds of 0.5 s plus 0.2 s.
    EXPECT_NEAR(mDevice.PlaybackTime(mSource), 0.2, 1e-6);
    ASSERT_FALSE(History().empty());
    EXPECT_TRUE(History().back().Loop);
}

TEST_F(AudioDeviceTests, SourceWithoutClipPlaysNothing) {
    const SoundSourceId empty = mDevice.CreateSource();
    mDevice.Play(empty);
    mDevice.PlayOneShot(empty, AudioClipId{});
    // An identifier that LoadClip did not hand out is treated like no clip.
    mDevice.PlayOneShot(empty, AudioClipId{999});
    EXPECT_FALSE(mDevice.IsPlaying(empty));
    EXPECT_EQ(mDevice.OneShotCount(empty), 0);
    // Rejected plays do not enter the total either, so it counts only sounds that really started.
    EXPECT_EQ(mDevice.TotalPlays(), 0u);
    mDevice.SetClip(empty, AudioClipId{999}); // unknown clips are not taken
    EXPECT_FALSE(mDevice.GetClip(empty).IsValid());
}

TEST_F(AudioDeviceTests, OneShotsLayerOverTheClipAndStopEndsThemToo) {
    mDevice.SetVolume(mSource, 0.8f);
    mDevice.Play(mSource);
    mDevice.PlayOneShot(mSource, mTenth, 0.5f);
    mDevice.PlayOneShot(mSource, mTenth, 0.5f);
    EXPECT_EQ(mDevice.OneShotCount(mSource), 2);
    EXPECT_EQ(mDevice.GetClip(mSource), mHalf); // a one-shot leaves the source's clip alone
    EXPECT_TRUE(mDevice.IsPlaying(mSource));
    // Long enough for the 0.1 s one-shots to finish, while the 0.5 s clip beneath them goes on.
    Run(0.12);
    EXPECT_EQ(mDevice.OneShotCount(mSource), 0);
    EXPECT_TRUE(mDevice.IsPlaying(mSource));

    const auto records = History();
    ASSERT_EQ(records.size(), 3u);
    EXPECT_FALSE(records[0].OneShot);
    EXPECT_TRUE(records[1].OneShot);
    EXPECT_EQ(records[1].Clip, mTenth);
    // The recorded volume is the source's volume times the one-shot's scale: 0.8 * 0.5 = 0.4.
    EXPECT_FLOAT_EQ(records[1].Volume, 0.4f);

    mDevice.PlayOneShot(mSource, mHalf);
    mDevice.Stop(mSource);
    EXPECT_EQ(mDevice.OneShotCount(mSource), 0);
    EXPECT_FALSE(mDevice.IsPlaying(mSource));
    // A one-shot alone does not make the source "playing".
    mDevice.PlayOneShot(mSource, mHalf);
    EXPECT_FALSE(mDevice.IsPlaying(mSource));
    EXPECT_EQ(mDevice.OneShotCount(mSource), 1);
}

TEST_F(AudioDeviceTests, VolumeAndPitchAreClamped) {
    struct Case {
        float Set;
        float Volume;
        float Pitch;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Set goes to both volume and pitch, which have different ranges: -1 gives volume 0 but the
    // minimum pitch, and 7 gives volume 1 but the maximum pitch.
    const Case cases[] = {{0.5f, 0.5f, 0.5f}, {-1.0f, 0.0f, AudioDevice::kMinPitch}, {7.0f, 1.0f, AudioDevice::kMaxPitch}};
    for (const Case& c : cases) {
        mDevice.SetVolume(mSource, c.Set);
        mDevice.SetPitch(mSource, c.Set);
        EXPECT_FLOAT_EQ(mDevice.GetVolume(mSource), c.Volume) << c.Set;
        EXPECT_FLOAT_EQ(mDevice.GetPitch(mSource), c.Pitch) << c.Set;
    }
    mDevice.SetPitch(mSource, nan);
    // NaN is ignored, so the maximum left by the last case remains.
    EXPECT_FLOAT_EQ(mDevice.GetPitch(mSource), AudioDevice::kMaxPitch);
}

// Changing the pitch affects the next start only. The running sound passes 0.3 s although a pitch
// of 2 would have ended it at 0.25 s; the restarted one is over by 0.26 s.
TEST_F(AudioDeviceTests, PitchIsTakenWhenASoundStarts) {
    mDevice.Play(mSource);
    mDevice.SetPitch(mSource, 2.0f);
    mDevice.Update(0.3);
    EXPECT_TRUE(mDevice.IsPlaying(mSource)); // still the pitch-1 half second
    mDevice.Play(mSource);
    mDevice.Update(0.26);
    EXPECT_FALSE(mDevice.IsPlaying(mSource));
}

TEST_F(AudioDeviceTests, OnlyAnEnabledListenerHears) {
    mDevice.SetVolume(mSource, 0.5f);
    EXPECT_FLOAT_EQ(mDevice.OutputGain(mSource), 0.5f);
    const auto second = mDevice.CreateListener(false);
    EXPECT_EQ(mDevice.ActiveListener(), mListener);

    // Enabling a second listener makes it the active one while the first is still enabled, so a
    // single listener is heard through at a time.
    mDevice.SetListenerEnabled(second, true);
    EXPECT_EQ(mDevice.ActiveListener(), second);
    mDevice.SetListenerEnabled(mListener, false);
    EXPECT_EQ(mDevice.ActiveListener(), second);
    EXPECT_FLOAT_EQ(mDevice.OutputGain(mSource), 0.5f);

    mDevice.SetListenerEnabled(second, false);
    EXPECT_FALSE(mDevice.ActiveListener().IsValid());
    EXPECT_FLOAT_EQ(mDevice.OutputGain(mSource), 0.0f);
    // Sources still play, unheard, so game logic does not depend on who listens.
    mDevice.Play(mSource);
    EXPECT_TRUE(mDevice.IsPlaying(mSource));

    mDevice.SetListenerEnabled(mListener, true);
    // Destroyed while enabled, to show that the device does not go on treating it as the active
    // listener.
    mDevice.DestroyListener(mListener);
    EXPECT_FALSE(mDevice.IsListenerEnabled(mListener));
    EXPECT_FALSE(mDevice.ActiveListener().IsValid());
    const auto reused = mDevice.CreateListener(true);
    // The slot is reused, so the index alone cannot tell the two handles apart; the old one must
    // still be recognised as stale.
    EXPECT_EQ(reused.Index, mListener.Index);
    EXPECT_FALSE(mDevice.IsListenerEnabled(mListener)); // the old handle is stale
    EXPECT_TRUE(mDevice.IsListenerEnabled(reused));
}

TEST_F(AudioDeviceTests, ListenerVolumeAndMixerGroupsScaleTheOutput) {
    engine::MixerConfig config;
    // An empty parent marks the top of the tree. Sfx sits under Master, so a sound in Sfx is
    // scaled by both groups.
    config.Groups = {{"Master", ""}, {"Sfx", "Master"}};
    config.Snapshots = {{"Normal", {{"Sfx", 1.0f}}}, {"Pause", {{"Sfx", 0.0f}, {"Master", 0.5f}}}};
    mDevice.Mixer().Configure(config);
    mDevice.SetGroup(mSource, mDevice.Mixer().FindGroup("Sfx"));
    mDevice.SetListenerVolume(0.5f);
    EXPECT_FLOAT_EQ(mDevice.OutputGain(mSource), 0.5f);

    mDevice.Mixer().TransitionTo(mDevice.Mixer().FindSnapshot("Pause"), 1.0f);
    Run(0.5);
    // Halfway through the one-second change, Sfx is at 0.5 on its way to 0 and Master at 0.75 on
    // its way to 0.5. Together with the listener's 0.5 that makes 0.1875.
    EXPECT_NEAR(mDevice.OutputGain(mSource), 0.5f * 0.5f * 0.75f, 1e-4);
    Run(0.5);
    EXPECT_FLOAT_EQ(mDevice.OutputGain(mSource), 0.0f);

    mDevice.SetListenerVolume(2.0f);
    EXPECT_FLOAT_EQ(mDevice.ListenerVolume(), 1.0f);
    mDevice.SetGroup(mSource, engine::MixerGroupId{42});
    // An unknown group sends the source to group 0 and does not leave it in Sfx.
    EXPECT_EQ(mDevice.GetGroup(mSource), (engine::MixerGroupId{0}));
}

TEST_F(AudioDeviceTests, StaleSourceHandlesAreIgnored) {
    mDevice.Play(mSource);
    mDevice.DestroySource(mSource);
    EXPECT_FALSE(mDevice.IsValid(mSource));
    const SoundSourceId reused = mDevice.CreateSource();
    EXPECT_EQ(reused.Index, mSource.Index);
    // These calls go through the old handle, whose slot now belongs to another source. The new
    // source must keep its default volume, stay silent and have no clip.
    mDevice.SetVolume(mSource, 0.1f);
    mDevice.Play(mSource);
    EXPECT_FLOAT_EQ(mDevice.GetVolume(reused), 1.0f);
    EXPECT_FALSE(mDevice.IsPlaying(reused));
    EXPECT_FALSE(mDevice.GetClip(reused).IsValid());
}

TEST_F(AudioDeviceTests, FullVoicePoolDropsTheOldestOneShot) {
    mDevice.SetLoop(mSource, true);
    mDevice.Play(mSource);
    const SoundSourceId shots = mDevice.CreateSource();
    for (int i = 0; i < AudioDevice::kVoiceCapacity + 10; ++i) {
        mDevice.PlayOneShot(shots, mHalf);
        // A small step gives the one-shots different start times, so that the oldest is well
        // defined.
        mDevice.Update(0.001);
    }
    // One voice belongs to the looping clip. It started before all the one-shots but is not the
    // one dropped, which leaves the capacity minus one for them.
    EXPECT_EQ(mDevice.OneShotCount(shots), AudioDevice::kVoiceCapacity - 1);
    EXPECT_TRUE(mDevice.IsPlaying(mSource));
}

TEST_F(AudioDeviceTests, ClipsLoadOnceAndUnreadableOnesAreLoggedOnce) {
    // The name is the key: it is already loaded, so the different path, for which no file was
    // written, does not matter.
    EXPECT_EQ(mDevice.LoadClip("Sounds/Half", mDir.Path() / "other.wav"), mHalf);
    EXPECT_EQ(mDevice.FindClip("Sounds/Half"), mHalf);
    ASSERT_NE(mDevice.Clip(mHalf), nullptr);
    EXPECT_DOUBLE_EQ(mDevice.Clip(mHalf)->LengthSeconds, 0.5);
    EXPECT_EQ(mDevice.Clip(mHalf)->Name, "Sounds/Half");

    engine::LogCapture log;
    EXPECT_FALSE(mDevice.LoadClip("Sounds/Nope", mDir.Path() / "nope.wav").IsValid());
    // The failure is remembered, so a second attempt adds no further line.
    EXPECT_FALSE(mDevice.LoadClip("Sounds/Nope", mDir.Path() / "nope.wav").IsValid());
    EXPECT_EQ(log.Lines().size(), 1u);
    EXPECT_TRUE(log.ContainsPart("Audio: cannot read clip Sounds/Nope"));
    EXPECT_FALSE(mDevice.FindClip("Sounds/Nope").IsValid());
}

TEST_F(AudioDeviceTests, HistoryKeepsTheLatestStartsInOrder) {
    for (int i = 0; i < static_cast<int>(AudioDevice::kHistoryCapacity) + 5; ++i) {
        mDevice.Play(mSource);
        mDevice.Update(0.01);
    }
    const auto records = History();
    ASSERT_EQ(records.size(), AudioDevice::kHistoryCapacity);
    EXPECT_EQ(mDevice.TotalPlays(), AudioDevice::kHistoryCapacity + 5);
    // Starts are 0.01 s apart and the first five have been pushed out, so the oldest one kept is
    // from 5 * 0.01 = 0.05 s. The total above still counts those five.
    EXPECT_NEAR(records.front().Time, 0.05, 1e-9);
    for (size_t i = 1; i < records.size(); ++i) EXPECT_GT(records[i].Time, records[i - 1].Time);
    mDevice.ClearHistory();
    EXPECT_TRUE(History().empty());
}

TEST(AudioDeviceSilentTests, EnvironmentForcesTheSilentDevice) {
    ::setenv("SPLOTCHLY_AUDIO", "silent", 1);
    AudioDevice device;
    // The options do not ask for silence, so the result comes from the variable, which is set
    // before the device is created.
    device.Open({});
    EXPECT_TRUE(device.IsSilent());
    EXPECT_STREQ(device.BackendName(), "silent");
    ::unsetenv("SPLOTCHLY_AUDIO");
}

// The real backend on SDL's dummy output: decoding, pitched copies and channel playback, with the
// same state answers as the silent device.
TEST(AudioDeviceSdlTests, PlaysThroughSdlMixerOnTheDummyDriver) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    audiotest::TempDir dir("sdl");
    audiotest::WriteWav(dir.Path() / "beep.wav", 11025);
    AudioDevice device;
    device.Open({.Silent = false, .Frequency = 22050, .BufferFrames = 512});
    if (device.IsSilent()) GTEST_SKIP() << "no SDL audio output here";
    // Copy counts and channel states exist only on the concrete backend, so the test needs its
    // real type.
    auto* backend = dynamic_cast<engine::SdlMixerBackend*>(&device.Backend());
    ASSERT_NE(backend, nullptr);

    const AudioClipId clip = device.LoadClip("beep", dir.Path() / "beep.wav");
    (void)device.CreateListener(true);
    const SoundSourceId source = device.CreateSource();
    device.SetClip(source, clip);
    device.Play(source);
    EXPECT_TRUE(device.IsPlaying(source));
    // Normal pitch plays the clip as loaded and needs no resampled copy.
    EXPECT_EQ(backend->PitchedCopyCount(), 0);
    EXPECT_TRUE(backend->IsChannelPlaying(0));

    device.SetPitch(source, 1.5f);
    device.Play(source);
    device.PlayOneShot(source, clip, 0.5f);
    // The restarted clip and the one-shot have the same clip and pitch, so they share one copy.
    EXPECT_EQ(backend->PitchedCopyCount(), 1);
    device.SetPitch(source, 1.504f); // the same hundredth: the cached copy
    device.Play(source);
    EXPECT_EQ(backend->PitchedCopyCount(), 1);
    device.Stop(source);
    // Checks the mixer's own channel as well as the device's bookkeeping, since the two could
    // disagree after a stop.
    EXPECT_FALSE(backend->IsChannelPlaying(0));
    EXPECT_FALSE(device.IsPlaying(source));
    ::unsetenv("SDL_AUDIODRIVER");
}

} // namespace
