/*
 * Checks that a looping sound follows the state of the run: it plays at full volume while the game
 * is running, fades once the run stops, and then stops its source. The tests step a headless game
 * frame by frame and read the volume, the playing flag and the recorded start times of the source.
 */
#include "core/LoopingSound.h"

#include "AudioGame.h"

#include "core/GameEngine.h"

namespace {

using coretest::AudioGame;

class LoopingSoundTests : public AudioGame {
protected:
    engine::AudioSource& AddLoop() {
        engine::GameObject& object = World().CreateObject("Roller");
        engine::AudioSource* source = object.AddComponent<engine::AudioSource>();
        source->SetClip(engine::AssetRef<engine::AudioClip>("Sounds/Rolling"));
        source->SetLoop(true);
        // The source is assigned after AddComponent returns, so the component has it only from the
        // next stepped frame on.
        object.AddComponent<LoopingSound>()->sfxLoop = source;
        return *source;
    }
    // Needs a GameEngine in the world, since it writes through GameEngine::instance.
    void SetState(GameEngine::GameState state) { GameEngine::instance->gameState = state; }
};

TEST_F(LoopingSoundTests, PlaysWhileRunningAndFadesOutWithinASecondOnceTheRunStops) {
    World().CreateObject("GameEngine").AddComponent<GameEngine>();
    ASSERT_NE(GameEngine::instance, nullptr);
    SetState(GameEngine::GameState::Running);
    engine::AudioSource& loop = AddLoop();
    mGame->StepFrames(120);
    EXPECT_TRUE(loop.IsPlaying());
    EXPECT_FLOAT_EQ(loop.GetVolume(), 1.0f);
    EXPECT_EQ(StartTimes(loop).size(), 1u);

    SetState(GameEngine::GameState::GameOver);
    mGame->StepFrames(30);
    EXPECT_TRUE(loop.IsPlaying());
    EXPECT_GT(loop.GetVolume(), 0.0f);
    EXPECT_LT(loop.GetVolume(), 0.7f);
    const float halfway = loop.GetVolume();
    mGame->StepFrames(15);
    EXPECT_LT(loop.GetVolume(), halfway);
    // 30 + 15 + 17 = 62 frames after the run stopped, the fade is over and the source has stopped.
    mGame->StepFrames(17);
    EXPECT_FALSE(loop.IsPlaying());
    // The later fades still run out; the last one leaves the source at silence.
    mGame->StepFrames(61);
    EXPECT_FLOAT_EQ(loop.GetVolume(), 0.0f);
    EXPECT_EQ(StartTimes(loop).size(), 1u);
}

TEST_F(LoopingSoundTests, WithoutARunningGameItFadesFromTheStart) {
    engine::AudioSource& loop = AddLoop();
    mGame->StepFrames(1);
    // Without a GameEngine the loop is still started once before it fades.
    EXPECT_EQ(StartTimes(loop).size(), 1u);
    mGame->StepFrames(62);
    EXPECT_FALSE(loop.IsPlaying());
}

TEST_F(LoopingSoundTests, SoundEffectsOffStartsNothing) {
    Manager().SetSfx(false);
    engine::AudioSource& loop = AddLoop();
    mGame->StepFrames(5);
    EXPECT_FALSE(loop.IsPlaying());
    // The empty list shows that the sound never started, not just that it is silent by now.
    EXPECT_TRUE(StartTimes(loop).empty());
}

} // namespace
