// The small components that play sounds from animation events and controls, by method name.
#include "core/EnemyAudioEvent.h"
#include "core/HeroAudioEvent.h"
#include "core/PlaySound.h"

#include "AudioGame.h"

#include <set>

namespace {

using coretest::AudioGame;
using ClipRef = engine::AssetRef<engine::AudioClip>;

class SoundEventTests : public AudioGame {};

TEST_F(SoundEventTests, JumpEventsPlayARandomClipOfTheirList) {
    // Inactive until the sources and clip lists are assigned, so the component wakes up with
    // everything in place.
    engine::GameObject& rival = World().CreateObject("Rival", nullptr, false);
    engine::AudioSource* jump = rival.AddComponent<engine::AudioSource>();
    engine::AudioSource* idle = World().CreateObject("Idle", &rival.GetTransform()).AddComponent<engine::AudioSource>();
    EnemyAudioEvent* events = rival.AddComponent<EnemyAudioEvent>();
    events->sfxJump = jump;
    events->jumpClips = {ClipRef("Sounds/Jump1"), ClipRef("Sounds/Jump2")};
    events->sfxIdleJump = idle;
    events->idleJumpClips = {ClipRef("Sounds/IdleJump1")};
    rival.SetActive(true);

    // The set needs an ordering for clip ids, so it gets one by Value; a lambda without captures
    // converts to the plain function pointer in the set's type.
    std::set<engine::AudioClipId, bool (*)(engine::AudioClipId, engine::AudioClipId)> seen(
        [](engine::AudioClipId a, engine::AudioClipId b) { return a.Value < b.Value; });
    // With even, independent picks from two clips, the chance that 40 draws miss one of them is 2
    // x 0.5^40, about 2 in 10^12, so the check for both is stable in practice.
    for (int i = 0; i < 40; ++i) {
        rival.SendMessage("PlayJump");
        ASSERT_TRUE(jump->IsPlaying());
        seen.insert(jump->GetClip());
    }
    // A size of two together with the two lookups below proves that both listed clips came up and
    // no other did.
    EXPECT_EQ(seen.size(), 2u);
    EXPECT_TRUE(seen.count(Audio().FindClip("Sounds/Jump1")));
    EXPECT_TRUE(seen.count(Audio().FindClip("Sounds/Jump2")));

    // This list has a single clip and its own source on the child object, so the result does not
    // depend on chance.
    rival.SendMessage("PlayIdleJump");
    EXPECT_TRUE(idle->IsPlaying());
    EXPECT_EQ(idle->GetClip(), Audio().FindClip("Sounds/IdleJump1"));
}

TEST_F(SoundEventTests, AnEmptyListPlaysTheSourcesOwnClip) {
    engine::GameObject& hero = World().CreateObject("Hero");
    engine::AudioSource& run = *hero.AddComponent<engine::AudioSource>();
    run.SetClip(ClipRef("Sounds/Step1"));
    // The run clip list stays empty, so the event has to fall back on the clip set on the source.
    hero.AddComponent<HeroAudioEvent>()->sfxRun = &run;
    hero.SendMessage("PlayRun");
    EXPECT_TRUE(run.IsPlaying());
    EXPECT_EQ(run.GetClip(), Audio().FindClip("Sounds/Step1"));
}

TEST_F(SoundEventTests, StepEventsFollowTheSoundSwitch) {
    engine::GameObject& hero = World().CreateObject("Hero", nullptr, false);
    engine::AudioSource& run = *hero.AddComponent<engine::AudioSource>();
    HeroAudioEvent* events = hero.AddComponent<HeroAudioEvent>();
    events->sfxRun = &run;
    events->runClips = {ClipRef("Sounds/Step1"), ClipRef("Sounds/Step2"), ClipRef("Sounds/Step3")};
    hero.SetActive(true);
    Manager().SetSfx(false);
    hero.SendMessage("PlayRun");
    EXPECT_FALSE(run.IsPlaying());
    // The same event on the same object now plays, so the silence above came from the switch and
    // not from bad wiring.
    Manager().SetSfx(true);
    hero.SendMessage("PlayRun");
    EXPECT_TRUE(run.IsPlaying());
}

TEST_F(SoundEventTests, PlaySoundPlaysTheSourceOnItsObject) {
    engine::GameObject& button = World().CreateObject("Button");
    engine::AudioSource& click = *button.AddComponent<engine::AudioSource>();
    click.SetClip(ClipRef("Sounds/Button"));
    button.AddComponent<PlaySound>();
    button.SendMessage("Play");
    EXPECT_TRUE(click.IsPlaying());
    // IsPlaying alone can't tell one start from two, hence the count.
    EXPECT_EQ(StartTimes(click).size(), 1u);
}

} // namespace
