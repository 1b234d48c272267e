/*
 * Puts texts on the engine Text beside it, either through the table in MyLocalization::instance or
 * unchanged, and sets the language font first in both cases. Start uses the display's authored
 * text as the key. The table has to be loaded by then, because an unknown key shows as itself and
 * nothing here translates it again later.
 */
#include "core/LocalizedText.h"

#include "core/MyLocalization.h"
#include "engine/components/Text.h"
#include "engine/log/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/text/PlaceholderFormat.h"

void LocalizedText::Start() {
    if (engine::Text* display = textObject()) SetLocalizedText(display->GetText());
}

engine::Text* LocalizedText::textObject() {
    // Searched again whenever the stored reference no longer exists, so a failed search is
    // repeated on the next call.
    if (!mTextObject.Exists()) mTextObject.Reset(GetComponent<engine::Text>());
    return mTextObject.Get();
}

std::string LocalizedText::localizedText() const {
    const engine::Text* display = mTextObject.Get();
    // This method is const, so a display found here is not remembered in mTextObject.
    if (display == nullptr) display = GetComponent<engine::Text>();
    return display != nullptr ? display->GetText() : std::string();
}

void LocalizedText::ApplyFont(engine::Text& display) const {
    if (MyLocalization::instance.fontAsset) display.SetFont(*MyLocalization::instance.fontAsset);
}

void LocalizedText::SetLocalizedText(const std::string& value) {
    engine::Text* display = textObject();
    if (display == nullptr) return;
    ApplyFont(*display);
    std::string translation = MyLocalization::instance.GetString(value);
    // GetString answers a missing key with the key itself, so only an empty table entry or an
    // empty value gets here.
    if (translation.empty()) {
        engine::LogWarning("Not localization found for string " + value);
        display->SetText(value);
        return;
    }
    display->SetText(std::move(translation));
}

void LocalizedText::SetText(const std::string& value) {
    engine::Text* display = textObject();
    if (display == nullptr) return;
    ApplyFont(*display);
    display->SetText(value);
}

void LocalizedText::FormatLocalizedText(std::string_view text, const std::vector<std::string>& arguments) {
    // The filled text goes through a second lookup in SetLocalizedText; if it is no key of the
    // table, it comes back unchanged.
    SetLocalizedText(engine::FormatPlaceholders(MyLocalization::instance.GetString(text), arguments));
}
