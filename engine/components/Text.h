#pragma once

#include "engine/assets/AssetRef.h"
#include "engine/assets/Color.h"
#include "engine/assets/EnumNames.h"
#include "engine/assets/FieldSet.h"
#include "engine/scene/Component.h"
#include "engine/text/FontAsset.h"
#include "engine/text/RichText.h"
#include "engine/text/TextLayout.h"

#include <glm/vec2.hpp>

#include <optional>
#include <string>

namespace engine {

class Font;

// Where text sits in its box: vertical then horizontal.
enum class TextAlignment { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };

template <>
struct EnumNames<TextAlignment> {
    static constexpr EnumEntry<TextAlignment> kEntries[] = {
        {"TopLeft", TextAlignment::TopLeft},       {"Top", TextAlignment::Top},
        {"TopRight", TextAlignment::TopRight},     {"Left", TextAlignment::Left},
        {"Center", TextAlignment::Center},         {"Right", TextAlignment::Right},
        {"BottomLeft", TextAlignment::BottomLeft}, {"Bottom", TextAlignment::Bottom},
        {"BottomRight", TextAlignment::BottomRight}};
};

// A text display on a game object: what it says, in which font, colour and size, and how large it
// comes out. Scene fields: "text", "color" (white), "fontSize" (pixels, 36), "alignment" (Center),
// "font" (a font record's resource path, "Fonts/Gamefont en"; empty is the fallback family),
// "autoSize" (false) with "fontSizeMin" (18) and "fontSizeMax" (72), "wordWrap" (true), "boxSize"
// (the box it is laid out in, pixels; 0 on a side is unbounded), "richText" (true: tags such as
// <color=...> are markup, not shown, and are left out of the measure).
//
// The layout is computed when first asked for after a change, through the world's FontLibrary;
// without one (bare test worlds) the settings are kept and the measured size is zero. Drawing comes
// with the interface layer, which reads the same settings.
class Text : public Component {
public:
    static constexpr const char* kTypeName = "Text";
    static constexpr float kDefaultFontSize = 36.0f;

    static void DeclareFields(FieldSet<Text>& fields);

    void SetText(std::string text);
    [[nodiscard]] const std::string& GetText() const { return mText; }
    void SetColor(const Color& color) { mColor = color; }
    [[nodiscard]] const Color& GetColor() const { return mColor; }
    void SetFontSize(float pixels);
    [[nodiscard]] float GetFontSize() const { return mFontSize; }
    void SetAlignment(TextAlignment alignment) { mAlignment = alignment; }
    [[nodiscard]] TextAlignment GetAlignment() const { return mAlignment; }
    void SetAutoSize(bool autoSize);
    [[nodiscard]] bool IsAutoSize() const { return mAutoSize; }
    void SetFontSizeRange(float minPixels, float maxPixels);
    [[nodiscard]] float GetFontSizeMin() const { return mFontSizeMin; }
    [[nodiscard]] float GetFontSizeMax() const { return mFontSizeMax; }
    void SetWordWrap(bool wrap);
    [[nodiscard]] bool IsWordWrap() const { return mWordWrap; }
    // Does nothing when the size is unchanged (the interface sets it from the rect every frame).
    void SetBoxSize(glm::vec2 pixels);
    [[nodiscard]] glm::vec2 GetBoxSize() const { return mBoxSize; }
    void SetRichText(bool richText);
    [[nodiscard]] bool IsRichText() const { return mRichText; }

    // The font by record; replaces a font set by value.
    void SetFontRef(const AssetRef<FontAsset>& font);
    [[nodiscard]] const AssetRef<FontAsset>& GetFontRef() const { return mFont; }
    // The font by value (the language font the localisation hands over); wins over the record.
    void SetFont(const FontAsset& font);
    // The font asked for: the value set, else the record's content, else the fallback family. A
    // record that does not load (logged by the resources) counts as the fallback.
    [[nodiscard]] FontAsset GetFont() const;
    // The installed family the text is measured with, after any fallback; empty without a
    // FontLibrary or without any usable font.
    [[nodiscard]] std::string ResolvedFamily() const;

    // The size the text is laid out at: fontSize, or with auto-size the largest size between min and
    // max that fits the box (min when nothing fits).
    [[nodiscard]] float FontSizeUsed() const;
    // Width and height of the laid-out text at FontSizeUsed, pixels.
    [[nodiscard]] glm::vec2 MeasuredSize() const;
    [[nodiscard]] int LineCount() const;

    // For drawing and hit tests, as of the current layout: the shown text (markup parsed when
    // richText is set), its colour, sprite and link runs, its lines and the font measured with
    // (nullptr without one).
    [[nodiscard]] std::string_view VisibleText() const;
    [[nodiscard]] const RichTextRuns& Runs() const;
    [[nodiscard]] const std::vector<TextLine>& Lines() const;
    [[nodiscard]] Font* LayoutFont() const;
    // Counts layout changes, so a drawer can tell that its cached glyphs are stale.
    [[nodiscard]] std::uint32_t LayoutVersion() const;

private:
    void MarkDirty() { mDirty = true; }
    Font* ResolveFont() const;
    void UpdateLayout() const;

    std::string mText;
    Color mColor = Color::White();
    float mFontSize = kDefaultFontSize;
    TextAlignment mAlignment = TextAlignment::Center;
    AssetRef<FontAsset> mFont;
    bool mAutoSize = false;
    float mFontSizeMin = 18.0f;
    float mFontSizeMax = 72.0f;
    bool mWordWrap = true;
    glm::vec2 mBoxSize{0.0f, 0.0f};
    bool mRichText = true;

    std::optional<FontAsset> mFontOverride;
    // The layout is a cache of the settings above, so queries stay const.
    mutable bool mDirty = true;
    mutable Font* mResolvedFont = nullptr;
    mutable bool mFontResolved = false;
    mutable float mSizeUsed = kDefaultFontSize;
    mutable TextExtent mExtent;
    mutable TextLayout mLayout;
    mutable RichTextRuns mRuns;
    mutable std::uint32_t mLayoutVersion = 0;
};

} // namespace engine
