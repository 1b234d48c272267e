// The speed sound of a room object's body on the silent audio device: once each time the body
// starts to move fast during a run.
#include "run/RigidbodyVelocityAudio.h"

#include "RoomObjectFixture.h"

#include "engine/components/AudioClipLoader.h"

#include <algorithm>

namespace roomtest {
namespace {

class RigidbodyVelocityAudioTests : public RoomObjectFixture {
protected:
    // Built inactive and then switched on, as a template sets its fields before the object wakes.
    RigidbodyVelocityAudio& Roller() {
        engine::GameObject& roller = World().CreateObject("Roller", nullptr, false);
        roller.SetLayer(10);
        roller.GetTransform().SetPosition({0.0f, 5.0f, 0.0f});
        auto* body = roller.AddComponent<engine::Rigidbody>();
        // Without gravity the velocity stays what SetSpeed gave it; a fall would add speed and
        // could count as fast by itself.
        body->SetUseGravity(false);
        roller.AddComponent<engine::SphereCollider>()->SetRadius(0.25f);
        auto* audio = roller.AddComponent<RigidbodyVelocityAudio>();
        audio->body.Reset(body);
        audio->audioSource.Reset(&Source(roller, "Sounds/Rolling"));
        audio->audioClips = {engine::AssetRef<engine::AudioClip>("Sounds/Kick"), engine::AssetRef<engine::AudioClip>("Sounds/Hit")};
        roller.SetActive(true);
        return *audio;
    }
    // Sets the velocity once, then runs five frames so the component gets to see the new speed
    // before the test checks it.
    void SetSpeed(RigidbodyVelocityAudio& roller, float speed) {
        roller.body->SetVelocity({0.0f, 0.0f, speed});
        Frames(5);
    }
};

TEST_F(RigidbodyVelocityAudioTests, SoundsOnceEachTimeTheBodyGetsFastDuringARun) {
    (void)RunningGame();
    RigidbodyVelocityAudio& roller = Roller();
    Frames(1);
    SetSpeed(roller, 1.7f); // squared 2.89: not yet fast
    EXPECT_TRUE(Plays(*roller.audioSource).empty());
    // Squared 3.24, so the limit lies between this and the 2.89 above.
    SetSpeed(roller, 1.8f);
    EXPECT_TRUE(roller.accelerating);
    // Faster still, but the body never slowed down in between, so this belongs to the same stretch
    // and the count stays at one.
    SetSpeed(roller, 4.0f);
    ASSERT_EQ(Plays(*roller.audioSource).size(), 1u);
    // Slowing to 0.5 ends the stretch, which is what lets the next rise to 3.0 sound a second
    // time.
    SetSpeed(roller, 0.5f);
    EXPECT_FALSE(roller.accelerating);
    SetSpeed(roller, 3.0f);
    const auto plays = Plays(*roller.audioSource);
    ASSERT_EQ(plays.size(), 2u);
    const engine::AudioClipId kick = engine::AudioClipLoader::Load(World(), roller.audioClips[0]);
    const engine::AudioClipId hit = engine::AudioClipLoader::Load(World(), roller.audioClips[1]);
    // Either clip is accepted for each play, so the test does not depend on which one gets picked.
    for (const auto& play : plays) EXPECT_TRUE(play.Clip == kick || play.Clip == hit);
}

TEST_F(RigidbodyVelocityAudioTests, OutsideARunOrWithoutABodyItStaysQuiet) {
    RigidbodyVelocityAudio& roller = Roller();
    Frames(1);
    SetSpeed(roller, 5.0f);
    // Speed 5 is well past the limit, yet outside a run even the flag stays down, not just the
    // sound.
    EXPECT_FALSE(roller.accelerating);
    EXPECT_TRUE(Plays(*roller.audioSource).empty());

    (void)RunningGame();
    // Now the run is on, but the slot is empty: the component has to get through its frames
    // without a body to read.
    roller.body.Reset();
    Frames(3);
    EXPECT_FALSE(roller.accelerating);
    EXPECT_TRUE(Plays(*roller.audioSource).empty());
}

} // namespace
} // namespace roomtest
