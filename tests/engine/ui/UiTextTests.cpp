// Rich text as the interface shows it: inline sprites take room, links are found under the finger.
#include "UiFixture.h"

#include "engine/components/Text.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"

namespace {

// Has no EventSystem of its own; a test that needs pointer events creates one.
class UiText : public uitest::UiFixture {
protected:
    // Each call makes its own canvas, so two labels can lie over each other without affecting each
    // other's layout. Wrapping is off, so the measured width is that of the whole text on one
    // line.
    engine::Text& Label(const std::string& text, glm::vec2 size = {1000, 200}) {
        engine::GameObject& canvas = MakeCanvas();
        engine::GameObject& object = MakeRect(canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, size);
        auto* label = object.AddComponent<engine::Text>();
        label->SetText(text);
        label->SetFontSize(60.0f);
        label->SetWordWrap(false);
        return *label;
    }
};

TEST_F(UiText, InlineSpritesAreMeasured) {
    engine::Text& plain = Label("12 coins");
    engine::Text& withSprite = Label("12 <sprite name=\"Coin\"> coins");
    Frame();
    // The second text has the sprite and one more space. At font size 60 that should add roughly
    // one em, hence the window from 40 to 90.
    EXPECT_GT(withSprite.MeasuredSize().x, plain.MeasuredSize().x + 40.0f) << "about one em wider";
    EXPECT_LT(withSprite.MeasuredSize().x, plain.MeasuredSize().x + 90.0f);
}

TEST_F(UiText, ALinkIsFoundUnderItsWordsOnly) {
    engine::Text& text = Label("Read the <link=\"terms\">Terms</link> now");
    // Links are looked up by position, so the text has to be laid out first.
    Frame();
    // Sweep the text's middle line across the screen.
    int linkHits = 0;
    int otherHits = 0;
    // A point every 4 pixels makes 270 in all, so more than 20 hits means a link at least 80
    // pixels wide.
    for (float x = 0.0f; x < 1080.0f; x += 4.0f) {
        const std::string_view id = mUi.FindLink(text, {x, 960.0f});
        if (id == "terms") ++linkHits;
        else if (!id.empty()) ++otherHits;
    }
    EXPECT_GT(linkHits, 20);
    EXPECT_EQ(otherHits, 0);
    // The label's box spans 40 to 1040 across and 860 to 1060 up, so this point and the next lie
    // outside it.
    EXPECT_TRUE(mUi.FindLink(text, {20.0f, 960.0f}).empty()) << "left of the text";
    EXPECT_TRUE(mUi.FindLink(text, {540.0f, 1500.0f}).empty()) << "above it";
}

TEST_F(UiText, AButtonShowsItsPressedAndDisabledStates) {
    engine::GameObject& canvas = MakeCanvas();
    engine::GameObject& object = MakeRect(canvas, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    engine::Image& image = AddImage(object);
    auto* button = object.AddComponent<engine::Button>();
    mWorld.CreateObject("EventSystem").AddComponent<engine::EventSystem>();
    Frame();
    mInput.InjectFingerDown(0, 100, 100);
    Frame();
    // Press and release reach the button through the input step of Frame(), so its state and tint
    // are current right after the frame.
    EXPECT_EQ(button->State(), engine::SelectionState::Pressed);
    EXPECT_FLOAT_EQ(image.Tint().r, button->pressedColor.r);
    mInput.InjectFingerUp(0, 100, 100);
    Frame();
    EXPECT_EQ(button->State(), engine::SelectionState::Normal);
    button->interactable = false;
    // Setting the flag is not a pointer event, and Frame() does not run the world's updates, so
    // the test calls Update by hand to make the button take on the disabled look.
    button->Update();
    EXPECT_EQ(button->State(), engine::SelectionState::Disabled);
    EXPECT_FLOAT_EQ(image.Tint().a, button->disabledColor.a);
}

} // namespace
