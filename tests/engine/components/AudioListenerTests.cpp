/*
 * Registers listeners with the test device and reads back which one it reports as active and what
 * gain a source ends up with. Enabling, disabling, deactivating and destroying all change that
 * choice at once or by the next frame, and the global volume scales every checked gain.
 */
#include "engine/components/AudioListener.h"

#include "AudioTestWorld.h"

namespace {

using audiotest::AudioTestWorld;
using engine::AudioListener;

class AudioListenerTests : public AudioTestWorld {};

TEST_F(AudioListenerTests, EnabledListenerIsTheOneThatHears) {
    engine::GameObject& gameplay = mWorld->CreateObject("GameplayCamera");
    engine::GameObject& interface = mWorld->CreateObject("InterfaceCamera");
    AudioListener* first = gameplay.AddComponent<AudioListener>();
    AudioListener* second = interface.AddComponent<AudioListener>();
    // The listener enabled last wins; the earlier one stays registered and takes over below when
    // this one is disabled.
    EXPECT_TRUE(second->IsActiveListener());
    EXPECT_FALSE(first->IsActiveListener());

    second->SetEnabled(false);
    EXPECT_TRUE(first->IsActiveListener());
    EXPECT_EQ(mDevice.ActiveListener(), first->ListenerId());

    gameplay.SetActive(false);
    EXPECT_FALSE(mDevice.ActiveListener().IsValid());
    second->SetEnabled(true);
    EXPECT_TRUE(second->IsActiveListener());

    // Destruction is checked only after a frame has run.
    mWorld->Destroy(interface);
    Frames(1);
    EXPECT_FALSE(mDevice.ActiveListener().IsValid());
}

TEST_F(AudioListenerTests, GlobalVolumeScalesWhatIsHeard) {
    mWorld->CreateObject("Camera").AddComponent<AudioListener>();
    const engine::SoundSourceId source = mDevice.CreateSource();
    AudioListener::SetVolume(*mWorld, 0.0f);
    EXPECT_FLOAT_EQ(AudioListener::GetVolume(*mWorld), 0.0f);
    EXPECT_FLOAT_EQ(mDevice.OutputGain(source), 0.0f);
    AudioListener::SetVolume(*mWorld, 1.0f);
    EXPECT_FLOAT_EQ(mDevice.OutputGain(source), 1.0f);
}

} // namespace
