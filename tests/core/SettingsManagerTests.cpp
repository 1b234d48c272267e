/*
 * Tests how SettingsManager carries the sound and music settings between the stored player data
 * and the two switches of its screen. The fixture builds an inactive screen with two child
 * switches and wires them to the manager. Activating the screen copies the stored values into the
 * switches, while the update handlers go the other way and store what a switch shows.
 */
#include "core/SettingsManager.h"

#include "AudioGame.h"

#include "core/IToggleSwitch.h"
#include "engine/scene/TypeRegistry.h"

namespace {

using coretest::AudioGame;

// The interface's two-state switch, reduced to what the settings screen uses: it counts the change
// events a real switch would raise.
class FakeToggle : public engine::Component, public IToggleSwitch {
public:
    bool on = false;
    int notified = 0;
    bool isOn() const override { return on; }
    void SetIsOnWithoutNotify(bool value) override { on = value; }
    void Set(bool value) {
        on = value;
        ++notified;
    }
};

class SettingsManagerTests : public AudioGame {
protected:
    void SetUp() override {
        AudioGame::SetUp();
        World().Types().Register<FakeToggle>("FakeToggle");
        // Created inactive so the switches are wired up before the first activation, when the
        // screen fills them.
        engine::GameObject& screen = World().CreateObject("Settings", nullptr, false);
        engine::GameObject& sfx = World().CreateObject("SfxSwitch", &screen.GetTransform());
        engine::GameObject& music = World().CreateObject("MusicSwitch", &screen.GetTransform());
        mSfx = sfx.AddComponent<FakeToggle>();
        mMusic = music.AddComponent<FakeToggle>();
        mSettings = screen.AddComponent<SettingsManager>();
        mSettings->toggleSfx = &sfx;
        mSettings->toggleMusic = &music;
        mScreen = &screen;
    }

    engine::GameObject* mScreen = nullptr;
    FakeToggle* mSfx = nullptr;
    FakeToggle* mMusic = nullptr;
    SettingsManager* mSettings = nullptr;
};

TEST_F(SettingsManagerTests, SwitchesShowTheStoredValuesEachTimeTheScreenOpens) {
    mScreen->SetActive(true);
    EXPECT_TRUE(mSfx->on);
    EXPECT_TRUE(mMusic->on);
    // The counters only grow, so a zero sum proves that filling the switches raised no change
    // event on either.
    EXPECT_EQ(mSfx->notified + mMusic->notified, 0);

    mScreen->SetActive(false);
    // Changed while the screen is closed, so only a fresh read at the next opening can turn the
    // music switch off.
    PlayerData::instance->SetMusic(false);
    mScreen->SetActive(true);
    EXPECT_TRUE(mSfx->on);
    EXPECT_FALSE(mMusic->on);
}

TEST_F(SettingsManagerTests, HandlersStoreTheSwitchStateThroughTheManager) {
    mScreen->SetActive(true);
    int sfxEvents = 0;
    engine::EventToken token = Manager().OnSfxChanged.Add([&sfxEvents](bool) { ++sfxEvents; });

    // Set touches only the fake switch; nothing is stored until the handler message below arrives.
    mSfx->Set(false);
    mScreen->SendMessage("OnUpdateSfx");
    EXPECT_FALSE(PlayerData::instance->GetSfx());
    EXPECT_EQ(sfxEvents, 1);
    mScreen->SendMessage("OnUpdateSfx"); // unchanged: no event
    EXPECT_EQ(sfxEvents, 1);

    mMusic->Set(false);
    mSettings->OnUpdateMusic();
    EXPECT_FALSE(PlayerData::instance->GetMusic());
    EXPECT_FALSE(MusicNode::instance->music->IsPlaying());
    // The listener captures the local sfxEvents by reference, so it must be gone before this test
    // returns.
    Manager().OnSfxChanged.Remove(token);
}

} // namespace
