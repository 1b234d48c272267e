#pragma once

#include "engine/assets/FieldSet.h"

#include <string>

namespace engine {

// A font resource ("Fonts/Gamefont ja"): the installed font family a text uses, by name, found
// through fontconfig when text is measured or drawn. Fonts stay the system's packages; content only
// names them, so a record is a few bytes and a missing family falls back instead of failing.
struct FontAsset {
    static constexpr const char* kTypeName = "FontAsset";

    // A fontconfig family name: "DejaVu Sans", "Noto Sans CJK SC".
    std::string family;
    // A fontconfig style ("Bold", "Regular"); empty takes the family's regular face.
    std::string style;

    static void DeclareFields(FieldSet<FontAsset>& fields) {
        fields.Add("family", &FontAsset::family).Add("style", &FontAsset::style);
    }

    friend bool operator==(const FontAsset&, const FontAsset&) = default;
};

} // namespace engine
