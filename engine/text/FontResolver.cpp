/*
 * Looks up an installed font by building a fontconfig pattern, letting fontconfig pick its best
 * match, and accepting that match only if it carries the requested family name. The configuration
 * is loaded once, on the first query that needs it, and a failed load is not retried. Results are
 * copied into a FontFile, so they don't depend on fontconfig's memory.
 */
#include "engine/text/FontResolver.h"

#include "engine/log/Log.h"

#include <fontconfig/fontconfig.h>

#include <string>

namespace engine {

namespace {

// Folds only A to Z, so "DejaVu Sans" equals "dejavu sans", while bytes outside ASCII must match
// exactly.
bool EqualsIgnoreAsciiCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i];
        char y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

// The returned text belongs to the pattern and is valid only while the pattern lives. nullptr
// means there is no string at that index.
const char* PatternString(FcPattern* pattern, const char* object, int index = 0) {
    FcChar8* value = nullptr;
    if (FcPatternGetString(pattern, object, index, &value) != FcResultMatch) return nullptr;
    return reinterpret_cast<const char*>(value);
}

// A face may list several family names (a family and its localised or sub-family names).
bool HasFamily(FcPattern* pattern, std::string_view family) {
    // Ends at the first index without a name, which is how fontconfig marks the end of the list.
    for (int i = 0;; ++i) {
        const char* name = PatternString(pattern, FC_FAMILY, i);
        if (name == nullptr) return false;
        if (EqualsIgnoreAsciiCase(name, family)) return true;
    }
}

} // namespace

FontResolver::FontResolver() = default;

FontResolver::~FontResolver() {
    if (mConfig != nullptr) FcConfigDestroy(mConfig);
}

bool FontResolver::EnsureConfig() {
    if (!mTriedLoad) {
        mTriedLoad = true;
        mConfig = FcInitLoadConfigAndFonts();
        if (mConfig == nullptr) LogError("Font: fontconfig could not load its configuration; no fonts can be found");
    }
    return mConfig != nullptr;
}

bool FontResolver::IsAvailable() { return EnsureConfig(); }

std::optional<FontFile> FontResolver::Find(std::string_view family, std::string_view style) {
    if (family.empty() || !EnsureConfig()) return std::nullopt;
    // fontconfig needs null-terminated text, which a string_view doesn't guarantee.
    const std::string familyText(family);
    FcPattern* pattern = FcPatternCreate();
    if (pattern == nullptr) return std::nullopt;
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(familyText.c_str()));
    if (!style.empty()) {
        const std::string styleText(style);
        FcPatternAddString(pattern, FC_STYLE, reinterpret_cast<const FcChar8*>(styleText.c_str()));
    }
    // Both substitutions must come before matching: the first applies the configuration's rules,
    // the second fills in properties still unset.
    FcConfigSubstitute(mConfig, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);

    std::optional<FontFile> found;
    FcResult result = FcResultNoMatch;
    if (FcPattern* match = FcFontMatch(mConfig, pattern, &result); match != nullptr) {
        const char* file = PatternString(match, FC_FILE);
        // FcFontMatch returns the nearest font even for an unknown family, so the name is checked
        // before the match counts.
        if (file != nullptr && HasFamily(match, family)) {
            FontFile font;
            font.path = file;
            int index = 0;
            if (FcPatternGetInteger(match, FC_INDEX, 0, &index) == FcResultMatch) font.faceIndex = index;
            // The family keeps the caller's spelling, while the style below is the matched face's
            // own and may differ from the one requested.
            font.family = familyText;
            if (const char* matchedStyle = PatternString(match, FC_STYLE)) font.style = matchedStyle;
            found = std::move(font);
        }
        // Everything needed from the match has been copied by now, since this frees its strings.
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    return found;
}

} // namespace engine
