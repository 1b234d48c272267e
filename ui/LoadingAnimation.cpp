/*
 * Start binds the localized text, then one endless routine fixes the font size and rewrites the
 * text after each step.
 */
#include "ui/LoadingAnimation.h"

#include "core/LocalizedText.h"
#include "core/MyLocalization.h"
#include "engine/components/Text.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/text/UnicodeCase.h"
#include "engine/time/Time.h"

void LoadingAnimation::Start() {
    mText.Reset(GetComponent<LocalizedText>());
    StartRoutine(Animate());
}

std::string LoadingAnimation::CurrentText() const {
    // With the default dots, index 0 gives three dots, 1 none, 2 one and 3 two; index 4 wraps back
    // to three.
    return engine::UnicodeCase::ToUpper(MyLocalization::instance.GetString(kLoadingKey)) +
           dots[static_cast<size_t>(index % 4)];
}

void LoadingAnimation::WriteText() {
    if (LocalizedText* text = mText.Get()) text->SetText(CurrentText());
}

engine::Routine LoadingAnimation::Animate() {
    WriteText();
    engine::Text* display = mText.Get() != nullptr ? mText.Get()->textObject() : GetComponent<engine::Text>();
    // A size below 1 means that none has been taken yet; later texts find it set and skip the
    // wait.
    if (fontSize < 1.0f && display != nullptr) {
        co_await engine::NextFrame();
        // Texts started together all waited: the first to resume sets the size for every one.
        if (fontSize < 1.0f) fontSize = display->FontSizeUsed();
    }
    if (display != nullptr) {
        display->SetAutoSize(false);
        display->SetFontSize(fontSize);
    }
    while (true) {
        co_await engine::WaitForSeconds(kStepSeconds);
        const int64_t frame = GetTime().frameCount();
        // If three texts resume in frame 500, the first stores 500 and moves the index; the others
        // see 500 and only write.
        if (frame != sLastStepFrame) {
            sLastStepFrame = frame;
            ++index;
        }
        WriteText();
    }
}
