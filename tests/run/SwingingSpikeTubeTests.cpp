// Sounding props: the swinging tube's sound starts near the runner only during a run, at its set
// volume, fades out once when the run stops and comes back after a continue; a traffic cone clonks
// at a varied pitch for anything but the ground; roll spikes turn a full turn every six seconds.
#include "run/RollSpikes.h"
#include "run/SwingingSpikeTube.h"
#include "run/TrafficCone.h"

#include "RoomObjectFixture.h"

#include "engine/scene/TemplateLoader.h"
#include "engine/time/Time.h"

namespace roomtest {
namespace {

// The tests build props by hand or from templates, step whole frames and read the result from the
// audio sources and transforms. A second of game time is 60 frames.
class SwingingSpikeTubeTests : public RoomObjectFixture {};

TEST_F(SwingingSpikeTubeTests, SoundsNearTheRunnerDuringTheRunAndFadesOnceWhenItStops) {
    GameEngine& game = RunningGame();
    // Puts the game back before the run, so the first check shows that a runner within reach is
    // not enough to start the sound.
    game.gameState = GameEngine::GameState::Start;
    engine::GameObject* runner = World().Service<engine::TemplateLoader>()->Instantiate("Objects/Runner", nullptr);
    ASSERT_NE(runner, nullptr);
    engine::GameObject& far = World().CreateObject("FarTube");
    // At 500 units this tube is out of reach while the other, at 100, is within it. Both share the
    // same game state, so distance alone separates them.
    far.GetTransform().SetPosition({0.0f, 0.0f, 500.0f});
    auto* farTube = far.AddComponent<SwingingSpikeTube>();
    farTube->sfxRolling.Reset(&Source(far, "Sounds/Rolling"));
    engine::GameObject& near = World().CreateObject("Tube");
    near.GetTransform().SetPosition({0.0f, 0.0f, 100.0f});
    auto* tube = near.AddComponent<SwingingSpikeTube>();
    engine::AudioSource& sound = Source(near, "Sounds/Rolling");
    sound.SetLoop(true);
    // A volume other than 1 shows that the component works from the source's own setting, both
    // when fading and when starting again.
    sound.SetVolume(0.6f);
    tube->sfxRolling.Reset(&sound);
    Frames(10);
    EXPECT_FALSE(sound.IsPlaying()); // not before the run

    game.gameState = GameEngine::GameState::Running;
    Frames(2);
    EXPECT_TRUE(sound.IsPlaying());
    EXPECT_FALSE(farTube->sfxRolling->IsPlaying());

    game.gameState = GameEngine::GameState::GameOver;
    Frames(30);
    EXPECT_TRUE(sound.IsPlaying());
    // Half a second into the fade half of 0.6 is left, so the full fade takes about one second.
    // The loss is 0.01 a frame, which makes the tolerance three frames.
    EXPECT_NEAR(sound.GetVolume(), 0.3f, 0.03f);
    // 65 frames since the stop, just past the end of the fade.
    Frames(35);
    EXPECT_FALSE(sound.IsPlaying());
    Frames(60);
    EXPECT_FALSE(sound.IsPlaying()); // stays silent outside the run

    game.gameState = GameEngine::GameState::Running; // a continue
    Frames(2);
    EXPECT_TRUE(sound.IsPlaying());
    // The fade lowered the volume of this same source, so a restart has to put 0.6 back or the
    // sound would play unheard.
    EXPECT_FLOAT_EQ(sound.GetVolume(), 0.6f);
}

TEST_F(SwingingSpikeTubeTests, TheTemplatesTubeSwingsToAndFro) {
    engine::GameObject* tube = World().Service<engine::TemplateLoader>()->Instantiate("Objects/Props/SwingingSpikeTube", nullptr);
    ASSERT_NE(tube, nullptr);
    engine::Transform* pivot = tube->GetTransform().Find("Pivot");
    ASSERT_NE(pivot, nullptr);
    float lowest = 1e9f, highest = -1e9f;
    for (int i = 0; i < 150; ++i) {
        Frames(1);
        // Turns the pivot's down direction and takes its sideways part, the sine of the lean. The
        // limits of 0.5 below therefore ask for more than 30 degrees to each side.
        const float tilt = (pivot->LocalRotation() * glm::vec3(0.0f, -1.0f, 0.0f)).x;
        lowest = std::min(lowest, tilt);
        highest = std::max(highest, tilt);
    }
    EXPECT_LT(lowest, -0.5f);
    EXPECT_GT(highest, 0.5f);
}

TEST_F(SwingingSpikeTubeTests, AConeClonksAtAVariedPitchForAnythingButTheGround) {
    engine::Rigidbody& cone = Ball("Cone", 10, {0.0f, 3.0f, 0.0f});
    auto* traffic = cone.GetGameObject().AddComponent<TrafficCone>();
    traffic->hitSfx.Reset(&Source(cone.GetGameObject(), "Sounds/Bump"));
    engine::GameObject& ground = World().CreateObject("Ground");
    ground.SetLayer(TrafficCone::kGroundLayer);
    ground.GetTransform().SetPosition({0.0f, -0.5f, 0.0f});
    Box(ground, {10.0f, 1.0f, 10.0f});
    Frames(90); // fell onto the ground
    EXPECT_TRUE(Plays(*traffic->hitSfx).empty());
    // A cone knocked away by one ball would change the conditions for the next.
    cone.SetIsKinematic(true); // stays put for the throws
    std::vector<float> pitches;
    for (int i = 0; i < 4; ++i) {
        engine::Rigidbody& thrown = Ball("Thrown", 8, cone.Position() + glm::vec3(0.0f, 0.0f, -2.0f));
        thrown.SetUseGravity(false);
        // Two units at 8 per second take 0.25 s, or 15 frames, from centre to centre, so the
        // surfaces meet within the wait below.
        thrown.SetVelocity({0.0f, 0.0f, 8.0f});
        Frames(15);
        pitches.push_back(traffic->hitSfx->GetPitch());
        // Removed so that it cannot touch the cone again during a later throw.
        World().Destroy(thrown.GetGameObject());
        Frames(30);
    }
    EXPECT_GE(Plays(*traffic->hitSfx).size(), 4u);
    for (float pitch : pitches) {
        EXPECT_GE(pitch, TrafficCone::kPitchMin);
        EXPECT_LE(pitch, TrafficCone::kPitchMax);
    }
    EXPECT_NE(pitches.front(), pitches.back());
}

TEST_F(SwingingSpikeTubeTests, RollSpikesTurnAFullTurnEverySixSeconds) {
    engine::GameObject& root = World().CreateObject("RollSpikes");
    engine::GameObject& left = World().CreateObject("Left", &root.GetTransform());
    engine::GameObject& right = World().CreateObject("Right", &root.GetTransform());
    auto* spikes = root.AddComponent<RollSpikes>();
    spikes->models = {engine::Ref<engine::GameObject>(&left), engine::Ref<engine::GameObject>(&right)};
    spikes->rotationLeft = true;
    Frames(1);
    const float before = left.GetTransform().LocalEulerAngles().y;
    Frames(90); // 1.5 s: a quarter turn
    const float turned = left.GetTransform().LocalEulerAngles().y - before;
    // Six seconds a turn is 60 degrees a second, so 90 in 1.5 s. Adding 360 before the remainder
    // handles the wrap: from 300 to 30 the difference is -270, which becomes 90.
    EXPECT_NEAR(std::fmod(turned + 360.0f, 360.0f), 90.0f, 1.5f);
    EXPECT_EQ(left.GetTransform().LocalRotation(), right.GetTransform().LocalRotation());
}

} // namespace
} // namespace roomtest
