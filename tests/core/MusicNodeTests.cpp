/*
 * Checks which of two music sources plays as the music switch and the prize board change. The
 * tests drive the audio manager, and MusicNode reacts by starting or stopping its currentMusic.
 * The prize board changes currentMusic only while music is on.
 */
#include "core/MusicNode.h"

#include "AudioGame.h"

namespace {

using coretest::AudioGame;

class MusicNodeTests : public AudioGame {
protected:
    // Both helpers dereference MusicNode::instance, so they must not be used once the node is
    // destroyed.
    engine::AudioSource& Normal() { return *MusicNode::instance->music; }
    engine::AudioSource& Gacha() { return *MusicNode::instance->gachaMusic; }
};

TEST_F(MusicNodeTests, NormalMusicLoopsFromTheStart) {
    ASSERT_NE(MusicNode::instance->music.Get(), nullptr);
    EXPECT_TRUE(Normal().IsPlaying());
    EXPECT_TRUE(Normal().GetLoop());
    EXPECT_EQ(Audio().Mixer().GroupName(Audio().GetGroup(Normal().SourceId())), "Music");
    EXPECT_FALSE(Gacha().IsPlaying());
    EXPECT_EQ(MusicNode::instance->currentMusic.Get(), &Normal());
}

TEST_F(MusicNodeTests, MusicSwitchStopsAndRestartsTheMusicInUse) {
    int raised = 0;
    engine::EventToken token = Manager().OnMusicChanged.Add([&raised](bool) { ++raised; });
    Manager().SetMusic(false);
    EXPECT_FALSE(PlayerData::instance->GetMusic());
    EXPECT_FALSE(Normal().IsPlaying());
    // Setting the same value again raises no second event, so the count stays at 1.
    Manager().SetMusic(false);
    EXPECT_EQ(raised, 1);

    // With music off the prize board changes nothing...
    Manager().SetGachaEnabled(true);
    EXPECT_EQ(MusicNode::instance->currentMusic.Get(), &Normal());
    EXPECT_FALSE(Gacha().IsPlaying());
    // ...and switching music on plays the music in use.
    Manager().SetMusic(true);
    EXPECT_TRUE(Normal().IsPlaying());
    EXPECT_FALSE(Gacha().IsPlaying());
    // Three SetMusic calls made two real changes, and enabling the prize board raised nothing.
    EXPECT_EQ(raised, 2);
    // The handler holds a reference to the local raised, so it has to go before the test returns.
    Manager().OnMusicChanged.Remove(token);
}

TEST_F(MusicNodeTests, PrizeBoardMusicTakesOverAndHandsBack) {
    Manager().SetGachaEnabled(true);
    EXPECT_TRUE(Gacha().IsPlaying());
    EXPECT_FALSE(Normal().IsPlaying());
    EXPECT_EQ(MusicNode::instance->currentMusic.Get(), &Gacha());

    Manager().SetMusic(false);
    EXPECT_FALSE(Gacha().IsPlaying());
    // The switch resumes currentMusic, here still the prize board music, and not the normal one.
    Manager().SetMusic(true);
    EXPECT_TRUE(Gacha().IsPlaying());

    Manager().SetGachaEnabled(false);
    EXPECT_TRUE(Normal().IsPlaying());
    EXPECT_FALSE(Gacha().IsPlaying());
}

TEST_F(MusicNodeTests, StoredMusicOffKeepsTheGameQuietFromTheStart) {
    // The first game is closed before its preferences are edited, and the inner scope closes the
    // store before the second game opens the same folder.
    mGame.reset();
    {
        engine::PrefsStore store;
        ASSERT_TRUE(store.Open(mDataDir / engine::PrefsStore::kDefaultFileName));
        store.SetInt("music", 0);
        ASSERT_TRUE(store.Flush());
    }
    mGame = std::make_unique<coretest::HeadlessGame>(mDataDir);
    ASSERT_TRUE(mGame->Initialised());
    mGame->Start("Master");
    ASSERT_TRUE(mGame->StepUntil([] { return MusicNode::instance != nullptr; }, 10));
    mGame->StepFrames(2);
    EXPECT_FALSE(Manager().musicEnabled());
    EXPECT_FALSE(Normal().IsPlaying());
}

TEST_F(MusicNodeTests, DestroyedNodeNoLongerFollowsTheSwitch) {
    World().Destroy(MusicNode::instance->GetGameObject());
    mGame->StepFrames(1);
    EXPECT_EQ(MusicNode::instance, nullptr);
    Manager().SetMusic(false);
    Manager().SetMusic(true);
    Manager().SetGachaEnabled(true);
    // Each of these calls would start music if the destroyed node were still listening.
    EXPECT_EQ(Audio().TotalPlays(), 0u);
}

} // namespace
