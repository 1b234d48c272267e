#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Text;
}

// Sits beside a text display and shows texts through the string table in the language's font.
// On its first start it translates the text the display was authored with, so every static label
// is translated without code.
class LocalizedText : public engine::Component {
public:
    static constexpr const char* kTypeName = "LocalizedText";

    void Start() override;

    // The text shown.
    [[nodiscard]] std::string localizedText() const;
    // Applies the language font, looks value up and shows the translation; an empty translation
    // shows value itself, with the warning "Not localization found for string " + value.
    void SetLocalizedText(const std::string& value);
    [[nodiscard]] std::string text() const { return localizedText(); }
    // Applies the language font and shows value as it is, already translated or not text at all.
    void SetText(const std::string& value);
    // Looks text up, fills its {0}, {1}, ... with arguments and shows the result as
    // SetLocalizedText does.
    void FormatLocalizedText(std::string_view text, const std::vector<std::string>& arguments);

    // The display on this object, found on first use; nullptr when the object has none (then every
    // call above does nothing).
    [[nodiscard]] engine::Text* textObject();

private:
    void ApplyFont(engine::Text& display) const;

    engine::Ref<engine::Text> mTextObject;
};
