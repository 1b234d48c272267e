/*
 * Drives sound components through a scene template or direct calls, then reads the outcome back
 * from the silent device. A component's device source is reached through its source id, so
 * settings, routing, one-shots and lifetime can be checked on both sides. Playback ends only as
 * frames advance the device, while starting, stopping and disabling show immediately. The last
 * test builds its own world with no device service, where settings still hold but playback does
 * not.
 */
#include "engine/components/AudioSource.h"

#include "AudioTestWorld.h"

#include "engine/components/AudioClipLoader.h"
#include "engine/log/LogCapture.h"

#include <vector>

namespace {

using audiotest::AudioTestWorld;
using engine::AudioSource;

class AudioSourceTests : public AudioTestWorld {};

TEST_F(AudioSourceTests, SceneFieldsReachTheDevice) {
    WriteTemplate("Objects/Speaker", R"({"name": "Speaker", "components": [{"type": "AudioSource", "fields":
        {"clip": "Sounds/Beep", "volume": 0.25, "pitch": 1.5, "loop": true, "playOnAwake": true, "output": "Music"}}]})");
    // No frame is run before the checks: instantiating alone must apply the fields, create the
    // device source and start it.
    engine::GameObject* speaker = mTemplates->Instantiate("Objects/Speaker");
    ASSERT_NE(speaker, nullptr);
    AudioSource* source = speaker->GetComponent<AudioSource>();
    ASSERT_NE(source, nullptr);
    const engine::SoundSourceId id = source->SourceId();
    ASSERT_TRUE(mDevice.IsValid(id));
    EXPECT_EQ(mDevice.GetClip(id), mDevice.FindClip("Sounds/Beep"));
    EXPECT_FLOAT_EQ(mDevice.GetVolume(id), 0.25f);
    EXPECT_FLOAT_EQ(mDevice.GetPitch(id), 1.5f);
    EXPECT_TRUE(mDevice.GetLoop(id));
    EXPECT_EQ(mDevice.Mixer().GroupName(mDevice.GetGroup(id)), "Music");
    EXPECT_TRUE(source->IsPlaying()); // playOnAwake
    (void)mDevice.CreateListener(true);
    // The source volume 0.25 is multiplied by the Music group's 0.5 from the start snapshot,
    // giving 0.125. Master has no entry in that snapshot and leaves the product unchanged.
    EXPECT_FLOAT_EQ(mDevice.OutputGain(id), 0.25f * 0.5f);
}

TEST_F(AudioSourceTests, DefaultsDoNotPlayAndAnUnknownGroupFallsBackToTheFirst) {
    // The capture must exist before the template is instantiated, since the warning is logged
    // while the object is being set up.
    engine::LogCapture log;
    WriteTemplate("Objects/Quiet", R"({"name": "Quiet", "components": [{"type": "AudioSource", "fields":
        {"clip": "Sounds/Beep", "output": "Nowhere"}}]})");
    engine::GameObject* object = mTemplates->Instantiate("Objects/Quiet");
    ASSERT_NE(object, nullptr);
    AudioSource* source = object->GetComponent<AudioSource>();
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_FLOAT_EQ(source->GetVolume(), 1.0f);
    EXPECT_FLOAT_EQ(source->GetPitch(), 1.0f);
    EXPECT_FALSE(source->GetLoop());
    // Id 0 is Master, the first group in the fixture's mixer file. An unknown name costs a log
    // line, not the source.
    EXPECT_EQ(mDevice.GetGroup(source->SourceId()), (engine::MixerGroupId{0}));
    EXPECT_TRUE(log.Contains("Audio: Quiet plays through an unknown mixer group Nowhere"));
}

TEST_F(AudioSourceTests, PlayStopAndClipEndOnFrames) {
    AudioSource* source = mWorld->CreateObject("s").AddComponent<AudioSource>();
    source->SetClip(engine::AssetRef<engine::AudioClip>("Sounds/Blip"));
    source->Play();
    EXPECT_TRUE(source->IsPlaying());
    // Seven frames make about 0.117 s. Six would make 0.1 s, level with the clip's length, where
    // rounding could decide the result.
    Frames(7); // 0.1 s clip: gone after six frames and a bit
    EXPECT_FALSE(source->IsPlaying());
    source->SetLoop(true);
    source->Play();
    // Thirty frames are 0.5 s, five lengths of the clip, so only looping can still keep the source
    // playing.
    Frames(30);
    EXPECT_TRUE(source->IsPlaying());
    source->Stop();
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioSourceTests, DisablingStopsAndADisabledSourcePlaysNothing) {
    engine::GameObject& object = mWorld->CreateObject("s");
    AudioSource* source = object.AddComponent<AudioSource>();
    source->SetClip(engine::AssetRef<engine::AudioClip>("Sounds/Beep"));
    source->SetLoop(true);
    source->Play();
    // The loop set above means the clip cannot run out by itself, so deactivation is what stops
    // it.
    object.SetActive(false);
    EXPECT_FALSE(source->IsPlaying());
    source->Play();
    // Both ways of starting a sound are tried on the inactive object, and neither may reach the
    // device.
    source->PlayOneShot(source->GetClip());
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(mDevice.OneShotCount(source->SourceId()), 0);

    // Enabling again plays only a source that plays on awake.
    object.SetActive(true);
    // Calls made while inactive are dropped rather than queued, so the earlier Play does not take
    // effect now.
    EXPECT_FALSE(source->IsPlaying());
    source->SetPlayOnAwake(true);
    // The component is switched off and on because the flag is acted on when the source becomes
    // enabled.
    source->SetEnabled(false);
    source->SetEnabled(true);
    EXPECT_TRUE(source->IsPlaying());
}

TEST_F(AudioSourceTests, OneShotByReferenceLayersOverTheClip) {
    AudioSource* source = mWorld->CreateObject("s").AddComponent<AudioSource>();
    source->SetClip(engine::AssetRef<engine::AudioClip>("Sounds/Beep"));
    source->SetVolume(0.5f);
    source->Play();
    source->PlayOneShot(engine::AssetRef<engine::AudioClip>("Sounds/Blip"), 0.5f);
    EXPECT_EQ(mDevice.OneShotCount(source->SourceId()), 1);
    std::vector<engine::AudioPlayRecord> history;
    mDevice.CopyHistory(history);
    // Entry 0 is the Play call and entry 1 the one-shot, so the history is in call order.
    ASSERT_EQ(history.size(), 2u);
    EXPECT_EQ(history[1].Clip, mDevice.FindClip("Sounds/Blip"));
    // The one-shot's own scale multiplies the source volume: 0.5 * 0.5 = 0.25.
    EXPECT_FLOAT_EQ(history[1].Volume, 0.25f);
    // A one-shot layers its sound without replacing the assigned clip.
    EXPECT_EQ(source->GetClipRef().Path(), "Sounds/Beep");
}

TEST_F(AudioSourceTests, DestroyingTheObjectFreesTheDeviceSource) {
    engine::GameObject& object = mWorld->CreateObject("s");
    AudioSource* source = object.AddComponent<AudioSource>();
    source->SetClip(engine::AssetRef<engine::AudioClip>("Sounds/Beep"));
    source->Play();
    // The id is copied while the component is alive, because the source pointer must not be used
    // once the object is destroyed.
    const engine::SoundSourceId id = source->SourceId();
    mWorld->Destroy(object);
    Frames(1);
    EXPECT_FALSE(mDevice.IsValid(id));
}

TEST_F(AudioSourceTests, MissingClipIsLoggedOnceAndPlaysNothing) {
    engine::LogCapture log;
    std::vector<engine::AudioClipId> clips;
    // Of the four references only Blip yields an id. The repeated missing path gives one log line
    // instead of two, and the empty reference adds no entry, so the output can be shorter than the
    // input and positions do not correspond.
    engine::AudioClipLoader::LoadAll(*mWorld,
                                     {engine::AssetRef<engine::AudioClip>("Sounds/Gone"),
                                      engine::AssetRef<engine::AudioClip>("Sounds/Blip"),
                                      engine::AssetRef<engine::AudioClip>("Sounds/Gone"),
                                      engine::AssetRef<engine::AudioClip>()},
                                     clips);
    ASSERT_EQ(clips.size(), 1u);
    EXPECT_EQ(clips[0], mDevice.FindClip("Sounds/Blip"));
    EXPECT_EQ(log.Count("Audio: cannot read clip Sounds/Gone ()"), 1);

    AudioSource* source = mWorld->CreateObject("s").AddComponent<AudioSource>();
    // Assigning a clip that cannot be read is allowed; Play then leaves the source stopped.
    source->SetClip(engine::AssetRef<engine::AudioClip>("Sounds/Gone"));
    source->Play();
    EXPECT_FALSE(source->IsPlaying());
}

// Worlds without an audio device (most unit tests) keep the settings and play nothing.
TEST(AudioSourceWithoutDeviceTests, SettingsAreKeptAndNothingPlays) {
    engine::TypeRegistry types;
    engine::RegisterAudioComponents(types);
    engine::Time time;
    // No services are set on this world, so the component finds neither a device nor resources.
    engine::World world(types, time);
    AudioSource* source = world.CreateObject("s").AddComponent<AudioSource>();
    source->SetClip(engine::AssetRef<engine::AudioClip>("Sounds/Beep"));
    // Limits apply without a device too: 3.0 comes back as 1.0, and the pitch 0.01 is raised to
    // the device's minimum.
    source->SetVolume(3.0f);
    source->SetPitch(0.01f);
    source->Play();
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_FLOAT_EQ(source->GetVolume(), 1.0f);
    EXPECT_FLOAT_EQ(source->GetPitch(), engine::AudioDevice::kMinPitch);
    EXPECT_FALSE(source->SourceId().IsValid());
    // Running a frame checks that the component also gets through an update with no device
    // present.
    world.Frame(1.0 / 60.0);
}

} // namespace
